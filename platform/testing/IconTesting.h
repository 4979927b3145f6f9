#pragma once
// Icons as picture files: writing an icon's image to PNG (the icon tool uses
// this for the desktop's icons) and comparing one with a PNG file.

#include "platform/base/WinTypes.h"

// Writes the icon as a size-by-size PNG: its image of that size, or the
// nearest one scaled (whole-number enlargements stay crisp). FALSE when
// there is no icon or the file cannot be written.
bool SaveIconPng(HICON icon, int size, const char* path);

// TRUE when the PNG file at `path` shows exactly what SaveIconPng would
// write for this icon and size (every pixel, transparency included).
bool IconMatchesPng(HICON icon, int size, const char* path);
