// Reading the kept layout: where each shown node is, by document row, by
// position in display order and among its siblings, for the rectangles
// callers read, the keys, the hit test and screen readers. Each answer costs
// the depth of the tree at most, a search in one children's list per level.

#include "treeview/BranchLayout.h"

#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"

#include <algorithm>
#include <climits>

using layoutmath::AddHeights;
using layoutmath::kRunningLimit;
using layoutmath::Saturate;
using layoutmath::WideRect;

CBranchLayout::~CBranchLayout() { delete m_pWrapper; }

void CBranchLayout::SetTop(CTopNode* pTop) {
    m_pTop = pTop;
    pTop->pLayout = this;
}

bool CBranchLayout::Shown(const CTreeNode* pNode, int* pDepth) const {
    if (!m_bValid || !pNode->m_bLaidOut)
        return false;
    int depth = 1;
    for (const CTreeNode* p = pNode->pParent; p != m_pTop; p = p->pParent) {
        if (!p || !p->m_bLaidOut || !p->m_bLaidOutOpen)
            return false;
        ++depth;
    }
    if (pDepth)
        *pDepth = depth;
    return true;
}

long long CBranchLayout::DocTop(const CTreeNode* pNode) const {
    long long position = 0;
    for (const CTreeNode* c = pNode; c != m_pTop; c = c->pParent) {
        const CTreeNode* parent = c->pParent;
        const CChildList* list = parent->m_pLayoutChildren;
        const int i = list ? IndexInChildList(list, c, c->m_iListHint) : -1;
        if (i >= 0)
            position = AddHeights(position, list->Entries()[i].top);
        if (parent != m_pTop)
            position = AddHeights(position, OwnHeight(parent));
    }
    return position;
}

CRect CBranchLayout::RectAt(const CTreeNode* pNode, int depth, long long docTop) const {
    if (pNode->m_bNoRoom)
        return CRect(0, 0, 0, 0);
    const long long left = m_params.left + (long long)m_params.indent * depth;
    const long long top = std::min(m_params.y0 + docTop, kRunningLimit);
    return WideRect{left, top, m_params.right, top + OwnHeight(pNode)}.Saturated();
}

bool CBranchLayout::RectOfLastPaint(const CTreeNode* pNode, CRect& rect) const {
    int depth = 0;
    if (!Shown(pNode, &depth))
        return false;
    rect = RectAt(pNode, depth, DocTop(pNode));
    return true;
}

void CBranchLayout::OnRectLent(const CNodeRect* pRect) {
    // Beyond a few, keeping what each had costs more than reading them all.
    if (m_lent.size() >= 64) {
        m_bRectAssigned = true;
        return;
    }
    const LONG* v = pRect->StoredValues();
    m_lent.push_back({pRect, CRect(v[0], v[1], v[2], v[3])});
}

bool CBranchLayout::RectsAsPainted() const {
    if (m_bRectAssigned)
        return false;
    for (const LentRect& lent : m_lent) {
        const LONG* v = lent.rect->StoredValues();
        if (!(CRect(v[0], v[1], v[2], v[3]) == lent.values))
            return false;
    }
    return true;
}

int CBranchLayout::DocHeight() const {
    const long long total = SubtreeHeight(m_pTop);
    return Saturate(std::min(m_params.y0 + total, kRunningLimit) - m_params.y0);
}

bool CBranchLayout::Descend(long long t, std::vector<Visit>& path) const {
    // The first node in display order whose own lines end below document
    // row t, with its ancestors.
    path.clear();
    const CTreeNode* parent = m_pTop;
    long long base = 0;
    int depth = 1;
    for (;;) {
        const CChildList* list = parent->m_pLayoutChildren;
        if (!list || list->size == 0 || !Opens(parent))
            return false;
        const long long want = t - base;
        int low = 0, high = list->size;  // first i whose end is past want
        while (low < high) {
            const int mid = (low + high) / 2;
            if (list->End(mid) > want)
                high = mid;
            else
                low = mid + 1;
        }
        if (low == list->size)
            return false;
        CTreeNode* child = list->Entries()[low].node;
        if (!child)
            return false;
        const long long top = AddHeights(base, list->Entries()[low].top);
        path.push_back({child, depth, top});
        const long long ownEnd = AddHeights(top, OwnHeight(child));
        if (ownEnd > t || !Opens(child))
            return true;
        base = ownEnd;
        parent = child;
        ++depth;
    }
}

bool CBranchLayout::Next(std::vector<Visit>& path, std::vector<Visit>* pLeft, bool enterChildren) const {
    // One step in display order, past the current node's children unless
    // enterChildren. The nodes whose subtrees end with the step are handed
    // to pLeft, deepest first.
    const Visit current = path.back();
    const long long next = AddHeights(current.docTop, SubtreeHeight(current.node));
    if (enterChildren && Opens(current.node)) {
        path.push_back({current.node->pChild, current.depth + 1, AddHeights(current.docTop, OwnHeight(current.node))});
        return true;
    }
    for (;;) {
        const Visit left = path.back();
        path.pop_back();
        if (pLeft)
            pLeft->push_back(left);
        if (left.node->pSibling) {
            path.push_back({left.node->pSibling, left.depth, next});
            return true;
        }
        if (path.empty())
            return false;
    }
}

bool CBranchLayout::DocTopOf(const CTreeNode* pNode, long long& top) const {
    if (!UpToDate() || !Shown(pNode, nullptr))
        return false;
    top = DocTop(pNode);
    return true;
}

namespace {

// The first child whose top, counted from base, lies below row t (at or
// below it with orAt); the list's size when there is none.
int FirstChildStartingBelow(const CChildList* list, long long base, long long t, bool orAt) {
    int low = 0, high = list->size;
    while (low < high) {
        const int mid = (low + high) / 2;
        const long long top = AddHeights(base, list->Entries()[mid].top);
        if (top > t || (orAt && top == t))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

}  // namespace

CTreeNode* CBranchLayout::LastStartingBy(long long t) const {
    // Tops grow in display order: at each level, the last child that starts
    // by t, and then its children when the first of them does too.
    CTreeNode* found = nullptr;
    const CTreeNode* parent = m_pTop;
    long long base = 0;
    for (;;) {
        const CChildList* list = Opens(parent) ? parent->m_pLayoutChildren : nullptr;
        if (!list || list->size == 0 || base > t)
            return found;
        const int low = FirstChildStartingBelow(list, base, t, false);
        if (low == 0)
            return found;
        CTreeNode* child = list->Entries()[low - 1].node;
        if (!child)
            return found;
        found = child;
        base = AddHeights(AddHeights(base, list->Entries()[low - 1].top), OwnHeight(child));
        parent = child;
    }
}

CTreeNode* CBranchLayout::FirstStartingFrom(long long t) const {
    // At each level, the last child that starts above t: the answer lies in
    // its subtree, or is the child after it, or one after its parent.
    CTreeNode* following = nullptr;
    const CTreeNode* parent = m_pTop;
    long long base = 0;
    for (;;) {
        const CChildList* list = Opens(parent) ? parent->m_pLayoutChildren : nullptr;
        if (!list || list->size == 0)
            return following;
        const int low = FirstChildStartingBelow(list, base, t, true);
        if (low == 0)
            return list->Entries()[0].node;
        if (low < list->size)
            following = list->Entries()[low].node;
        CTreeNode* child = list->Entries()[low - 1].node;
        if (!child)
            return following;
        base = AddHeights(AddHeights(base, list->Entries()[low - 1].top), OwnHeight(child));
        parent = child;
    }
}

CTreeNode* CBranchLayout::LastShownIn(const CTreeNode* pNode) const {
    for (;;) {
        const CChildList* list = Opens(pNode) ? pNode->m_pLayoutChildren : nullptr;
        if (!list || list->size == 0 || !list->Entries()[list->size - 1].node)
            return const_cast<CTreeNode*>(pNode);
        pNode = list->Entries()[list->size - 1].node;
    }
}

CTreeNode* CBranchLayout::LastShown() const {
    CTreeNode* last = LastShownIn(m_pTop);
    return last == m_pTop ? nullptr : last;
}

CTreeNode* CBranchLayout::PreviousShown(const CTreeNode* pNode) const {
    CTreeNode* parent = pNode->pParent;
    const CChildList* list = parent ? parent->m_pLayoutChildren : nullptr;
    const int i = list ? IndexInChildList(list, pNode, pNode->m_iListHint) : -1;
    if (i < 0)
        return nullptr;
    if (i == 0)
        return parent == m_pTop ? nullptr : parent;
    return LastShownIn(list->Entries()[i - 1].node);
}

CTreeNode* CBranchLayout::ShownAt(long long index) const {
    // At each level, the child whose subtree holds the position: the child
    // itself comes first in it, then its shown descendants.
    const CTreeNode* parent = m_pTop;
    for (;;) {
        const CChildList* list = Opens(parent) ? parent->m_pLayoutChildren : nullptr;
        if (!list || index < 0 || index >= list->totalShown)
            return nullptr;
        int low = 0, high = list->size - 1;  // last i that starts at or before index
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (list->Entries()[mid].before <= index)
                low = mid;
            else
                high = mid - 1;
        }
        CTreeNode* child = list->Entries()[low].node;
        index -= list->Entries()[low].before;
        if (!child || index == 0)
            return child;
        index -= 1;
        parent = child;
    }
}

bool CBranchLayout::PlaceOf(const CTreeNode* pNode, ShownPlace& place) const {
    int depth = 0;
    if (!UpToDate() || !Shown(pNode, &depth))
        return false;
    place = ShownPlace{0, depth, 0, 0};
    for (const CTreeNode* c = pNode; c != m_pTop; c = c->pParent) {
        const CTreeNode* parent = c->pParent;
        const CChildList* list = parent->m_pLayoutChildren;
        const int i = list ? IndexInChildList(list, c, c->m_iListHint) : -1;
        if (i < 0)
            return false;
        if (c == pNode) {
            place.position = i + 1;
            place.siblings = list->size;
        }
        place.index += list->Entries()[i].before + (parent != m_pTop ? 1 : 0);
    }
    return true;
}

bool CBranchLayout::AnswersHitTests() const { return m_bValid && !m_bFull && m_pending.empty() && RectsAsPainted(); }

bool CBranchLayout::HitTest(const CPoint& point, CTreeNode*& pHit) const {
    if (!AnswersHitTests())
        return false;
    if (m_params.y0 + SubtreeHeight(m_pTop) > INT_MAX / 2)
        return false;
    pHit = nullptr;
    std::vector<Visit> path;
    const long long y = (long long)point.y - m_params.y0;
    if (!Descend(y, path))
        return true;
    const Visit& v = path.back();
    if (v.docTop > y)
        return true;
    if (RectAt(v.node, v.depth, v.docTop).PtInRect(point))
        pHit = v.node;
    return true;
}
