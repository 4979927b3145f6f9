#pragma once
// The window classes of the controls that toolkit widgets back: "BUTTON"
// (push buttons) and "EDIT" (single- and multi-line edits). Registered by
// EnsureDialogClasses (DialogManager.h).

#include "platform/window/Window.h"

#include <cstdint>
#include <string_view>

class QString;
class QWidget;

namespace detail {

LRESULT ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QWidget* MakeButtonWidget(HWND window, QWidget* parentWidget);
// Shows a push button as the default button or as a plain one, and repaints
// it now when `redraw` is set. Nothing for another kind of window.
void SetPushButtonDefault(HWND button, bool isDefault, bool redraw);

LRESULT EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QWidget* MakeEditWidget(HWND window, QWidget* parentWidget);
// Sets an edit's whole text, NULs included, as WM_SETTEXT sets a C string;
// false when `window` is no edit.
bool SetEditTextCounted(HWND window, std::string_view text);

// Text as the edit keeps it: a lone surrogate, which UTF-8 cannot hold, is '?'.
// Used for what is typed, pasted or composed into an edit.
QString KeepEncodable(const QString& text);

// Marks an event of a control's widget as being handled, so that a window
// destroyed from inside it (a click that ends the dialog and destroys it)
// has its widgets deleted only once the event is over.
class ControlEventScope {
public:
    explicit ControlEventScope(std::uint64_t serial);
    ~ControlEventScope();
    ControlEventScope(const ControlEventScope&) = delete;
    ControlEventScope& operator=(const ControlEventScope&) = delete;

private:
    std::uint64_t m_serial;
};

}  // namespace detail
