/*
 * Attaches a control object to the dialog child with the given id, unless it already has a window.
 */
#include "platform/dialog/DataExchange.h"

#include "platform/window/Wnd.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (!dx || !dx->m_pDlgWnd || control.GetSafeHwnd()) return;
    HWND child = ::GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), id);
    if (child) control.SubclassWindow(child);
}
