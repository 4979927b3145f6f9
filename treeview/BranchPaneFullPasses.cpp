// The full passes of CBranchPane, which lay out and draw every shown node:
// DrawNodesRecursive (rectangles, word wrap, label text) and
// DrawLinesRecursive (connectors, from the rectangles it left). The program
// paints through the kept layout instead (BranchLayout*.cpp); these remain
// for callers and as the tests' reference, and draw each node through the
// same code (NodeDrawing.cpp).

#include "treeview/BranchPane.h"
#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"
#include "treeview/NodeDrawing.h"

#include <algorithm>
#include <limits>

using layoutmath::kRunningLimit;
using layoutmath::Saturate;
using layoutmath::WideRect;

namespace {

void Prefetch(const CTreeNode* pNode) {
    if (pNode)
        __builtin_prefetch(&pNode->pChild);
}

}  // namespace

int CBranchPane::DrawNodesRecursive(CDC* pDC, CTreeNode* pNode, int x, int y, CRect rBounds) {
    // The nodes are visited in display order: a node, its children when it
    // is open, then its next sibling. Each starts right below everything
    // visited before it, so a running y replaces the nested calls, and the
    // stack stays flat for any length of sibling list and any depth.
    // Whatever the view kept of its last paint no longer matches what the
    // nodes hold after this pass.
    m_layout.Forget();
    CLineWrapper wrapper(pDC);
    const long long right = static_cast<long long>(rBounds.right) - m_iPadding;
    const long long lineHeight = m_iLineHeight;
    long long top = y;

    WalkShownNodes(pNode, [&](CTreeNode* pVisited, int depth) {
        const long long left = x + static_cast<long long>(depth) * m_iIndent;
        WideRect node{left, top, right, top + lineHeight};

        const int length = pVisited->csLabel.GetLength();
        if (length > 0) {
            const COLORREF colour = pVisited->bUseDefaultTextColor ? m_crDefaultTextColor : pVisited->crText;
            const nodedrawing::LabelPlace place{left, right, top, lineHeight, rBounds.bottom};
            const long long lines = nodedrawing::DrawLabelLines(pDC, wrapper, pVisited->csLabel.GetString(), length, colour, place, true);
            // The lines share left and right and follow one another, so their
            // union with the first line is one union with the block they fill.
            node = node.Union(WideRect{left, top, right, top + lines * lineHeight});
        }

        const CRect stored = node.Saturated();
        pVisited->rNode.Store(stored, CNodeRect::kStanding);
        top = std::clamp(top + (node.bottom - node.top), -kRunningLimit, kRunningLimit);
        return true;
    });
    return Saturate(top - y);
}

int CBranchPane::HowMuchTextFits(CDC* pDC, int iAvailable, CString csText) {
    CLineWrapper wrapper(pDC);
    wrapper.SetText(csText.GetString(), csText.GetLength());
    return wrapper.LineLength(0, iAvailable) - 1;
}

void CBranchPane::DrawLinesRecursive(CDC* pDC, CTreeNode* pNode) {
    // Each node is drawn after the whole chain of its children and before
    // its next sibling, so that its marker covers the top of its children's
    // vertical segments. The walk climbs back through the parent links; the
    // stack does not grow with the depth of the tree or the length of a
    // sibling list.
    CTreeNode* const pTop = m_pTopNode;

    WalkShownNodes(
        pNode,
        [](CTreeNode* pVisited, int) {
            // The next node is one of these two; asking for their links and
            // rectangles now hides part of the memory latency of a long walk.
            Prefetch(pVisited->pChild);
            Prefetch(pVisited->pSibling);
            return true;
        },
        [&](CTreeNode* pVisited, int) {
            const CRect r = pVisited->rNode;
            CRect parent;
            if (pVisited->pParent != pTop)
                parent = pVisited->pParent->rNode;
            nodedrawing::DrawConnector(pDC, r, pVisited->pParent != pTop ? &parent : nullptr, pVisited->pChild != nullptr, m_iIndent, m_iLineHeight,
                                       m_crConnectingLines);
        });
}
