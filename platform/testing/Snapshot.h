#pragma once
// Saving what a device context or a bitmap holds, for looking at it.

#include "platform/base/WinTypes.h"

// Writes the image that `dc` draws on (a memory context's bitmap, a window's
// backing image) to `path` as PNG. FALSE when the context has no image or the
// file cannot be written.
BOOL SaveDCToPng(HDC dc, const char* path);

// Writes a bitmap to `path` as PNG; FALSE when that fails.
BOOL SaveBitmapToPng(HBITMAP bitmap, const char* path);
