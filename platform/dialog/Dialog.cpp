/*
 * Runs a dialog modally from a template and moves data between its controls and its members.
 * DoModal creates the window, sends WM_INITDIALOG, which leads to OnInitDialog and a first
 * UpdateData(FALSE), then stays in the modal loop until EndDialog stops it. EndDialog only records
 * the result and hides the window; DoModal destroys it afterwards. Message handlers may end or
 * destroy the dialog at any step, so DoModal checks m_ended and the window's serial before it goes
 * on.
 */
#include "platform/dialog/Dialog.h"

#include "platform/gdi/Gdi.h"
#include "platform/app/WinApp.h"
#include "platform/dialog/system/DialogManager.h"
#include "platform/window/system/KeyInput.h"
#include "platform/window/system/WindowLifetime.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {
    detail::EnsureDialogClasses();
}

CDialog::~CDialog() = default;

namespace {

// The owner of a dialog: the given parent's top-level window, else the
// program's main window when that is another window that exists.
HWND OwnerFor(CDialog* dialog, CWnd* parent) {
    HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
    // A parent that has no window yet is treated like no parent at all.
    if (!owner) {
        if (CWinApp* app = AfxGetApp())
            if (app->m_pMainWnd && app->m_pMainWnd != dialog) owner = app->m_pMainWnd->GetSafeHwnd();
    }
    while (owner && detail::IsChild(owner)) owner = GetParent(owner);
    return IsWindow(owner) ? owner : nullptr;
}

}  // namespace

INT_PTR CDialog::DoModal() {
    CDialogTemplate dialogTemplate;
    // A dialog that already has a window is refused, so one object can't run twice at once.
    if (!AfxGetDialogTemplate(m_nIDTemplate, &dialogTemplate) || m_hWnd) return -1;

    LOGFONTA logFont = detail::TemplateLogFont(dialogTemplate);
    HFONT font = CreateFontIndirectA(&logFont);
    m_ended = false;
    // This result stands if the window goes away without EndDialog being called.
    m_nModalResult = -1;
    // The focus goes back where it was once the dialog has gone.
    HWND before = GetFocus();
    std::uint64_t beforeSerial = before ? detail::WindowSerial(before) : 0;
    auto makeWindow = [this](DWORD exStyle, LPCSTR className, LPCSTR caption, DWORD style, int width, int height, HWND owner) {
        return CreateEx(exStyle, className, caption, style, 0, 0, width, height, owner, 0) ? m_hWnd : nullptr;
    };
    HWND window = detail::CreateDialogWindow(makeWindow, dialogTemplate, OwnerFor(this, m_pParentWnd), font);
    if (!window) {
        if (font) DeleteObject(font);
        return -1;
    }

    // The serial, unlike m_hWnd, can be looked up later to learn whether this very window still
    // exists.
    std::uint64_t serial = detail::WindowSerial(window);
    detail::InitializeFocusCues(window);
    HWND focus = detail::FirstTabStop(window);
    // A nonzero answer asks for the default focus; an OnInitDialog that sets the focus itself
    // returns FALSE to keep it.
    if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), 0) && !m_ended && IsWindow(focus) && detail::FindWindowBySerial(serial))
        ::SetFocus(focus);

    // When EndDialog was called during WM_INITDIALOG the loop is skipped, and its result is still
    // returned below.
    if (!m_ended && detail::FindWindowBySerial(serial)) {
        std::function<void()> whenShown;
        if (detail::ModalDialogHook hook = detail::CurrentModalDialogHook()) {
            // The hook runs from inside the loop, once the dialog is on the
            // screen; a dialog it leaves open is cancelled, so that no test
            // can hang on it.
            whenShown = [this, hook, serial] {
                if (!m_ended && detail::FindWindowBySerial(serial)) hook(*this);
                if (!m_ended && detail::FindWindowBySerial(serial)) EndDialog(IDCANCEL);
            };
        }
        detail::RunModalLoop(window, &m_loop, whenShown);
    }

    if (HWND live = detail::FindWindowBySerial(serial)) ::DestroyWindow(live);
    // Cleared so that the same object can pass the check at the top of DoModal again.
    m_hWnd = nullptr;
    if (HWND previous = detail::FindWindowBySerial(beforeSerial)) ::SetFocus(previous);
    // The font goes last, after the window made with it has been destroyed.
    if (font) DeleteObject(font);
    return m_nModalResult;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_ended = true;
    if (::IsWindow(m_hWnd)) ShowWindow(SW_HIDE);
    detail::EndModalLoop(m_loop);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
    // Fills the controls from the members; an override that skips this base call leaves them
    // unfilled.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (!::IsWindow(m_hWnd)) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // The controls must be read before EndDialog, since DoModal destroys them once the loop ends.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
