/*
 * Creates button windows and reads or changes their type, held in the low byte of the window
 * style.
 */
#include "platform/dialog/Button.h"

#include "platform/dialog/system/Controls.h"
#include "platform/dialog/system/DialogManager.h"

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    detail::EnsureDialogClasses();
    // CreateEx takes a width and height, so the edges are subtracted.
    return CreateEx(0, "BUTTON", text, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->GetSafeHwnd() : nullptr, id);
}

UINT CButton::GetButtonStyle() const {
    return UINT(GetStyle() & 0xFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    if (!::IsWindow(m_hWnd)) return;
    DWORD current = DWORD(GetWindowLongA(m_hWnd, GWL_STYLE));
    // Replaces the low byte only, keeping the other style bits.
    SetWindowLongA(m_hWnd, GWL_STYLE, LONG((current & ~DWORD(0xFF)) | (style & 0xFF)));
    detail::SetPushButtonDefault(m_hWnd, (style & 0xF) == BS_DEFPUSHBUTTON, redraw != FALSE);
}
