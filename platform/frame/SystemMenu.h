#pragma once
// The system menu of a top-level window (CWnd::GetSystemMenu as a plain
// call): &Restore, &Move, &Size, Mi&nimize, Ma&ximize, a separator and
// &Close. It opens from the caption's icon, from a right click on the
// caption and from Alt+Space; its items send WM_SYSCOMMAND with their id,
// whatever the program appended. Items that do not apply to the window's
// style and state are greyed as it opens.

#include "platform/base/WinTypes.h"

// The window's own copy of the system menu, made on first use, which the
// program may extend. With `revert` TRUE the copy is dropped (the standard
// menu comes back) and the result is nullptr. nullptr for a child window or
// one without WS_SYSMENU.
HMENU GetSystemMenu(HWND window, BOOL revert);
