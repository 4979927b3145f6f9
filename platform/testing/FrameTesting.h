#pragma once
// Looking at and driving the frame the platform draws around top-level
// windows, and reading menus' items, for tests.

#include "platform/base/Rect.h"
#include "platform/window/Window.h"

#include <string>

// The part of a window's frame that a hit-test code names (HTCAPTION,
// HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE, HTLEFT ... HTBOTTOMRIGHT),
// in the window's client coordinates (the frame lies outside the client
// area, so they are negative or beyond the client size). Empty when the
// window has no such part.
CRect FramePartRect(HWND window, LRESULT hitCode);
// The middle of that part, in client coordinates.
CPoint FramePartPoint(HWND window, LRESULT hitCode);

// Keys sent to the window that has the keyboard focus in `window`'s
// top-level window (or to the window itself).
enum class TestKey { Left, Right, Up, Down, Enter, Escape, AltSpace, AltF4, F4, CtrlAltF4 };
void SendTestKey(HWND window, TestKey key);

// An item of a menu by position: its text, command id and flags.
std::string MenuItemText(HMENU menu, int index);
UINT MenuItemId(HMENU menu, int index);
UINT MenuItemFlags(HMENU menu, int index);
