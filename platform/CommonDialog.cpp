/*
 * Yields the parent window's handle, or null without a parent.
 */
#include "platform/CommonDialog.h"
#include "platform/Wnd.h"

HWND CCommonDialog::ParentHandle() const { return m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr; }
