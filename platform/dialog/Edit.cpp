/*
 * Wraps the "EDIT" window class: creation goes through CreateEx, the modified flag through
 * messages to the control, and text through the base class unless it contains a NUL.
 */
#include "platform/dialog/Edit.h"

#include "platform/dialog/system/Controls.h"
#include "platform/dialog/system/DialogManager.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    detail::EnsureDialogClasses();
    // CreateEx takes a size, not corners: left 10 and right 110 give a width of 100.
    return CreateEx(0, "EDIT", "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->GetSafeHwnd() : nullptr, id);
}

void CEdit::SetWindowText(const CString& text) {
    // Only a text with a NUL needs the counted way past the message.
    if (text.view().find('\0') == std::string_view::npos || !detail::SetEditTextCounted(m_hWnd, text.view()))
        CWnd::SetWindowText(text.GetString());
}

BOOL CEdit::GetModify() const { return BOOL(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }

void CEdit::SetModify(BOOL modified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, WPARAM(modified), 0); }
