#pragma once
// Font picker over the screen fonts. It starts at the LOGFONT it is given
// and, on OK, writes the chosen LOGFONT both to m_lf and back to that record.

#include "platform/dialog/CommonDialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/base/String.h"

class CDC;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

typedef LOGFONTA* LPLOGFONTA;

class CFontDialog : public CCommonDialog {
public:
    explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    // The chosen font; the starting one until a DoModal returns IDOK.
    LOGFONTA m_lf;

    int GetSize() const { return m_iPointSize; }  // point size in tenths
    int GetWeight() const { return int(m_lf.lfWeight); }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    CString GetFaceName() const;
    void GetCurrentFont(LPLOGFONTA lplf) const;

private:
    LPLOGFONTA m_plfInitial;
    DWORD m_dwFlags;
    CDC* m_pdcPrinter;
    int m_iPointSize = 0;
};
