#pragma once
// Looking and behaving as other desktops do, for tests: the toolkit's style
// and palette as a desktop's theme sets them, and the window system's
// traits (a window manager that sizes maximised windows; a compositor that
// alone places windows, as on Wayland).

#include "platform/base/Rect.h"
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

enum class TestPalette { Light, Dark };

// While alive, the application has the named style ("fusion", "windows")
// and a light or dark palette; the previous ones come back afterwards.
class ScopedLook {
public:
    ScopedLook(const char* style, TestPalette palette);
    ~ScopedLook();
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;

private:
    std::string m_style;
};

// While alive, the platform behaves as if a window manager ran (which sizes
// and places maximised windows) and, with `programPlacesWindows` FALSE, as
// if only the compositor could place top-level windows.
class ScopedWindowSystem {
public:
    ScopedWindowSystem(bool windowManager, bool programPlacesWindows);
    ~ScopedWindowSystem();
    ScopedWindowSystem(const ScopedWindowSystem&) = delete;
    ScopedWindowSystem& operator=(const ScopedWindowSystem&) = delete;
};

// What the window shows in a rectangle of its client coordinates (which may
// reach into the frame), row by row; pixels outside the window are
// 0xFFFFFFFF.
std::vector<COLORREF> ShownPixels(HWND window, const CRect& area);

// The contrast ratio of two colours as accessibility guidelines measure it,
// from 1 (the same) to 21 (black on white).
double ContrastRatio(COLORREF a, COLORREF b);
