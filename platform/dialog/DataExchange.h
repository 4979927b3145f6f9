#pragma once
// Data exchange between a dialog and the members that stand for its
// controls. CDialog::UpdateData builds a CDataExchange and runs the dialog's
// DoDataExchange with it: FALSE (m_bSaveAndValidate) when the dialog opens
// and the controls are to be filled, TRUE on OK when their contents are read.

#include "platform/base/WinTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Attaches `control` to the dialog's child `id` by subclassing it, so that
// the member object receives the control's messages through its own message
// table. Only the first exchange attaches; later ones find the member
// attached already and leave it. A missing child leaves the member alone.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
