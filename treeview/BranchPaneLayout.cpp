// The layout pass of CBranchPane: rectangles, word wrap and label text.

#include "treeview/BranchPane.h"
#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"
#include "treeview/NodeDrawing.h"

#include <algorithm>
#include <limits>

using layoutmath::kRunningLimit;
using layoutmath::Saturate;
using layoutmath::WideRect;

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
        pVisited->rNode.Store(stored, m_layout.PaintStamp());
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
