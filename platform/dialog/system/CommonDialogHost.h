#pragma once
// Shared running of the Qt dialogs behind the common dialogs: the window
// they are modal over, the frame they run in, and a hook that test support
// uses to act on a real dialog once it is on screen.
//
// A Qt dialog left to itself gets the window manager's decoration and the
// toolkit's default font, and no decoration at all where no window manager
// runs. Each common dialog is therefore shown inside a top-level window of
// the platform's own, which draws the same frame as every other window of
// the program (caption with the dialog's title, close box, moving by the
// caption, the system menu) and gives the dialog the font of the program's
// dialogs. The close box, Alt+F4 and the system menu's Close cancel the
// dialog, as Escape does.

#include "platform/base/WinTypes.h"
#include <functional>

class QDialog;

namespace detail {

// The top-level window of the owner window; without one, the program's
// active top-level window (or none).
HWND CommonDialogOwner(HWND owner);

// Runs the dialog modally in a frame window owned by CommonDialogOwner(owner)
// and returns its QDialog result. A resizable frame lets the user size the
// dialog, never below its minimum size. When a shown hook is installed, it
// is called from inside the modal loop once the dialog has been shown.
int RunCommonDialog(QDialog& dialog, HWND owner, bool resizable = false);

// The frame window that a running common dialog is shown in, or nullptr.
HWND CommonDialogFrame(const QDialog& dialog);

using CommonDialogShownHook = std::function<void(QDialog&)>;
// Installs a hook (an empty one removes it) and returns the previous one.
CommonDialogShownHook SetCommonDialogShownHook(CommonDialogShownHook hook);

}  // namespace detail
