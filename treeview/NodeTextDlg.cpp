#include "treeview/NodeTextDlg.h"

#include "platform/dialog/DialogTemplate.h"
#include "platform/base/Messages.h"
#include "treeview/BranchPaneIds.h"

namespace {

// The template IDD_NODE_TEXT.
constexpr DWORD kDialogStyle = 0x80C800C0;
static_assert(kDialogStyle == (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
constexpr DWORD kOkStyle = 0x50010001;
static_assert(kOkStyle == (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
constexpr DWORD kCancelStyle = 0x50010000;
static_assert(kCancelStyle == (WS_CHILD | WS_VISIBLE | WS_TABSTOP));
// Multi-line without ES_WANTRETURN: lines wrap at the edit's width, and
// Enter confirms the dialog through the default button.
constexpr DWORD kEditStyle = 0x50810004;
static_assert(kEditStyle == (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE));

// In tab order.
constexpr DLGITEMTEMPLATEDATA kItems[] = {
    {IDOK, "BUTTON", "OK", 73, 70, 50, 14, kOkStyle, 0},
    {IDCANCEL, "BUTTON", "Cancel", 130, 70, 50, 14, kCancelStyle, 0},
    {int(IDC_NODE_TEXT), "EDIT", "", 7, 7, 173, 58, kEditStyle, 0},
};

// Placed at 0,0, the dialog is centred over its owner.
constexpr DLGTEMPLATEDATA kTemplate = {
    "Enter Node Text", 0, 0, 187, 91, kDialogStyle, 0,
    "MS Sans Serif", 8, 0, FALSE, 1, kItems, int(sizeof kItems / sizeof kItems[0]),
};

void RegisterTemplateOnce() {
    static const BOOL registered = AfxRegisterDialogTemplate(IDD_NODE_TEXT, &kTemplate);
    (void)registered;
}

}  // namespace

CNodeTextDlg::CNodeTextDlg(CWnd* pParent) : CDialog(IDD_NODE_TEXT, pParent) {
    // The template belongs to the dialog and reaches the platform with the
    // first dialog made.
    RegisterTemplateOnce();
}

void CNodeTextDlg::DoDataExchange(CDataExchange* pDX) {
    // Only the control is attached; the text goes in and out by hand, so
    // that Cancel leaves m_strText alone.
    DDX_Control(pDX, IDC_NODE_TEXT, m_editText);
}

BOOL CNodeTextDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The whole label goes in; a NUL in it is a character like any other.
    m_editText.SetWindowText(m_strText);
    m_editText.GetWindowText(m_strShown);
    m_editText.SetFocus();
    // The focus stays in the edit rather than going to the first tab stop.
    return FALSE;
}

void CNodeTextDlg::OnOK() {
    // A text nobody has changed goes back as it came, byte for byte; read
    // from the edit, its line breaks would come back as CR LF. Typing sets
    // the edit's modified flag; a text set from outside shows as a
    // difference from what the edit showed on opening.
    CString shown;
    m_editText.GetWindowText(shown);
    if (m_editText.GetModify() || shown != m_strShown)
        m_strText = shown;
    CDialog::OnOK();
}
