#include "treeview/BranchPane.h"

#include "platform/dialog/FileDialog.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <limits>

CBranchPane::CBranchPane() {
    CTopNode* pTop = new CTopNode;
    m_layout.SetTop(pTop);
    m_pTopNode = pTop;
    m_iIndent = 16;
    m_iPadding = 4;
    m_bShowLines = TRUE;
    m_bScrollBarMessage = FALSE;
    m_iDocHeight = 0;
    m_crDefaultTextColor = RGB(58, 58, 58);
    m_crConnectingLines = RGB(128, 128, 128);
    m_bAudioOn = TRUE;
    // Without a window the font is measured on the screen, so the line height
    // is valid before the view is ever shown.
    SetTextFont(8, FALSE, FALSE, "Arial Unicode MS");
    m_pSelected = nullptr;
}

CBranchPane::~CBranchPane() {
    m_pAccess.reset();
    DeleteNode(m_pTopNode, FALSE);
    delete m_pTopNode;
    m_pTopNode = nullptr;
    m_Font.DeleteObject();
    if (m_bmpBackground.m_hObject)
        m_bmpBackground.DeleteObject();
}

void CBranchPane::BuildLogFont(LOGFONT& lf, int iPointSize, BOOL bBold, BOOL bItalic, const CString& csFaceName, int iDotsPerInch) {
    std::memset(&lf, 0, sizeof lf);
    // MulDiv may return the most negative int, whose negation does not fit:
    // negate in 64 bits and keep the result in the field's range. The font
    // mapping clamps whatever absurd height remains to a usable size.
    const long long height = -static_cast<long long>(MulDiv(iPointSize, iDotsPerInch, 72));
    lf.lfHeight = LONG(std::clamp<long long>(height, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = bBold ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const int length = std::min(csFaceName.GetLength(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, csFaceName.GetString(), std::size_t(length));
    lf.lfFaceName[length] = '\0';
}

namespace {

constexpr int kFallbackDotsPerInch = 96;

// A context of the window, or of the screen when the window gives none, so
// that the font is always built and measured somewhere. hOwner receives the
// window to release the context with.
HDC GetContextOrScreen(HWND hWnd, HWND& hOwner) {
    hOwner = hWnd;
    HDC hDC = ::GetDC(hWnd);
    if (!hDC && hWnd) {
        hOwner = nullptr;
        hDC = ::GetDC(nullptr);
    }
    return hDC;
}

}  // namespace

CBranchPane& CBranchPane::SetTextFont(int iPointSize, BOOL bBold, BOOL bItalic, const CString& csFaceName) {
    HWND hResolutionOwner = nullptr;
    HDC hResolutionDC = GetContextOrScreen(m_hWnd, hResolutionOwner);
    CDC* pResolutionDC = CDC::FromHandle(hResolutionDC);
    const int dotsPerInch = pResolutionDC ? pResolutionDC->GetDeviceCaps(LOGPIXELSY) : kFallbackDotsPerInch;
    BuildLogFont(m_lf, iPointSize, bBold, bItalic, csFaceName, dotsPerInch);

    if (m_Font.m_hObject)
        m_Font.DeleteObject();
    if (HFONT font = ::CreateFontIndirectA(&m_lf))
        m_Font.Attach(font);
    m_layout.OnFontChanged();

    HWND hMeasureOwner = nullptr;
    HDC hMeasureDC = GetContextOrScreen(m_hWnd, hMeasureOwner);
    if (CDC* pMeasureDC = CDC::FromHandle(hMeasureDC)) {
        const int saved = pMeasureDC->SaveDC();
        CFont* pOldFont = pMeasureDC->SelectObject(&m_Font);
        m_iLineHeight = pMeasureDC->GetTextExtent("X", 1).cy + 4;
        if (pOldFont)
            pMeasureDC->SelectObject(pOldFont);
        pMeasureDC->RestoreDC(saved);
    }

    if (hMeasureDC)
        ::ReleaseDC(hMeasureOwner, hMeasureDC);
    if (hResolutionDC)
        ::ReleaseDC(hResolutionOwner, hResolutionDC);
    return *this;
}

CBranchPane& CBranchPane::SetDefaultTextColor(COLORREF crColor) {
    m_crDefaultTextColor = crColor;
    return *this;
}

void CBranchPane::InvalidateIf(BOOL bInvalidate) {
    // Callers ask for a repaint only once the window exists; a view without
    // one has nothing to repaint.
    if (bInvalidate && m_hWnd)
        InvalidateRect(nullptr, TRUE);
}

void CBranchPane::InvalidateNodeRows(CTreeNode* pFrom, CTreeNode* pTo) {
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // The rows as the last paint laid them out; a node it did not lay out
    // repaints everything.
    CRect from, to;
    if (!m_layout.RectOfLastPaint(pFrom, from) || (pTo && !m_layout.RectOfLastPaint(pTo, to))) {
        InvalidateRect(nullptr, TRUE);
        return;
    }
    CRect rows(client.left, from.top, client.right, pTo ? to.bottom : client.bottom);
    InvalidateRect(&rows, TRUE);
}

CTreeNode* CBranchPane::CreateNode(const CString& csLabel, COLORREF crColor, BOOL bUseDefaultTextColor) {
    // The layout's walk reads each node and, unless it counts the lines from
    // the label's length or from its noted words, the label right after it:
    // a node whose label the walk reads lies beside that label on the heap,
    // any other among other nodes in slabs, where the walk reads them in runs.
    const std::string_view text = csLabel.view();
    const bool noted = m_layout.NotesLabel(text);
    const bool amongNodes = noted || CBranchLayout::NotesWordsOf(text);
    CTreeNode* pNode = amongNodes ? new (CTreeNode::kAmongNodes) CTreeNode : new CTreeNode;
    // The node is in no view yet: its fields tell nobody.
    pNode->csLabel = csLabel;
    pNode->m_bNotedLabel = noted;
    if (!bUseDefaultTextColor) {
        pNode->crText = crColor;
        pNode->bUseDefaultTextColor = FALSE;
    }
    return pNode;
}

CTreeNode* CBranchPane::InsertChild(CTreeNode* pParent, const CString& csLabel, COLORREF crColor, BOOL bUseDefaultTextColor, BOOL bInvalidate) {
    if (pParent == HTOPNODE)
        pParent = m_pTopNode;
    CTreeNode* pNode = CreateNode(csLabel, crColor, bUseDefaultTextColor);
    m_layout.OnInsert(pParent, nullptr, pNode);
    pNode->pParent.SetByView(pParent);
    pNode->pSibling.SetByView(pParent->pChild);
    pParent->pChild.SetByView(pNode);
    AccessInserted(pNode);
    InvalidateIf(bInvalidate);
    return pNode;
}

CTreeNode* CBranchPane::InsertSibling(CTreeNode* pNode, const CString& csLabel, COLORREF crColor, BOOL bUseDefaultTextColor, BOOL bInvalidate) {
    CTreeNode* pNew = CreateNode(csLabel, crColor, bUseDefaultTextColor);
    m_layout.OnInsert(pNode->pParent, pNode, pNew);
    pNew->pParent.SetByView(pNode->pParent);
    pNew->pSibling.SetByView(pNode->pSibling);
    pNode->pSibling.SetByView(pNew);
    AccessInserted(pNew);
    InvalidateIf(bInvalidate);
    return pNew;
}

void CBranchPane::DeleteNode(CTreeNode* pNode, BOOL bInvalidate) {
    if (pNode == HTOPNODE)
        pNode = m_pTopNode;
    // A node command chosen afterwards, perhaps from a menu opened before
    // this deletion, must not reach a node of the subtree that goes.
    for (CTreeNode* pHeld = m_pSelected; pHeld; pHeld = pHeld->pParent) {
        if (pHeld == pNode) {
            m_pSelected = nullptr;
            break;
        }
    }
    AccessBeforeDelete(pNode);
    FocusAwayFrom(pNode);
    if (pNode == m_pTopNode)
        m_layout.OnDeleteAll();
    else
        m_layout.OnDelete(pNode);
    if (pNode->pChild) {
        DeleteList(pNode->pChild);
        pNode->pChild.SetByView(nullptr);
    }
    if (pNode != m_pTopNode) {
        CTreeNode* pParent = pNode->pParent;
        if (pParent->pChild == pNode) {
            pParent->pChild.SetByView(pNode->pSibling);
        } else {
            CTreeNode* pPrevious = pParent->pChild;
            while (pPrevious->pSibling != pNode)
                pPrevious = pPrevious->pSibling;
            pPrevious->pSibling.SetByView(pNode->pSibling);
        }
        delete pNode;
    }
    AccessDeleted();
    InvalidateIf(bInvalidate);
}

// Reverses a sibling list in place and returns its former last node.
CTreeNode* CBranchPane::ReverseSiblings(CTreeNode* pFirst) {
    CTreeNode* pReversed = nullptr;
    while (pFirst) {
        CTreeNode* pNext = pFirst->pSibling;
        pFirst->pSibling.SetByView(pReversed);
        pReversed = pFirst;
        pFirst = pNext;
    }
    return pReversed;
}

void CBranchPane::DeleteNodeRecursive(CTreeNode* pNode) {
    // The caller unlinks what is left; the layout can no longer tell what is
    // where and lays everything out again.
    m_layout.OnLinksChanged();
    DeleteList(pNode);
}

void CBranchPane::DeleteList(CTreeNode* pNode) {
    // Deletes the list from pNode on and every descendant, each node after
    // its own subtree and a list from its last node backwards. The nodes are
    // discarded, so their links serve as the walk's memory: each list is
    // reversed before it is taken apart and each parent is found again
    // through pParent. The stack does not grow with the size of the tree.
    CTreeNode* const pListParent = pNode->pParent;
    CTreeNode* pCurrent = ReverseSiblings(pNode);
    for (;;) {
        while (pCurrent->pChild) {
            CTreeNode* pLastChild = ReverseSiblings(pCurrent->pChild);
            pCurrent->pChild.SetByView(nullptr);
            pCurrent = pLastChild;
        }
        CTreeNode* pEarlier = pCurrent->pSibling;
        CTreeNode* pParent = pCurrent->pParent;
        delete pCurrent;
        if (pEarlier)
            pCurrent = pEarlier;
        else if (pParent == pListParent)
            return;
        else
            pCurrent = pParent;  // its children are gone; it is next
    }
}

void CBranchPane::ToggleNode(CTreeNode* pNode, BOOL bInvalidate) {
    AccessBeforeToggle(pNode);
    // What changes lies from the node's own row down: the rows of its
    // children, and below them everything moves.
    if (bInvalidate)
        InvalidateNodeRows(pNode, nullptr);
    m_layout.OnToggle(pNode);
    pNode->bOpen.SetByView(!pNode->bOpen);
    FocusOutOfClosed(pNode);
    AccessToggled(pNode);
}

void CBranchPane::SetNodeColor(CTreeNode* pNode, COLORREF crColor, BOOL bInvalidate) {
    pNode->bUseDefaultTextColor = FALSE;
    pNode->crText = crColor;
    AccessColorChanged(pNode);
    InvalidateIf(bInvalidate);
}

void CBranchPane::SetBackgroundBitmap(BOOL bInvalidate) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST, "Bitmap Files (*.bmp)|*.bmp||", this);
    if (dialog.DoModal() != IDOK)
        return;
    // The old picture goes first: a file that does not load leaves the view
    // without a background.
    if (m_bmpBackground.m_hObject)
        m_bmpBackground.DeleteObject();
    if (HANDLE bitmap = ::LoadImageA(nullptr, dialog.GetPathName(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE))
        m_bmpBackground.Attach(bitmap);
    InvalidateIf(bInvalidate);
}

CTreeNode* CBranchPane::FindNodeByPoint(const CPoint& point, CTreeNode* pNode) {
    CTreeNode* pHit = nullptr;
    // From the first top-level node, with nothing changed since the last
    // paint, the layout finds the node by descending the heights.
    if (pNode == m_pTopNode->pChild && m_layout.HitTest(point, pHit))
        return pHit;
    // Without a kept layout the rectangles hold what the full pass stored.
    const bool stored = !m_layout.Valid();
    WalkShownNodes(pNode, [&](CTreeNode* pVisited, int) {
        const LONG* r = pVisited->rNode.StoredValues();
        if (stored ? CRect(r[0], r[1], r[2], r[3]).PtInRect(point) : pVisited->rNode.PtInRect(point)) {
            pHit = pVisited;
            return false;
        }
        return true;
    });
    return pHit;
}
