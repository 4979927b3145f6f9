/*
 * Turns the optional owner into a window handle, null without one.
 */
#include "platform/dialog/CommonDialog.h"
#include "platform/window/Wnd.h"

HWND CCommonDialog::ParentHandle() const { return m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr; }
