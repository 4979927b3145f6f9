// The paint cycle of CBranchPane: background, the tree drawn through the
// kept layout, frame and focus cue, drawn where the update region lies, and
// the height fed back to the scroll bar; and bringing the kept layout up to
// date without a paint.

#include "treeview/BranchPane.h"

#include "platform/window/PaintDC.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

void CBranchPane::OnPaint() {
    CPaintDC dc(this);
    const PaintedArea hiddenBefore = std::exchange(m_barHiddenIn, PaintedArea{});
    const PaintedArea keepIn = std::exchange(m_barKeptIn, PaintedArea{});

    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    // The paint draws straight onto the window's image, which reaches the
    // screen only once the paint is over, so no half-drawn state is ever
    // seen. Its context is clipped to the update region: a paint of the rows
    // a key or a click changed gives each pixel it reaches what a full paint
    // would, and costs what those rows cost.

    if (m_bmpBackground.m_hObject) {
        // The picture is stretched over the whole view, proportions or not.
        CDC backgroundDC;
        backgroundDC.CreateCompatibleDC(&dc);
        BITMAP info{};
        ::GetObjectA(m_bmpBackground.m_hObject, sizeof info, &info);
        CGdiObject* pOldBackground = CDC::SelectGdiObject(backgroundDC.m_hDC, m_bmpBackground.m_hObject);
        dc.StretchBlt(0, 0, width, height, &backgroundDC, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        if (pOldBackground)
            CDC::SelectGdiObject(backgroundDC.m_hDC, pOldBackground->m_hObject);
        backgroundDC.DeleteDC();
    } else {
        dc.FillSolidRect(&client, kWhite);
    }

    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(&m_Font);

    const int docHeight = DrawTree(&dc);

    if (pOldFont)
        dc.SelectObject(pOldFont);
    dc.SetBkMode(oldMode);

    dc.Draw3dRect(&client, kBlack, kBlack);
    DrawFocusCue(&dc);

    TakeDocHeight(docHeight, width, height, hiddenBefore, keepIn);
}

void CBranchPane::TakeDocHeight(int docHeight, int width, int height, const PaintedArea& hiddenBefore, const PaintedArea& keepIn) {
    if (docHeight == m_iDocHeight)
        return;
    const bool fitted = m_iDocHeight < height;
    const bool fits = docHeight < height;
    m_iDocHeight = docHeight;
    const PaintedArea area{width, height, docHeight};
    const bool wasShown = (GetStyle() & WS_VSCROLL) != 0;
    m_bKeepBar = wasShown && area == keepIn;
    ResetScrollBar();
    m_bKeepBar = FALSE;
    const bool shown = (GetStyle() & WS_VSCROLL) != 0;
    if (wasShown && !shown)
        m_barHiddenIn = area;
    else if (!wasShown && shown && hiddenBefore.iWidth >= 0)
        m_barKeptIn = hiddenBefore;
    // Within a paint this asks for exactly one more paint, which follows
    // this one: the tree now fits or no longer fits.
    if (fitted != fits)
        InvalidateRect(nullptr, TRUE);
}

int CBranchPane::DrawTree(CDC* pDC) {
    int docHeight = 0;
    if (m_iLineHeight > 0 && m_iIndent > 0) {
        // The layout kept from the last paint is brought up to date, and
        // only what meets the view is laid out and drawn.
        m_layout.Prepare(pDC, LayoutParams());
        if (m_pTopNode->pChild) {
            docHeight = m_layout.DocHeight();
            m_layout.DrawLabels(pDC, m_crDefaultTextColor);
            if (m_bShowLines)
                m_layout.DrawConnectors(pDC, m_crConnectingLines);
        }
    } else if (CTreeNode* pFirst = m_pTopNode->pChild) {
        CRect client;
        GetClientRect(&client);
        m_layout.Forget();
        docHeight = DrawNodesRecursive(pDC, pFirst, client.left + m_iIndent, m_iPadding - GetScrollPos(SB_VERT), client);
        if (m_bShowLines)
            DrawLinesRecursive(pDC, pFirst);
    }
    return docHeight;
}

void CBranchPane::ForgetLayout() { m_layout.ForgetAll(); }

CBranchLayout::Params CBranchPane::LayoutParams() {
    CRect client;
    GetClientRect(&client);
    const int scroll = GetScrollPos(SB_VERT);
    const int barWidth = (GetStyle() & WS_VSCROLL) ? 0 : std::max(0, ::GetSystemMetrics(SM_CXVSCROLL));
    return CBranchLayout::Params{client.left,   (long long)client.right - m_iPadding, client.bottom, (long long)m_iPadding - scroll,
                                 m_iLineHeight, m_iIndent,                           client.right,  barWidth};
}

BOOL CBranchPane::BringLayoutUpToDate() {
    if (m_iLineHeight <= 0 || m_iIndent <= 0 || !m_hWnd)
        return FALSE;
    // As a paint does, less the drawing: a height that shows or hides the bar
    // changes the width, and the layout follows it.
    for (int round = 0; round < 3; ++round) {
        const CBranchLayout::Params params = LayoutParams();
        if (m_layout.UpToDate() && m_layout.SameMeasures(params))
            break;
        const PaintedArea hiddenBefore = std::exchange(m_barHiddenIn, PaintedArea{});
        const PaintedArea keepIn = std::exchange(m_barKeptIn, PaintedArea{});
        // The font's advances are all the layout measures with.
        HDC hScreen = ::GetDC(nullptr);
        CDC measureDC;
        measureDC.CreateCompatibleDC(CDC::FromHandle(hScreen));
        ::ReleaseDC(nullptr, hScreen);
        CFont* pOldFont = measureDC.SelectObject(&m_Font);
        m_layout.Prepare(&measureDC, params);
        if (pOldFont)
            measureDC.SelectObject(pOldFont);
        measureDC.DeleteDC();
        CRect client;
        GetClientRect(&client);
        TakeDocHeight(m_pTopNode->pChild ? m_layout.DocHeight() : 0, client.Width(), client.Height(), hiddenBefore, keepIn);
    }
    return TRUE;
}
