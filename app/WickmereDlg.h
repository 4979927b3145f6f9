#pragma once
// CWickmereDlg: the main dialog. A resizable dialog whose client area is
// filled by the tree view, anchored to all four edges, with the About box on
// its system menu.

#include "layout/AnchorDialog.h"
#include "treeview/BranchPane.h"

class CWickmereDlg : public CAnchorDialog {
public:
    explicit CWickmereDlg(CWnd* pParent = nullptr);

    // Where the minimised dialog draws its icon: centred in the client
    // area, each division truncating toward zero (a client 30 wide with a
    // 32-pixel icon gives 0, one 20 wide gives -5).
    static CPoint IconOrigin(const CRect& client, int cxIcon, int cyIcon);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    // F1 opens the About box, the program's only help: GNOME keeps
    // Alt+Space, and so the system menu, for itself.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    void ShowAbout();
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    CBranchPane m_wndTree;
    HICON m_hIcon;  // shared with the system: never destroyed here

    DECLARE_MESSAGE_MAP()
};
