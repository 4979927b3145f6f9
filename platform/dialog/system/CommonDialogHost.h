#pragma once
// Shared running of the Qt dialogs behind the common dialogs: the widget
// they are modal over, and a hook that test support uses to act on a real
// dialog once it is on screen.

#include "platform/base/WinTypes.h"
#include <functional>

class QDialog;
class QWidget;

namespace detail {

// The top-level widget of the owner window; without one, the active window.
QWidget* CommonDialogParent(HWND owner);

// Runs the dialog modally and returns QDialog::exec's result. When a shown
// hook is installed, it is called from inside the modal loop once the dialog
// has been shown.
int RunCommonDialog(QDialog& dialog);

using CommonDialogShownHook = std::function<void(QDialog&)>;
// Installs a hook (an empty one removes it) and returns the previous one.
CommonDialogShownHook SetCommonDialogShownHook(CommonDialogShownHook hook);

}  // namespace detail
