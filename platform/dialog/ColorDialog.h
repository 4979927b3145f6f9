#pragma once
// Colour picker that starts at a given colour.

#include "platform/dialog/CommonDialog.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

class CColorDialog : public CCommonDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    // The colour chosen by the last DoModal that returned IDOK; until then
    // the starting colour.
    COLORREF GetColor() const { return m_clrResult; }

private:
    COLORREF m_clrInit;
    DWORD m_dwFlags;
    COLORREF m_clrResult;
};
