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

// Whether the label, as drawn and named, starts with the typed characters,
// given case-folded, without regard to case in any script. A single '&'
// marks a mnemonic and is not shown, "&&" shows one '&'. Compares in place:
// a type-ahead that matches nothing looks at every label.
bool StartsWith(const CString& csLabel, const std::u32string& folded) {
    const int labelLength = csLabel.GetLength();
    const char* label = csLabel.GetString();
    for (int at = 0, matched = 0; matched < int(folded.size()); ++matched) {
        if (at < labelLength && label[at] == '&')
            ++at;
        if (at >= labelLength)
            return false;
        char32_t code = static_cast<unsigned char>(label[at]);
        if (code < 0x80)
            ++at;
        else
            at += ReadCharacter(label + at, std::size_t(labelLength - at), &code);
        if (FoldCharacter(code) != folded[std::size_t(matched)])
            return false;
    }
    return true;
}

// The typed characters, case-folded: each a UTF-8 sequence, or a byte of its
// own.
std::u32string FoldedCharacters(const CString& csText) {
    std::u32string folded;
    const std::string_view text = csText.view();
    for (std::size_t i = 0; i < text.size();) {
        char32_t code;
        i += std::size_t(ReadCharacter(text.data() + i, text.size() - i, &code));
        folded += FoldCharacter(code);
    }
    return folded;
}

}  // namespace

CTreeNode* CBranchPane::GetFocusNode() const {
    return m_pFocus ? m_pFocus : m_pTopNode->pChild;
}

void CBranchPane::MoveFocusTo(CTreeNode* pNode) {
    CTreeNode* pOld = GetFocusNode();
    if (!pNode || pNode == pOld)
        return;
    m_pFocus = pNode;
    AccessFocusMaybeMoved();
    // The cue leaves one row and comes to another; nothing else changes.
    if (FocusCueShown()) {
        InvalidateNodeRows(pOld, pOld);
        InvalidateNodeRows(pNode, pNode);
    }
}

void CBranchPane::FocusInsertedNode(CTreeNode* pNode) {
    // A child put under a closed node stays hidden, and so does the focus
    // on its parent.
    if (pNode && IsShown(pNode, m_pTopNode)) {
        m_pFocus = pNode;
        AccessFocusMaybeMoved();
    }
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

void CBranchPane::ScrollFocusIntoView() {
    BringLayoutUpToDate();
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
    // As the bar and the wheel move it.
    SetScrollPos(SB_VERT, int(newPos), TRUE);
    ShowScrolledView(int(pos));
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
    // The keys find nodes and their places through the layout, brought up to
    // the tree as it is now without a paint.
    const BOOL placed = BringLayoutUpToDate();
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
    case 'N':
        // Ctrl+N inserts a child too: screen readers take Insert for their
        // own commands, and Ctrl+N is a key they pass on.
        if (::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_MENU) >= 0) {
            m_bCharUsed = TRUE;
            RunNodeCommand(ID_INSERT_CHILD);
            return 0;
        }
        return Default();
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
    long long focusTop = 0;
    const bool placedFocus = placed && m_layout.DocTopOf(pFocus, focusTop);
    switch (wParam) {
    case VK_UP:
        pTarget = placedFocus ? m_layout.PreviousShown(pFocus) : PreviousShown(pFocus, m_pTopNode);
        break;
    case VK_DOWN:
        pTarget = NextShown(pFocus, m_pTopNode);
        break;
    case VK_HOME:
        pTarget = m_pTopNode->pChild;
        break;
    case VK_END:
        pTarget = placed && m_layout.UpToDate() ? m_layout.LastShown() : LastShownIn(LastChild(m_pTopNode));
        break;
    case VK_NEXT:
        // The last node that starts within a client height below the focus
        // node's start, at least the next one; a node without room starts
        // where the one before it ends.
        pTarget = placedFocus ? m_layout.LastStartingBy(focusTop + page) : nullptr;
        if (!pTarget || pTarget == pFocus)
            pTarget = NextShown(pFocus, m_pTopNode);
        break;
    case VK_PRIOR:
        // The first node that starts within a client height above, at least
        // the one before.
        pTarget = placedFocus ? m_layout.FirstStartingFrom(focusTop - page) : nullptr;
        if (!pTarget || pTarget == pFocus)
            pTarget = placedFocus ? m_layout.PreviousShown(pFocus) : PreviousShown(pFocus, m_pTopNode);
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
    std::u32string prefix = FoldedCharacters(m_csTyped);
    const bool bRepeated = prefix.find_first_not_of(prefix[0]) == std::u32string::npos;
    if (bRepeated)
        prefix.resize(1);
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

LRESULT CBranchPane::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = OnFocusChange(wParam, lParam);
    AccessFocusIn();
    return result;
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
    BringLayoutUpToDate();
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
    if (!pFocus || !IsShown(pFocus, m_pTopNode))
        return;
    // A copy: the rectangle's own address would be a write for all the view
    // can tell. The outline is cut to just outside the view, so that a node
    // far taller than the view costs what the view shows; the dots keep
    // their places, which follow the surface's coordinates.
    CRect r = pFocus->rNode;
    if (r.IsRectEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    r.left = std::max<LONG>(r.left, client.left - 1);
    r.top = std::max<LONG>(r.top, client.top - 1);
    r.right = std::min<LONG>(r.right, client.right + 1);
    r.bottom = std::min<LONG>(r.bottom, client.bottom + 1);
    if (!r.IsRectEmpty())
        pDC->DrawFocusRect(&r);
}
