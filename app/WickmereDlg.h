#pragma once
// CWickmereDlg: the main dialog. A resizable dialog whose client area is
// filled by the tree view, anchored to all four edges, with the About box on
// its system menu.

#include "layout/AnchorDialog.h"
#include "treeview/BranchPane.h"

class CWickmereDlg : public CAnchorDialog {
public:
    explicit CWickmereDlg(CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    CBranchPane m_wndTree;
    HICON m_hIcon;  // shared with the system: never destroyed here

    DECLARE_MESSAGE_MAP()
};
