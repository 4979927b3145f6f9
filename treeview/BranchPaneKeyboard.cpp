// The tree view's keyboard: the focus node, the keys that move it, open and
// close nodes and run the node commands, type-ahead, the keyboard's context
// menu and the focus cue.

#include "treeview/BranchPane.h"

#include "menu/SoundMenu.h"
#include "platform/base/Utf8.h"
#include "platform/window/Keyboard.h"
#include "treeview/BranchPaneIds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Characters typed less than this apart continue one label prefix.
constexpr LONG kTypeAheadMilliseconds = 1000;

CTreeNode* LastChild(CTreeNode* pNode) {
    CTreeNode* pLast = pNode->pChild;
    while (pLast && pLast->pSibling)
        pLast = pLast->pSibling;
    return pLast;
}

// The deepest last shown descendant of pNode, or pNode itself.
CTreeNode* LastShownIn(CTreeNode* pNode) {
    while (pNode->bOpen && pNode->pChild)
        pNode = LastChild(pNode);
    return pNode;
}

bool IsShown(const CTreeNode* pNode, const CTreeNode* pTop) {
    for (const CTreeNode* pUp = pNode->pParent; pUp && pUp != pTop; pUp = pUp->pParent)
        if (!pUp->bOpen)
            return false;
    return true;
}

bool IsWithin(const CTreeNode* pNode, const CTreeNode* pAncestor) {
    for (; pNode; pNode = pNode->pParent)
        if (pNode == pAncestor)
            return true;
    return false;
}

CTreeNode* NextShown(CTreeNode* pNode, CTreeNode* pTop) {
    if (pNode->bOpen && pNode->pChild)
        return pNode->pChild;
    for (; pNode && pNode != pTop; pNode = pNode->pParent)
        if (pNode->pSibling)
            return pNode->pSibling;
    return nullptr;
}

CTreeNode* PreviousShown(CTreeNode* pNode, CTreeNode* pTop) {
    CTreeNode* pParent = pNode->pParent;
    if (pParent->pChild == pNode)
        return pParent == pTop ? nullptr : pParent;
    CTreeNode* pBefore = pParent->pChild;
    while (pBefore->pSibling != pNode)
        pBefore = pBefore->pSibling;
    return LastShownIn(pBefore);
}

void OpenSubtree(CTreeNode* pNode, CBranchPane& view) {
    // The subtree's own links bound the walk; nothing below pNode is left.
    CTreeNode* pWalk = pNode;
    for (;;) {
        if (!pWalk->bOpen)
            view.ToggleNode(pWalk, FALSE);
        if (pWalk->pChild) {
            pWalk = pWalk->pChild;
            continue;
        }
        while (pWalk != pNode && !pWalk->pSibling)
            pWalk = pWalk->pParent;
        if (pWalk == pNode)
            return;
        pWalk = pWalk->pSibling;
    }
}

// Whether the label starts with the typed characters, without regard to
// case in any script. Only the label's start is folded: folding never makes
// a character more than three times as long.
bool StartsWith(const CString& csLabel, const std::string& folded) {
    const std::string start = FoldCase(csLabel.view().substr(0, folded.size() * 3 + 4));
    return start.compare(0, folded.size(), folded) == 0;
}

// The typed characters one at a time: each is a UTF-8 sequence, or a byte
// of its own.
std::vector<std::string_view> Characters(const CString& csText) {
    std::vector<std::string_view> characters;
    const std::string_view text = csText.view();
    for (std::size_t i = 0; i < text.size();) {
        char32_t code;
        const std::size_t length = std::size_t(ReadCharacter(text.data() + i, text.size() - i, &code));
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

}  // namespace

CTreeNode* CBranchPane::GetFocusNode() const {
    return m_pFocus ? m_pFocus : m_pTopNode->pChild;
}

void CBranchPane::MoveFocusTo(CTreeNode* pNode) {
    if (!pNode || pNode == GetFocusNode())
        return;
    m_pFocus = pNode;
    AccessFocusMaybeMoved();
    if (FocusCueShown())
        InvalidateRect(nullptr, TRUE);
}

void CBranchPane::FocusInsertedNode(CTreeNode* pNode) {
    // A child put under a closed node stays hidden, and so does the focus
    // on its parent.
    if (pNode && IsShown(pNode, m_pTopNode))
        m_pFocus = pNode;
}

void CBranchPane::FocusAwayFrom(CTreeNode* pGone) {
    if (!m_pFocus || !IsWithin(m_pFocus, pGone))
        return;
    if (pGone == m_pTopNode) {
        m_pFocus = nullptr;
        return;
    }
    CTreeNode* pParent = pGone->pParent;
    if (pGone->pSibling) {
        m_pFocus = pGone->pSibling;
    } else if (pParent->pChild != pGone) {
        CTreeNode* pBefore = pParent->pChild;
        while (pBefore->pSibling != pGone)
            pBefore = pBefore->pSibling;
        m_pFocus = pBefore;
    } else {
        m_pFocus = pParent == m_pTopNode ? nullptr : pParent;
    }
}

void CBranchPane::FocusOutOfClosed(CTreeNode* pClosed) {
    if (!pClosed->bOpen && m_pFocus && m_pFocus != pClosed && IsWithin(m_pFocus, pClosed))
        m_pFocus = pClosed;
}

BOOL CBranchPane::FocusCueShown() {
    if (!m_hWnd || ::GetFocus() != m_hWnd)
        return FALSE;
    return (SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) ? FALSE : TRUE;
}

void CBranchPane::PaintPending() {
    // The keys work on the rectangles of the last paint, which must show the
    // tree as it is now; a paint whose height flips the bar asks for one more.
    for (int round = 0; round < 3; ++round)
        UpdateWindow();
}

void CBranchPane::ScrollFocusIntoView() {
    PaintPending();
    CTreeNode* pFocus = GetFocusNode();
    if (!pFocus || !IsShown(pFocus, m_pTopNode) || pFocus->rNode.IsRectEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    const CRect& r = pFocus->rNode;
    const long long pos = GetScrollPos(SB_VERT);
    long long newPos = pos;
    // The whole node, kept the padding away from both edges; a node taller
    // than the view shows its top.
    if (r.bottom > client.bottom - m_iPadding)
        newPos = pos + (r.bottom - (client.bottom - m_iPadding));
    if (r.top - (newPos - pos) < client.top + m_iPadding)
        newPos = pos + (r.top - (client.top + m_iPadding));
    if (newPos < 0)
        newPos = 0;
    if (newPos == pos)
        return;
    // As the bar and the wheel move it: the position, then a repaint.
    SetScrollPos(SB_VERT, int(newPos), TRUE);
    InvalidateRect(nullptr, TRUE);
}

void CBranchPane::RunNodeCommand(UINT nID) {
    CTreeNode* pFocus = GetFocusNode();
    if (!pFocus && nID != ID_INSERT_CHILD)
        return;
    // As if the menu had been opened on the focus node and the item chosen.
    m_pSelected = pFocus;
    PostMessage(WM_COMMAND, nID, 0);
}

LRESULT CBranchPane::OnGetDlgCode(WPARAM, LPARAM) {
    // Enter, Escape and Tab stay the dialog's.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT CBranchPane::OnKeyDown(WPARAM wParam, LPARAM) {
    m_bCharUsed = FALSE;
    PaintPending();
    CTreeNode* pFocus = GetFocusNode();
    CTreeNode* pTarget = nullptr;
    switch (wParam) {
    case VK_F2:
        RunNodeCommand(ID_MODIFY_NODE_TEXT);
        return 0;
    case VK_DELETE:
        RunNodeCommand(ID_DELETE_NODE);
        return 0;
    case VK_INSERT:
        RunNodeCommand(ID_INSERT_CHILD);
        return 0;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_SPACE:
    case VK_MULTIPLY:
        if (!pFocus)
            return 0;
        break;
    default:
        return Default();
    }

    CRect client;
    GetClientRect(&client);
    const int page = client.Height();
    switch (wParam) {
    case VK_UP:
        pTarget = PreviousShown(pFocus, m_pTopNode);
        break;
    case VK_DOWN:
        pTarget = NextShown(pFocus, m_pTopNode);
        break;
    case VK_HOME:
        pTarget = m_pTopNode->pChild;
        break;
    case VK_END:
        pTarget = LastShownIn(LastChild(m_pTopNode));
        break;
    case VK_NEXT:
        // The last node that starts within a client height below the focus
        // node, at least the next one.
        pTarget = NextShown(pFocus, m_pTopNode);
        for (CTreeNode* p = pTarget ? NextShown(pTarget, m_pTopNode) : nullptr; p && p->rNode.top <= pFocus->rNode.top + page;
             p = NextShown(p, m_pTopNode))
            pTarget = p;
        break;
    case VK_PRIOR:
        pTarget = PreviousShown(pFocus, m_pTopNode);
        for (CTreeNode* p = pTarget ? PreviousShown(pTarget, m_pTopNode) : nullptr; p && p->rNode.top >= pFocus->rNode.top - page;
             p = PreviousShown(p, m_pTopNode))
            pTarget = p;
        break;
    case VK_RIGHT:
        if (pFocus->pChild) {
            if (!pFocus->bOpen)
                ToggleNode(pFocus, TRUE);
            else
                pTarget = pFocus->pChild;
        }
        break;
    case VK_LEFT:
        if (pFocus->pChild && pFocus->bOpen)
            ToggleNode(pFocus, TRUE);
        else if (pFocus->pParent != m_pTopNode)
            pTarget = pFocus->pParent;
        break;
    case VK_SPACE:
        m_bCharUsed = TRUE;
        ToggleNode(pFocus, TRUE);
        break;
    case VK_MULTIPLY:
        m_bCharUsed = TRUE;
        OpenSubtree(pFocus, *this);
        InvalidateRect(nullptr, TRUE);
        break;
    default:
        break;
    }
    MoveFocusTo(pTarget);
    ScrollFocusIntoView();
    return 0;
}

LRESULT CBranchPane::OnChar(WPARAM wParam, LPARAM) {
    if (m_bCharUsed) {
        m_bCharUsed = FALSE;
        return 0;
    }
    const unsigned char typed = static_cast<unsigned char>(wParam & 0xFF);
    CTreeNode* pFocus = GetFocusNode();
    if (typed < 0x20 || !pFocus)
        return Default();

    const LONG now = ::GetMessageTime();
    if (m_csTyped.IsEmpty() || now - m_lTypedAt > kTypeAheadMilliseconds)
        m_csTyped = "";
    m_lTypedAt = now;
    // A character outside ASCII arrives as the bytes of its UTF-8 form, one
    // message each; the search waits for the last of them.
    m_csTyped += static_cast<char>(typed);
    if (EndsInsideUtf8Sequence(m_csTyped.view()))
        return 0;

    // One character, or the same one again and again, steps on to the next
    // label that starts with it; a longer prefix may stay where it is.
    const std::vector<std::string_view> characters = Characters(m_csTyped);
    bool bRepeated = true;
    for (const std::string_view& character : characters)
        bRepeated = bRepeated && FoldCase(character) == FoldCase(characters[0]);
    const std::string prefix = FoldCase(bRepeated ? characters[0] : m_csTyped.view());
    CTreeNode* pStart = bRepeated ? NextShown(pFocus, m_pTopNode) : pFocus;
    if (!pStart)
        pStart = m_pTopNode->pChild;
    CTreeNode* pNode = pStart;
    do {
        if (StartsWith(pNode->csLabel, prefix)) {
            MoveFocusTo(pNode);
            ScrollFocusIntoView();
            return 0;
        }
        pNode = NextShown(pNode, m_pTopNode);
        if (!pNode)
            pNode = m_pTopNode->pChild;
    } while (pNode != pStart);
    return 0;
}

LRESULT CBranchPane::OnFocusChange(WPARAM, LPARAM) {
    Default();
    // Gaining or losing the focus shows or takes away the focus cue, which
    // only a window whose cues are shown draws.
    if (m_hWnd && !(SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS))
        InvalidateRect(nullptr, TRUE);
    return 0;
}

LRESULT CBranchPane::OnUpdateUIState(WPARAM, LPARAM) {
    const LRESULT before = SendMessage(WM_QUERYUISTATE);
    Default();
    if (SendMessage(WM_QUERYUISTATE) != before && ::GetFocus() == m_hWnd)
        InvalidateRect(nullptr, TRUE);
    return 0;
}

LRESULT CBranchPane::OnMenuChar(WPARAM wParam, LPARAM lParam) {
    // The context menu is a sound menu, which knows its labels.
    if (auto* pMenu = dynamic_cast<CSoundMenu*>(CMenu::FromHandle(reinterpret_cast<HMENU>(lParam))))
        return pMenu->MatchTypedChar(LOWORD(wParam));
    return Default();
}

CPoint CBranchPane::KeyboardMenuPoint() {
    // Where a right click on the focus node's label would be: its left end,
    // on the middle row of its first line.
    ScrollFocusIntoView();
    PaintPending();
    CPoint point(m_iIndent, m_iPadding);
    CTreeNode* pFocus = GetFocusNode();
    if (pFocus && IsShown(pFocus, m_pTopNode) && !pFocus->rNode.IsRectEmpty())
        point = CPoint(pFocus->rNode.left, pFocus->rNode.top + std::min(m_iLineHeight, pFocus->rNode.Height()) / 2);
    ClientToScreen(&point);
    return point;
}

void CBranchPane::DrawFocusCue(CDC* pDC) {
    if (!FocusCueShown())
        return;
    CTreeNode* pFocus = GetFocusNode();
    if (pFocus && IsShown(pFocus, m_pTopNode) && !pFocus->rNode.IsRectEmpty())
        pDC->DrawFocusRect(&pFocus->rNode);
}
