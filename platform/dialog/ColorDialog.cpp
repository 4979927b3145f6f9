/*
 * Runs the colour picker, or takes the reply of an installed answerer in its place, and remembers
 * the accepted colour.
 */
#include "platform/dialog/ColorDialog.h"
#include "platform/dialog/system/CommonDialogs.h"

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
    COLORREF chosen = m_clrInit;
    INT_PTR result = detail::RunColorDialog(request, &chosen);
    // Any other result keeps the previously accepted colour, while each run still starts from the
    // initial one.
    if (result == IDOK)
        m_clrResult = chosen;
    return result;
}
