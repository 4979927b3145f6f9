// Messages of CBranchPane other than the paint: the message table, the
// window procedure, the vertical scroll bar, the wheel and the left click.

#include "treeview/BranchPane.h"

#include "treeview/BranchPaneIds.h"
#include "platform/window/Keyboard.h"
#include "platform/access/Access.h"

#include <algorithm>
#include <climits>

BEGIN_MESSAGE_MAP(CBranchPane, CStatic)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
    ON_MESSAGE(WM_CHAR, OnChar)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
    ON_MESSAGE(WM_KILLFOCUS, OnFocusChange)
    ON_MESSAGE(WM_UPDATEUISTATE, OnUpdateUIState)
    ON_MESSAGE(WM_MENUCHAR, OnMenuChar)
    ON_COMMAND(ID_INSERT_CHILD, OnInsertChild)
    ON_COMMAND(ID_INSERT_SIBLING, OnInsertSibling)
    ON_COMMAND(ID_DELETE_NODE, OnDeleteNode)
    ON_COMMAND(ID_MODIFY_NODE_TEXT, OnModifyNodeText)
    ON_COMMAND(ID_CHANGE_NODE_COLOR, OnChangeNodeColor)
    ON_COMMAND(ID_TOGGLE_LINES, OnToggleConnectingLines)
    ON_COMMAND(ID_SET_LINES_COLOR, OnSetConnectingLinesColor)
    ON_COMMAND(ID_SET_FONT, OnSetTextFont)
    ON_COMMAND(ID_SET_DEFAULT_COLOR, OnSetDefaultTextColor)
    ON_COMMAND(ID_SET_BACKGROUND, OnSetBackgroundBitmap)
    ON_COMMAND(ID_TOGGLE_MENU_SOUND, OnToggleMenuSound)
END_MESSAGE_MAP()

namespace {

// The extra pixels of scroll range below the drawn tree.
constexpr int kScrollMargin = 8;

}  // namespace

LRESULT CBranchPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A static control is transparent to the mouse; the view answers
        // like an ordinary window instead, and a press on its scroll bar
        // starts the bar's own tracking.
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    case WM_GETACCESSIBLEITEMS:
        return AccessItems();
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CBranchPane::ResetScrollBar() {
    // Showing or hiding the bar changes the client area, and the size
    // message that reports it arrives before the call returns; the flag keeps
    // OnSize from coming back here.
    m_bScrollBarMessage = TRUE;
    const int oldPos = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(&client);
    const int height = client.bottom - client.top;
    const long long range = (long long)m_iDocHeight + kScrollMargin;
    if (height > range && !m_bKeepBar) {
        ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
        SetScrollPos(SB_VERT, 0, TRUE);
    } else {
        SCROLLINFO info{};
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = int(std::min<long long>(range, INT_MAX));
        info.nPage = UINT(height);
        // The platform pulls the position back into the new range.
        SetScrollInfo(SB_VERT, &info, TRUE);
        EnableScrollBarCtrl(SB_VERT, TRUE);
    }
    // A range or page that pulled the position in, or the hiding, moves the
    // tree; drawn at the old position it would leave the view empty below
    // its end.
    if (GetScrollPos(SB_VERT) != oldPos)
        InvalidateRect(nullptr, TRUE);
    m_bScrollBarMessage = FALSE;
}

void CBranchPane::ShowScrolledView(int iOldPos) {
    const int dy = iOldPos - GetScrollPos(SB_VERT);
    CRect inner;
    GetClientRect(&inner);
    inner.DeflateRect(1, 1);
    // Over a plain background the tree moves as a whole inside the frame, so
    // its pixels move and only the rows uncovered are painted. A picture
    // behind it stays where it is, and then everything is painted.
    if (dy == 0 || m_bmpBackground.m_hObject || std::abs(dy) >= inner.Height()) {
        InvalidateRect(nullptr, TRUE);
        return;
    }
    // The focus cue's dots keep their places only when it moves by a whole
    // number of pixel pairs, so its rows are painted anew where it lands;
    // and where it was, for it may have crossed the frame, which stays.
    CRect cue;
    const bool cueShown = FocusCueShown() && GetFocusNode();
    if (cueShown && !m_layout.RectOfLastPaint(GetFocusNode(), cue)) {
        InvalidateRect(nullptr, TRUE);
        return;
    }
    ScrollWindow(0, dy, &inner, &inner);
    if (cueShown) {
        CRect rows(inner.left - 1, cue.top, inner.right + 1, cue.bottom);
        InvalidateRect(&rows, TRUE);
        rows.OffsetRect(0, dy);
        InvalidateRect(&rows, TRUE);
    }
}

void CBranchPane::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {
    if (!m_bScrollBarMessage)
        ResetScrollBar();
    Default();
}

void CBranchPane::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const long long pos = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(&client);
    const long long height = client.bottom - client.top;

    long long newPos = pos;
    switch (nSBCode) {
    case SB_LINEUP:
        newPos = std::max<long long>(pos - m_iLineHeight, 0);
        break;
    case SB_LINEDOWN:
        newPos = std::min<long long>(pos + m_iLineHeight, GetScrollLimit(SB_VERT));
        break;
    case SB_PAGEUP:
        newPos = std::max<long long>(pos - height, 0);
        break;
    case SB_PAGEDOWN:
        newPos = std::min<long long>(pos + height, GetScrollLimit(SB_VERT));
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message carries only 16 bits of the position; the bar itself
        // knows all 32.
        SCROLLINFO info{};
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_TRACKPOS;
        newPos = GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS) ? info.nTrackPos : nPos;
        break;
    }
    default:
        // SB_TOP, SB_BOTTOM, SB_ENDSCROLL and anything else keep the position.
        break;
    }

    SetScrollPos(SB_VERT, int(newPos), TRUE);
    ShowScrolledView(int(pos));
    if (newPos != pos)
        AccessScrolled();
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CBranchPane::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/) {
    // One line per wheel message, whatever its delta.
    OnVScroll(zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    return BOOL(Default());
}

void CBranchPane::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
    CTreeNode* pHit = m_pTopNode->pChild ? FindNodeByPoint(point, m_pTopNode->pChild) : nullptr;
    if (pHit) {
        // The click takes the keyboard's focus too, to the view and its node.
        if (::GetFocus() != m_hWnd)
            SetFocus();
        // The cue leaves the old focus row; the toggle repaints the new one.
        if (pHit != GetFocusNode() && FocusCueShown())
            InvalidateNodeRows(GetFocusNode(), GetFocusNode());
        m_pFocus = pHit;
        ToggleNode(pHit, TRUE);
        return;
    }
    Default();
}
