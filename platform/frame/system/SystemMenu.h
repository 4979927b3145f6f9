#pragma once
// Showing a window's system menu.

#include "platform/frame/SystemMenu.h"

#include <QPoint>

namespace detail {

// Opens the system menu with its top-left corner at a screen point and runs
// the chosen item as WM_SYSCOMMAND. Nothing when the window has none.
void ShowSystemMenu(HWND window, QPoint screenPoint);
// Where the menu opens when it is asked for by the icon or by the keyboard:
// below the caption's icon, or below the caption's left end.
QPoint SystemMenuAnchor(HWND window);
// Destroys the window's system menu, if it has one.
void DestroySystemMenu(HWND window);

}  // namespace detail
