#pragma once
// CAboutDlg: the About box (template IDD_ABOUTBOX), opened from the main
// dialog's system menu.

#include "platform/dialog/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
