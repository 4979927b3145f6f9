#pragma once
// File-open and file-save dialog. The filter is the class library's
// "Description|pattern;pattern|...||" form; the chosen path is the file
// system's own bytes.

#include "platform/dialog/CommonDialog.h"
#include "platform/base/String.h"

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

class CFileDialog : public CCommonDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    // The path chosen by the last DoModal that returned IDOK, else empty.
    CString GetPathName() const { return m_strPathName; }

private:
    BOOL m_bOpenFileDialog;
    bool m_hasDefExt;
    CString m_strDefExt;
    bool m_hasFileName;
    CString m_strFileName;
    DWORD m_dwFlags;
    bool m_hasFilter;
    CString m_strFilter;
    CString m_strPathName;
};
