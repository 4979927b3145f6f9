#include "platform/dialog/Button.h"

#include "platform/dialog/system/DialogManager.h"
#include "platform/window/system/WindowObject.h"

#include <QPushButton>

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    detail::EnsureDialogClasses();
    return CreateEx(0, "BUTTON", text, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->GetSafeHwnd() : nullptr, id);
}

UINT CButton::GetButtonStyle() const {
    return UINT(GetStyle() & 0xFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    HWND window = detail::LiveWindow(m_hWnd);
    if (!window) return;
    SetWindowLongA(window, GWL_STYLE, LONG((window->style & ~DWORD(0xFF)) | (style & 0xFF)));
    if (auto* button = qobject_cast<QPushButton*>(window->widget.data())) {
        button->setDefault((style & 0xF) == BS_DEFPUSHBUTTON);
        if (redraw) button->update();
    }
}
