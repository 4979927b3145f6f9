// The layout pass of CBranchPane: rectangles, word wrap and label text.

#include "treeview/BranchPane.h"
#include "treeview/LineWrapper.h"

#include <algorithm>
#include <limits>

namespace {

// Positions are summed in 64 bits: a huge label in a narrow view, one line
// per character, runs past the int range. What is stored or returned is
// saturated to the int range; the running sum is held well inside 64 bits.
constexpr long long kRunningLimit = 1LL << 61;

int Saturate(long long value) {
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A rectangle in 64 bits, with the platform's union rule: an empty
// rectangle is ignored, and the union of two empty ones is all zero.
struct WideRect {
    long long left, top, right, bottom;

    bool Empty() const { return right <= left || bottom <= top; }
    WideRect Union(const WideRect& other) const {
        if (Empty() && other.Empty())
            return WideRect{0, 0, 0, 0};
        if (Empty())
            return other;
        if (other.Empty())
            return *this;
        return WideRect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right), std::max(bottom, other.bottom)};
    }
    CRect Saturated() const { return CRect(Saturate(left), Saturate(top), Saturate(right), Saturate(bottom)); }
};

}  // namespace

int CBranchPane::DrawNodesRecursive(CDC* pDC, CTreeNode* pNode, int x, int y, CRect rBounds) {
    // The nodes are visited in display order: a node, its children when it
    // is open, then its next sibling. Each starts right below everything
    // visited before it, so a running y replaces the nested calls, and the
    // stack stays flat for any length of sibling list and any depth.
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
        ::CopyRect(&pVisited->rNode, &stored);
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
