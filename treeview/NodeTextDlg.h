#pragma once
// CNodeTextDlg: the modal dialog in which the user types the text of a node.
// m_strText goes into the edit when the dialog opens and is read back from
// it on OK once the user has changed the text; Cancel, and OK on a text left
// as it was, leave it as it was given.

#include "platform/dialog/Dialog.h"
#include "platform/dialog/Edit.h"
#include "platform/base/String.h"

class CNodeTextDlg : public CDialog {
public:
    // Without a parent the dialog framework makes the application's main
    // window the owner.
    explicit CNodeTextDlg(CWnd* pParent = nullptr);

    CString m_strText;  // the text shown on opening, and the result of OK
    CEdit m_editText;   // the multi-line edit IDC_NODE_TEXT

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strShown;  // the edit's text right after opening
};
