#include "platform/dialog/ColorDialog.h"
#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogSeam.h"

#include <QApplication>
#include <QColorDialog>

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_clrInit(clrInit), m_dwFlags(dwFlags), m_clrResult(clrInit) {}

INT_PTR CColorDialog::DoModal() {
    detail::ColorDialogRequest request;
    request.initialColor = m_clrInit;
    request.flags = m_dwFlags;
    request.parent = ParentHandle();
    if (detail::CommonDialogAnswerer* answerer = detail::GetCommonDialogAnswerer()) {
        detail::ColorDialogAnswer answer = answerer->AnswerColorDialog(request);
        if (answer.result == IDOK)
            m_clrResult = answer.color;
        return answer.result;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;

    // Qt's dialog always shows the full picker, so CC_FULLOPEN needs nothing.
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Color"));
    dialog.setCurrentColor(QColor(GetRValue(m_clrInit), GetGValue(m_clrInit), GetBValue(m_clrInit)));
    if (detail::RunCommonDialog(dialog, request.parent) != QDialog::Accepted)
        return IDCANCEL;
    QColor chosen = dialog.selectedColor().toRgb();
    m_clrResult = RGB(BYTE(chosen.red()), BYTE(chosen.green()), BYTE(chosen.blue()));
    return IDOK;
}
