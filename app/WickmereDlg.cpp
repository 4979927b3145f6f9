#include "app/WickmereDlg.h"

#include "app/AboutDlg.h"
#include "app/Resource.h"
#include "app/SampleContent.h"
#include "platform/window/Icon.h"
#include "platform/menu/Menu.h"
#include "platform/window/PaintDC.h"

// The icon must already be registered when a dialog is constructed; the application object's
// constructor sees to that.
CWickmereDlg::CWickmereDlg(CWnd* pParent) : CAnchorDialog(IDD_MAIN_DIALOG, pParent) {
    m_hIcon = ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON), MAKEINTRESOURCE(IDR_MAINFRAME));
}

void CWickmereDlg::DoDataExchange(CDataExchange* pDX) {
    CAnchorDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_wndTree);
}

BEGIN_MESSAGE_MAP(CWickmereDlg, CAnchorDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_HELPINFO()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

BOOL CWickmereDlg::OnInitDialog() {
    CAnchorDialog::OnInitDialog();

    // The About item goes at the end of the system menu, after a separator.
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    ShowSizeGrip(TRUE);
    // The window of the template's control, which m_wndTree now wraps.
    HWND hwndTree = nullptr;
    GetDlgItem(IDC_TREE, &hwndTree);
    AddAnchor(hwndTree, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);

    LoadSampleContent(m_wndTree);
    // The view never shows its window text; a screen reader names the tree
    // by it, so it says what the tree holds rather than what it is.
    CString strTreeName;
    if (strTreeName.LoadString(IDS_TREE_NAME))
        m_wndTree.SetWindowText(strTreeName);

    return TRUE;
}

void CWickmereDlg::OnSysCommand(UINT nID, LPARAM /*lParam*/) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        ShowAbout();
    } else {
        Default();
    }
}

BOOL CWickmereDlg::OnHelpInfo(HELPINFO*) {
    ShowAbout();
    return TRUE;
}

void CWickmereDlg::ShowAbout() {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
}

void CWickmereDlg::OnPaint() {
    if (IsIconic()) {
        // Constructing the CPaintDC validates the update region, so it is made only in this
        // branch; the other leaves painting to the base class.
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

        int cxIcon = GetSystemMetrics(SM_CXICON);
        int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        CPoint origin = IconOrigin(rect, cxIcon, cyIcon);

        ::DrawIcon(dc.GetSafeHdc(), origin.x, origin.y, m_hIcon);
    } else {
        CAnchorDialog::OnPaint();
    }
}

// Adding 1 rounds an odd positive remainder up: 37 wide with a 32-pixel icon gives 6 / 2 = 3. A
// right shift instead of the division would turn -1 into -1, not 0.
CPoint CWickmereDlg::IconOrigin(const CRect& client, int cxIcon, int cyIcon) {
    // Integer division truncates toward zero, as the centring asks.
    return CPoint((client.Width() - cxIcon + 1) / 2, (client.Height() - cyIcon + 1) / 2);
}

HCURSOR CWickmereDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
