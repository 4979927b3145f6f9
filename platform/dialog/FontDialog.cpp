#include "platform/dialog/FontDialog.h"
#include "platform/dialog/system/CommonDialogFont.h"
#include "platform/dialog/system/CommonDialogs.h"

#include <cstring>

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_lf{}, m_plfInitial(lplfInitial), m_dwFlags(dwFlags), m_pdcPrinter(pdcPrinter) {
    if (lplfInitial)
        m_lf = *lplfInitial;
}

CString CFontDialog::GetFaceName() const {
    return CString(m_lf.lfFaceName, int(strnlen(m_lf.lfFaceName, LF_FACESIZE)));
}

void CFontDialog::GetCurrentFont(LPLOGFONTA lplf) const {
    if (lplf)
        *lplf = m_lf;
}

INT_PTR CFontDialog::DoModal() {
    detail::FontDialogRequest request;
    request.hasInitialFont = m_plfInitial != nullptr;
    if (m_plfInitial)
        request.initialFont = *m_plfInitial;
    request.flags = m_dwFlags;
    request.hasPrinterDC = m_pdcPrinter != nullptr;
    request.parent = ParentHandle();

    detail::FontChoice choice;
    if (detail::CommonDialogAnswerer* answerer = detail::GetCommonDialogAnswerer()) {
        detail::FontDialogAnswer answer = answerer->AnswerFontDialog(request);
        if (answer.result != IDOK)
            return answer.result;
        choice.font = answer.font;
        choice.pointSizeTenths = answer.pointSizeTenths ? answer.pointSizeTenths : detail::PointTenthsOf(answer.font);
    } else {
        if (!detail::CommonDialogsAvailable())
            return IDCANCEL;
        // Every font the dialog lists is a screen font, so CF_SCREENFONTS
        // needs nothing. Without CF_EFFECTS the underline and strike-out
        // boxes are hidden; Qt's dialog has no colour choice at all.
        // The dialog always starts at the given LOGFONT when there is one.
        if (!detail::RunFontDialog(m_plfInitial, (m_dwFlags & CF_EFFECTS) != 0, request.parent, &choice))
            return IDCANCEL;
    }
    m_lf = choice.font;
    m_iPointSize = choice.pointSizeTenths;
    if (m_plfInitial)
        *m_plfInitial = m_lf;
    return IDOK;
}
