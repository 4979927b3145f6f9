#pragma once
// What the class library needs of windows without seeing what is behind a
// handle: notifications as windows are created and destroyed, a window's
// serial, and the scroll limit of a window's own bar.

#include "platform/base/WinTypes.h"

#include <cstdint>

namespace detail {

using WindowListener = void (*)(HWND window);
// Called with each new window before it receives WM_CREATE. One listener;
// setting one replaces the last.
void SetWindowCreatedListener(WindowListener listener);
// Called with each window as it is destroyed, after WM_DESTROY has reached
// it and its children, and before its handle can name anything else. One
// listener; setting one replaces the last.
void SetWindowDestroyedListener(WindowListener listener);

// The highest position of the window's own bar (SB_HORZ or SB_VERT): the
// range maximum less the page plus one, never below the minimum; the
// minimum while the bar is hidden. 0 for anything else.
int ScrollLimit(HWND window, int bar);

// A number that tells a live window from a later one at the same address;
// 0 for a handle that names no live window.
std::uint64_t WindowSerial(HWND window);
// The live window of that serial, or nullptr once it is destroyed.
HWND FindWindowBySerial(std::uint64_t serial);
// TRUE for a live window that is a child (WS_CHILD with a parent), FALSE
// for a top-level one.
bool IsChild(HWND window);

}  // namespace detail
