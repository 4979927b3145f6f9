#pragma once
// The program's message loop, for CWinApp::Run.

#include "platform/base/WinTypes.h"

namespace detail {

// Processes messages until the last window closes or, with `hasMainWindow`
// set, until `mainWindow` is destroyed (a destroyed window's widget is
// hidden and deleted, which the toolkit does not count as closing). Returns
// at once when the toolkit is not running, or when `hasMainWindow` is set
// and `mainWindow` names no window that is shown by a widget.
void RunMessageLoop(bool hasMainWindow, HWND mainWindow);

}  // namespace detail
