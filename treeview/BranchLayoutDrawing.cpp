// What a paint draws from the kept layout: the lines and connectors of the
// nodes that meet the view, through the drawing the full passes use too.

#include "treeview/BranchLayout.h"

#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"
#include "treeview/NodeDrawing.h"

#include <algorithm>
#include <climits>

using layoutmath::AddHeights;
using layoutmath::kRunningLimit;
using layoutmath::Saturate;

void CBranchLayout::DrawLabels(CDC* pDC, COLORREF crDefault) {
    std::vector<Visit> path;
    if (!Descend(-m_params.y0, path))
        return;
    m_pWrapper->SetDC(pDC);
    do {
        const Visit& v = path.back();
        const long long top = std::min(m_params.y0 + v.docTop, kRunningLimit);
        if (top >= m_params.bottom)
            break;
        const CTreeNode* node = v.node;
        int length = node->csLabel.GetLength();
        if (length == 0 || node->m_bNoRoom)
            continue;
        // A label that starts far above the view is broken from the last
        // marked line above it: a line's breaks depend on the text from its
        // start on.
        const char* text = node->csLabel.GetString();
        long long lineTop = top;
        const long long lineHeight = m_params.lineHeight;
        if (lineHeight > 0 && top + lineHeight <= 0 && !m_lineMarks.empty()) {
            const auto found = m_lineMarks.find(node);
            if (found != m_lineMarks.end()) {
                const long long above = -top / lineHeight;  // lines that end at or above the view's top
                const std::size_t marks = std::min<std::size_t>(std::size_t(above / kLinesPerMark), found->second.size());
                if (marks > 0) {
                    const int start = found->second[marks - 1];
                    text += start;
                    length -= start;
                    lineTop = top + (long long)marks * kLinesPerMark * lineHeight;
                }
            }
        }
        const nodedrawing::LabelPlace place{m_params.left + (long long)m_params.indent * v.depth, m_params.right, lineTop, lineHeight,
                                            m_params.bottom};
        nodedrawing::DrawLabelLines(pDC, *m_pWrapper, text, length, node->bUseDefaultTextColor ? crDefault : node->crText, place, false);
    } while (Next(path, nullptr));
}

void CBranchLayout::DrawConnectorOf(CDC* pDC, const Visit& v, const Visit* pParent, COLORREF crLine) const {
    const CRect node = RectAt(v.node, v.depth, v.docTop);
    CRect parent;
    if (pParent)
        parent = RectAt(pParent->node, pParent->depth, pParent->docTop);
    nodedrawing::DrawConnector(pDC, node, pParent ? &parent : nullptr, v.node->pChild != nullptr, m_params.indent, m_params.lineHeight, crLine);
}

void CBranchLayout::DrawConnectors(CDC* pDC, COLORREF crLine) {
    std::vector<Visit> path, left;
    auto parentOf = [&](std::size_t index) -> const Visit* { return index > 0 ? &path[index - 1] : nullptr; };

    // Where a node has no room its rectangle is all zero and its height 0, and
    // the segments of its children without a label reach up from their own
    // rows to the top of the view; and a document past the int range
    // saturates. Then every node is drawn, as the full pass does, but for
    // nodes so deep that their segments and markers start right of the view:
    // the children of a node at that depth are passed over with all below.
    const long long deepestLeft = m_params.left + (long long)m_params.indent * m_iMaxDepth;
    const bool everything = m_params.right - deepestLeft <= 0 || m_params.lineHeight < 1 || m_params.indent < 1 ||
                            m_params.y0 + SubtreeHeight(m_pTop) > INT_MAX / 2;
    const long long halfLine = m_params.lineHeight / 2;
    if (everything) {
        if (!m_pTop->pChild)
            return;
        path.push_back({m_pTop->pChild, 1, 0});
    } else if (!Descend(-m_params.y0 - 2 - halfLine, path)) {
        return;
    }

    for (;;) {
        const Visit& v = path.back();
        if (!everything) {
            // Everything of this node lies below the view but its vertical
            // segment; so it is for all that follows, but for the segments
            // that reach down to the last children of the nodes above.
            const long long top = std::min(m_params.y0 + v.docTop, kRunningLimit);
            const long long joint = (long long)Saturate(top) + halfLine;
            if (joint - 2 >= m_params.bottom)
                break;
        }
        left.clear();
        const bool childrenShow = m_params.indent < 1 || m_params.left + (long long)m_params.indent * v.depth - 6 < m_params.viewRight;
        const bool more = Next(path, &left, childrenShow);
        // The nodes left were on the path, deepest first: each one's parent
        // is the next one left, or the node still on the path below the
        // sibling that the step moved to.
        for (std::size_t k = 0; k < left.size(); ++k) {
            const Visit* parent = nullptr;
            if (k + 1 < left.size())
                parent = &left[k + 1];
            else if (more && path.size() >= 2)
                parent = &path[path.size() - 2];
            DrawConnectorOf(pDC, left[k], parent, crLine);
        }
        if (!more)
            return;
    }

    // The view ends inside the subtree of every node on the path: each one is
    // finished with the segment of its last child, which covers those of the
    // children before it, and then with its own segments and marker.
    while (!path.empty()) {
        const std::size_t index = path.size() - 1;
        const Visit v = path[index];
        const Visit* parent = parentOf(index);
        DrawConnectorOf(pDC, v, parent, crLine);
        const CTreeNode* owner = parent ? parent->node : m_pTop;
        if (parent && v.node->pSibling) {
            const CChildList* list = owner->m_pLayoutChildren;
            if (list && list->size > 0 && list->Entries()[list->size - 1].node) {
                const long long base = AddHeights(parent->docTop, OwnHeight(parent->node));
                const Visit last{list->Entries()[list->size - 1].node, v.depth, AddHeights(base, list->Entries()[list->size - 1].top)};
                DrawConnectorOf(pDC, last, parent, crLine);
            }
        }
        path.pop_back();
    }
}
