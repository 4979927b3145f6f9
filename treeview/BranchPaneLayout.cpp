// The layout pass of CBranchPane: rectangles, word wrap and label text.

#include "treeview/BranchPane.h"
#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"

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

        const COLORREF colour = pVisited->bUseDefaultTextColor ? m_crDefaultTextColor : pVisited->crText;
        // The colour is set only when a line of this node is drawn; the
        // surface's colour is back to what it was before the next node.
        bool colourSet = false;
        COLORREF keptColour = 0;

        const int length = pVisited->csLabel.GetLength();
        if (length > 0) {
            const char* text = pVisited->csLabel.GetString();
            wrapper.SetText(text, length);
            const int available = Saturate(right - left);
            int start = 0;
            long long lineTop = top;
            while (start < length) {
                const int count = wrapper.LineLength(start, available);
                const long long lineBottom = lineTop + lineHeight;
                if (lineBottom > 0 && lineTop < rBounds.bottom) {
                    if (!colourSet) {
                        keptColour = pDC->SetTextColor(colour);
                        colourSet = true;
                    }
                    CRect line = WideRect{left, lineTop, right, lineBottom}.Saturated();
                    pDC->DrawText(text + start, count, &line, DT_SINGLELINE | DT_VCENTER);
                }
                start += count;
                lineTop = lineBottom;
            }
            // The lines share left and right and follow one another, so their
            // union with the first line is one union with the block they fill.
            node = node.Union(WideRect{left, top, right, lineTop});
        }
        if (colourSet)
            pDC->SetTextColor(keptColour);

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
