#pragma once
// What the class library needs to know of drawing handles without seeing
// what is behind them: whether a handle is live and of which kind, a
// notification as each one is released, and filling a rectangle.

#include "platform/base/WinTypes.h"

namespace detail {

// TRUE for a live font or bitmap handle; `font` tells which.
bool IsLiveGdiObject(HGDIOBJ object, bool* font = nullptr);
// TRUE for a live device context; `memory` tells whether it is a memory
// context (one that belongs to whoever created it).
bool IsLiveDC(HDC dc, bool* memory = nullptr);

// Called with each font or bitmap, and with each device context, as it is
// released and before its handle can name anything else. One listener each;
// setting one replaces the last.
using GdiReleasedListener = void (*)(const void* handle);
void SetGdiObjectReleasedListener(GdiReleasedListener listener);
void SetDCReleasedListener(GdiReleasedListener listener);

// Fills a rectangle of the context's surface; a negative width or height
// fills towards smaller coordinates.
void FillSolidOn(HDC dc, int x, int y, int cx, int cy, COLORREF colour);

}  // namespace detail
