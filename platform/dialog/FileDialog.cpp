#include "platform/dialog/FileDialog.h"
#include "platform/base/system/Codec.h"
#include "platform/dialog/system/CommonDialogFilter.h"
#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogSeam.h"

#include <QApplication>
#include <QFileDialog>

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
    if (detail::CommonDialogAnswerer* answerer = detail::GetCommonDialogAnswerer()) {
        detail::FileDialogAnswer answer = answerer->AnswerFileDialog(request);
        if (answer.result == IDOK)
            m_strPathName = answer.path;
        return answer.result;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;

    // Qt's own dialog rather than the desktop's, so that it behaves the same
    // everywhere (and offscreen). It has no read-only check box, so
    // OFN_HIDEREADONLY changes nothing.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (m_bOpenFileDialog) {
        dialog.setWindowTitle(QStringLiteral("Open"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((m_dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        dialog.setWindowTitle(QStringLiteral("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (m_dwFlags & OFN_OVERWRITEPROMPT) == 0);
    }
    if (m_hasFilter) {
        QStringList filters;
        for (const std::string& filter : detail::FileDialogNameFilters(m_strFilter.view()))
            filters << detail::ToQString(filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
    }
    if (m_hasDefExt && !m_strDefExt.IsEmpty())
        dialog.setDefaultSuffix(detail::ToQString(m_strDefExt.view()));
    if (m_hasFileName && !m_strFileName.IsEmpty())
        dialog.selectFile(detail::PathToQString(m_strFileName));

    if (detail::RunCommonDialog(dialog, request.parent, true) != QDialog::Accepted)
        return IDCANCEL;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return IDCANCEL;
    m_strPathName = detail::PathFromQString(chosen.first());
    return IDOK;
}
