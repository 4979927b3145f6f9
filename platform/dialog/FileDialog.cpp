/*
 * Packs the constructor's arguments into a request and gets the answer from an installed answerer
 * or, without one, from the real dialog. Either way the path is stored only on IDOK.
 */
#include "platform/dialog/FileDialog.h"
#include "platform/dialog/system/CommonDialogs.h"

// The m_has... flags record whether a pointer was given, since the strings alone could not tell a
// null argument from an empty one.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd),
      m_bOpenFileDialog(bOpenFileDialog),
      m_hasDefExt(lpszDefExt != nullptr),
      m_strDefExt(lpszDefExt),
      m_hasFileName(lpszFileName != nullptr),
      m_strFileName(lpszFileName),
      m_dwFlags(dwFlags),
      m_hasFilter(lpszFilter != nullptr),
      m_strFilter(lpszFilter) {}

INT_PTR CFileDialog::DoModal() {
    // Cleared first, so that a cancelled run does not leave the path of an earlier one.
    m_strPathName.Empty();
    detail::FileDialogRequest request;
    request.openFileDialog = m_bOpenFileDialog;
    request.hasDefaultExtension = m_hasDefExt;
    request.defaultExtension = m_strDefExt;
    request.hasFileName = m_hasFileName;
    request.fileName = m_strFileName;
    request.flags = m_dwFlags;
    request.hasFilter = m_hasFilter;
    request.filter = m_strFilter;
    request.parent = ParentHandle();
    // An answerer replaces the dialog entirely, and its result is returned unchanged even when it
    // is not IDOK.
    if (detail::CommonDialogAnswerer* answerer = detail::GetCommonDialogAnswerer()) {
        detail::FileDialogAnswer answer = answerer->AnswerFileDialog(request);
        if (answer.result == IDOK)
            m_strPathName = answer.path;
        return answer.result;
    }
    CString path;
    INT_PTR result = detail::RunFileDialog(request, &path);
    if (result == IDOK)
        m_strPathName = path;
    return result;
}
