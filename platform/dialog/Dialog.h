#pragma once
// CDialog: a dialog built from a registered template (DialogTemplate.h) and
// run modally.
//
// DoModal builds the window and its controls, sends WM_INITDIALOG (which
// runs OnInitDialog), shows the dialog and runs a nested event loop in which
// the program's other windows take no input, until EndDialog is called. The
// window is then destroyed and DoModal returns the value given to
// EndDialog; -1 when the template is not registered or the window cannot
// be made.
//
// Inside the dialog, Enter presses the default push button (the focused push
// button when one has the focus), Escape and the close box send IDCANCEL.
// WM_COMMAND with IDOK runs OnOK, with IDCANCEL runs OnCancel.

#include "platform/dialog/DataExchange.h"
#include "platform/window/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Ends the modal loop with `result`; the window is hidden now and
    // destroyed when DoModal returns. May be called from OnInitDialog.
    void EndDialog(int result);

    // Runs when the dialog receives WM_INITDIALOG, after its controls exist
    // and before it is shown: exchanges data into the controls. TRUE lets
    // the platform give the focus to the first tab-stop control; FALSE
    // leaves it where the dialog put it.
    virtual BOOL OnInitDialog();

    // Builds a CDataExchange and runs DoDataExchange: FALSE fills the
    // controls, TRUE reads them.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    UINT GetTemplateId() const { return m_nIDTemplate; }
    // The window the dialog is centred over and owned by while it runs.
    CWnd* GetOwnerWindow() const { return m_pParentWnd; }

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // EndDialog(IDCANCEL).
    virtual void OnCancel();

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

protected:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    int m_nModalResult = -1;
    bool m_ended = false;
    void* m_loop = nullptr;  // names the running modal loop, while there is one
};
