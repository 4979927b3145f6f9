// The kept layout takes the reports of what changed: the view's operations
// and the writes of callers to a node's label, open flag and links. The
// places of the last layout stay readable until the next one follows them.

#include "treeview/BranchLayout.h"

#include "treeview/LayoutMath.h"

#include <vector>

using layoutmath::AddHeights;

namespace {

// Beyond this many changes between two paints, laying everything out again
// costs no more than following each of them.
constexpr std::size_t kMaxPending = 4096;

}  // namespace

void CBranchLayout::Forget() {
    m_bValid = false;
    m_bFull = true;
    for (CTreeNode* node : m_pending)
        node->m_bChanged = node->m_bLabelChanged = false;
    m_pending.clear();
}

void CBranchLayout::NoteChanged(CTreeNode* pNode) {
    if (m_bFull || pNode->m_bChanged)
        return;
    if (m_pending.size() >= kMaxPending) {
        for (CTreeNode* node : m_pending)
            node->m_bChanged = node->m_bLabelChanged = false;
        m_pending.clear();
        m_bFull = true;
        return;
    }
    pNode->m_bChanged = true;
    m_pending.insert(pNode);
}

void CBranchLayout::OnInsert(CTreeNode* pParent, CTreeNode* pAfter, CTreeNode* pNew) {
    // The new node takes no room in the last paint's layout: it goes in at
    // the place where the node after it starts.
    if (CChildList* list = pParent->m_pLayoutChildren) {
        int at = 0;
        if (pAfter) {
            const int i = IndexInChildList(list, pAfter, pAfter->m_iListHint);
            at = i + 1;
        }
        const long long top = at < list->size ? list->Entries()[at].top : list->total;
        const long long before = at < list->size ? list->Entries()[at].before : list->totalShown;
        pParent->m_pLayoutChildren = InsertChildEntry(list, at, CChildEntry{pNew, top, before});
        pNew->m_iListHint = at;
    }
    NoteWords(pNew);
    NoteChanged(pNew);
}

void CBranchLayout::OnDelete(CTreeNode* pNode) {
    // Its entry keeps its height until the next paint, so that the places of
    // its siblings stay those of the last paint.
    CTreeNode* parent = pNode->pParent;
    if (CChildList* list = parent->m_pLayoutChildren) {
        const int i = IndexInChildList(list, pNode, pNode->m_iListHint);
        if (i >= 0)
            list->Entries()[i].node = nullptr;
    }
    if (!m_pending.empty() || !m_labelWords.Empty()) {
        // Every node of the subtree, shown or not, is forgotten.
        std::vector<CTreeNode*> stack{pNode};
        while (!stack.empty()) {
            CTreeNode* n = stack.back();
            stack.pop_back();
            if (n->m_bChanged) {
                m_pending.erase(n);
                n->m_bChanged = false;
            }
            if (n->m_bNotedLabel)
                m_labelWords.Forget(n);
            for (CTreeNode* c = n->pChild; c; c = c->pSibling)
                stack.push_back(c);
        }
    }
    NoteChanged(parent);
}

void CBranchLayout::OnDeleteAll() {
    // Every node but the top is gone: nothing of the old layout is read again.
    Forget();
    m_labelWords.Clear();
    if (m_pTop->m_pLayoutChildren) {
        FreeChildList(m_pTop->m_pLayoutChildren);
        m_pTop->m_pLayoutChildren = nullptr;
    }
}

void CBranchLayout::OnToggle(CTreeNode* pNode) {
    // A node that closes hides its subtree from the next paint on: the
    // rectangles of the last paint are kept in the nodes now, while the
    // layout they come from is still there.
    if (pNode->bOpen && pNode->m_bLaidOutOpen && Shown(pNode, nullptr))
        KeepLastPaintsRectsBelow(pNode);
    NoteChanged(pNode);
}

void CBranchLayout::OnRelabel(CTreeNode* pNode) {
    pNode->m_bLabelChanged = true;
    ForgetWrap(pNode);
    NoteLabel(pNode);
    NoteChanged(pNode);
    // NoteChanged may have given up on following changes; the label still has to
    // be measured again.
    pNode->m_bLabelChanged = true;
}

void CBranchLayout::OnLinksChanged() {
    // Read from the children's lists, which still hold the last layout; the
    // first write after a layout pays for every shown node, later ones for
    // nothing.
    if (m_bValid)
        KeepLastPaintsRectsBelow(m_pTop);
    Forget();
    m_bForgetWraps = true;
}

void CBranchLayout::KeepLastPaintsRectsBelow(CTreeNode* pNode) {
    int depth = 0;
    Shown(pNode, &depth);
    struct Item {
        const CTreeNode* parent;
        int depth;
        long long base;
    };
    std::vector<Item> stack{{pNode, depth + 1, AddHeights(DocTop(pNode), OwnHeight(pNode))}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const CChildList* list = item.parent->m_pLayoutChildren;
        if (!list)
            continue;
        for (int i = 0; i < list->size; ++i) {
            CTreeNode* child = list->Entries()[i].node;
            if (!child || !child->m_bLaidOut)
                continue;
            const long long docTop = AddHeights(item.base, list->Entries()[i].top);
            CNodeRect& r = child->rNode;
            if (r.m_uStamp != m_uPaintStamp)
                r.Store(RectAt(child, item.depth, docTop), m_uPaintStamp);
            if (child->m_bLaidOutOpen)
                stack.push_back({child, item.depth + 1, AddHeights(docTop, OwnHeight(child))});
        }
    }
}
