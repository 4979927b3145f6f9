#include "treeview/BranchLayout.h"

#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"
#include "treeview/NodeDrawing.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

using layoutmath::AddHeights;
using layoutmath::kRunningLimit;
using layoutmath::Saturate;
using layoutmath::WideRect;

namespace {

constexpr std::uint32_t kPaintedIn = 1;    // laid out by a paint
constexpr std::uint32_t kPaintedOpen = 2;  // open when a paint last laid its subtree out
constexpr std::uint32_t kPending = 4;      // changed since the last paint
constexpr std::uint32_t kQueued = 8;       // waiting in this paint's update
constexpr std::uint32_t kZero = 16;        // no room: the rectangle is all zero and the height 0
constexpr std::uint32_t kOwnDirty = 32;    // the label changed
constexpr std::uint32_t kFlagMask = 0xFF;
constexpr int kEpochShift = 8;
constexpr std::uint32_t kEpochMask = 0xFF;
constexpr int kSpanShift = 16;
constexpr long long kMaxSpan = 0xFFFF;

// Beyond this many changes between two paints, laying everything out again
// costs no more than following each of them.
constexpr std::size_t kMaxPending = 4096;


CChildList* AllocList(int capacity) {
    void* memory = ::operator new(sizeof(CChildList) + sizeof(CChildEntry) * std::size_t(std::max(capacity, 1)));
    CChildList* list = static_cast<CChildList*>(memory);
    list->total = 0;
    list->totalShown = 0;
    list->size = 0;
    list->capacity = std::max(capacity, 1);
    return list;
}

// Makes room for one entry at index `at`, moving the later ones up.
CChildList* InsertEntry(CChildList* list, int at, CChildEntry entry) {
    if (list->size == list->capacity) {
        CChildList* grown = AllocList(list->capacity * 2);
        grown->total = list->total;
        grown->totalShown = list->totalShown;
        grown->size = list->size;
        std::memcpy(grown->Entries(), list->Entries(), sizeof(CChildEntry) * std::size_t(list->size));
        FreeChildList(list);
        list = grown;
    }
    CChildEntry* e = list->Entries();
    std::memmove(e + at + 1, e + at, sizeof(CChildEntry) * std::size_t(list->size - at));
    e[at] = entry;
    ++list->size;
    return list;
}

// Index of the node in the list, or -1. Looks where the node was last put,
// then from both ends at once, so that appending and deleting near either
// end stay cheap in a long list.
int IndexOf(const CChildList* list, const CTreeNode* node, int hint) {
    const CChildEntry* e = list->Entries();
    if (hint >= 0 && hint < list->size && e[hint].node == node)
        return hint;
    for (int low = 0, high = list->size - 1; low <= high; ++low, --high) {
        if (e[low].node == node)
            return low;
        if (e[high].node == node)
            return high;
    }
    return -1;
}

}  // namespace

CBranchLayout::~CBranchLayout() { delete m_pWrapper; }

void CBranchLayout::SetTop(CTreeNode* pTop) {
    m_pTop = pTop;
    pTop->m_pViewLayout = this;
}

// ---- The last paint's layout, as callers read it ------------------------

bool CBranchLayout::Opens(const CTreeNode* pNode) const { return (pNode == m_pTop || pNode->bOpen) && pNode->pChild; }

long long CBranchLayout::SubtreeShown(const CTreeNode* pNode) const {
    long long shown = pNode == m_pTop ? 0 : 1;
    if ((pNode == m_pTop || (pNode->m_uLayoutBits & kPaintedOpen)) && pNode->pChild && pNode->m_pLayoutChildren)
        shown += pNode->m_pLayoutChildren->totalShown;
    return shown;
}

long long CBranchLayout::SubtreeHeight(const CTreeNode* pNode) const {
    long long height = pNode == m_pTop ? 0 : OwnHeight(pNode);
    if ((pNode == m_pTop || (pNode->m_uLayoutBits & kPaintedOpen)) && pNode->pChild && pNode->m_pLayoutChildren)
        height = AddHeights(height, pNode->m_pLayoutChildren->total);
    return height;
}

bool CBranchLayout::Shown(const CTreeNode* pNode, int* pDepth) const {
    if (!m_bValid || !(pNode->m_uLayoutBits & kPaintedIn))
        return false;
    int depth = 1;
    for (const CTreeNode* p = pNode->pParent; p != m_pTop; p = p->pParent) {
        if (!p || (p->m_uLayoutBits & (kPaintedIn | kPaintedOpen)) != (kPaintedIn | kPaintedOpen))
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
        const int i = list ? IndexOf(list, c, c->m_iListHint) : -1;
        if (i >= 0)
            position = AddHeights(position, list->Entries()[i].top);
        if (parent != m_pTop)
            position = AddHeights(position, OwnHeight(parent));
    }
    return position;
}

CRect CBranchLayout::RectAt(const CTreeNode* pNode, int depth, long long docTop) const {
    if (pNode->m_uLayoutBits & kZero)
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

// ---- Changes reported by the view's operations --------------------------

void CBranchLayout::Forget() {
    m_bValid = false;
    m_bFull = true;
    for (CTreeNode* node : m_pending)
        node->m_uLayoutBits &= ~(kPending | kOwnDirty);
    m_pending.clear();
}

void CBranchLayout::NoteChanged(CTreeNode* pNode) {
    if (m_bFull || (pNode->m_uLayoutBits & kPending))
        return;
    if (m_pending.size() >= kMaxPending) {
        for (CTreeNode* node : m_pending)
            node->m_uLayoutBits &= ~(kPending | kOwnDirty);
        m_pending.clear();
        m_bFull = true;
        return;
    }
    pNode->m_uLayoutBits |= kPending;
    m_pending.insert(pNode);
}

void CBranchLayout::OnInsert(CTreeNode* pParent, CTreeNode* pAfter, CTreeNode* pNew) {
    // The new node takes no room in the last paint's layout: it goes in at
    // the place where the node after it starts.
    if (CChildList* list = pParent->m_pLayoutChildren) {
        int at = 0;
        if (pAfter) {
            const int i = IndexOf(list, pAfter, pAfter->m_iListHint);
            at = i + 1;
        }
        const long long top = at < list->size ? list->Entries()[at].top : list->total;
        const long long before = at < list->size ? list->Entries()[at].before : list->totalShown;
        pParent->m_pLayoutChildren = InsertEntry(list, at, CChildEntry{pNew, top, before});
        pNew->m_iListHint = at;
    }
    NoteChanged(pNew);
}

void CBranchLayout::OnDelete(CTreeNode* pNode) {
    // Its entry keeps its height until the next paint, so that the places of
    // its siblings stay those of the last paint.
    CTreeNode* parent = pNode->pParent;
    if (CChildList* list = parent->m_pLayoutChildren) {
        const int i = IndexOf(list, pNode, pNode->m_iListHint);
        if (i >= 0)
            list->Entries()[i].node = nullptr;
    }
    if (!m_pending.empty()) {
        // Every node of the subtree, shown or not, is forgotten.
        std::vector<CTreeNode*> stack{pNode};
        while (!stack.empty()) {
            CTreeNode* n = stack.back();
            stack.pop_back();
            if (n->m_uLayoutBits & kPending) {
                m_pending.erase(n);
                n->m_uLayoutBits &= ~kPending;
            }
            for (CTreeNode* c = n->pChild; c; c = c->pSibling)
                stack.push_back(c);
        }
    }
    NoteChanged(parent);
}

void CBranchLayout::OnDeleteAll() {
    // Every node but the top is gone: nothing of the old layout is read again.
    Forget();
    if (m_pTop->m_pLayoutChildren) {
        FreeChildList(m_pTop->m_pLayoutChildren);
        m_pTop->m_pLayoutChildren = nullptr;
    }
}

void CBranchLayout::OnToggle(CTreeNode* pNode) {
    // A node that closes hides its subtree from the next paint on: the
    // rectangles of the last paint are kept in the nodes now, while the
    // layout they come from is still there.
    if (pNode->bOpen && (pNode->m_uLayoutBits & kPaintedOpen) && Shown(pNode, nullptr))
        KeepLastPaintsRectsBelow(pNode);
    NoteChanged(pNode);
}

void CBranchLayout::OnRelabel(CTreeNode* pNode) {
    pNode->m_uLayoutBits |= kOwnDirty;
    ForgetWrap(pNode);
    NoteChanged(pNode);
    // NoteChanged may have given up on following changes; the label still has to
    // be measured again.
    pNode->m_uLayoutBits |= kOwnDirty;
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
            if (!child || !(child->m_uLayoutBits & kPaintedIn))
                continue;
            const long long docTop = AddHeights(item.base, list->Entries()[i].top);
            CNodeRect& r = child->rNode;
            if (r.m_uStamp != m_uPaintStamp)
                r.Store(RectAt(child, item.depth, docTop), m_uPaintStamp);
            if (child->m_uLayoutBits & kPaintedOpen)
                stack.push_back({child, item.depth + 1, AddHeights(docTop, OwnHeight(child))});
        }
    }
}

// ---- Bringing the layout up to date --------------------------------------

void CBranchLayout::ForgetWrap(CTreeNode* pNode) { pNode->m_uLayoutBits &= ~(std::uint32_t(kMaxSpan) << kSpanShift); }

void CBranchLayout::ForgetAllWraps() {
    // Every node of the tree, shown or not.
    std::vector<CTreeNode*> stack;
    for (CTreeNode* c = m_pTop->pChild; c; c = c->pSibling)
        stack.push_back(c);
    while (!stack.empty()) {
        CTreeNode* n = stack.back();
        stack.pop_back();
        ForgetWrap(n);
        for (CTreeNode* c = n->pChild; c; c = c->pSibling)
            stack.push_back(c);
    }
}

void CBranchLayout::Wrap(CTreeNode* pNode, int depth) {
    pNode->m_pViewLayout = this;
    m_iMaxDepth = std::max(m_iMaxDepth, depth);
    const std::uint32_t old = pNode->m_uLayoutBits;
    std::uint32_t bits = (old & kFlagMask & ~(kZero | kOwnDirty)) | kPaintedIn | ((m_uEpoch & kEpochMask) << kEpochShift);
    const int length = pNode->csLabel.GetLength();
    const long long left = m_params.left + (long long)m_params.indent * depth;
    if (length == 0) {
        pNode->m_iLines = 1;
    } else if (m_params.right - left <= 0) {
        pNode->m_iLines = 0;
        bits |= kZero;
    } else {
        // The lines are counted again only when the width left the range for
        // which the last count holds, or the font changed.
        const int available = Saturate(m_params.right - left);
        const long long low = pNode->m_iWrapLow;
        const long long span = old >> kSpanShift;
        if (((old >> kEpochShift) & kEpochMask) == (m_uEpoch & kEpochMask) && available > low && available <= low + span) {
            bits |= old & ~((std::uint32_t(1) << kSpanShift) - 1);
        } else {
            m_pWrapper->SetText(pNode->csLabel.GetString(), length);
            int lines = 0;
            long long fitLow = LLONG_MIN, fitHigh = LLONG_MAX;
            for (int start = 0; start < length; ++lines) {
                start += m_pWrapper->LineLength(start, available);
                fitLow = std::max(fitLow, m_pWrapper->LowWidth());
                fitHigh = std::min(fitHigh, m_pWrapper->HighWidth());
            }
            pNode->m_iLines = lines;
            const int kept = Saturate(fitLow);
            pNode->m_iWrapLow = kept;
            bits |= std::uint32_t(std::clamp<long long>(fitHigh - kept, 0, kMaxSpan)) << kSpanShift;
        }
    }
    pNode->m_uLayoutBits = bits;
}

// The parent's list, made to hold `count` entries: reused when its room fits,
// made anew when it is too small or far too large, and gone (null) for none.
CChildList* CBranchLayout::ListWithRoom(CTreeNode* pParent, int count) {
    CChildList* list = pParent->m_pLayoutChildren;
    if (count == 0) {
        FreeChildList(list);
        pParent->m_pLayoutChildren = nullptr;
        return nullptr;
    }
    if (!list || list->capacity < count || list->capacity > 2 * count + 4) {
        FreeChildList(list);
        list = AllocList(count);
        pParent->m_pLayoutChildren = list;
    }
    return list;
}

void CBranchLayout::BuildList(CTreeNode* pParent) {
    int count = 0;
    for (CTreeNode* c = pParent->pChild; c; c = c->pSibling)
        ++count;
    CChildList* list = ListWithRoom(pParent, count);
    if (!list)
        return;
    CChildEntry* e = list->Entries();
    long long run = 0, shown = 0;
    int i = 0;
    for (CTreeNode* c = pParent->pChild; c; c = c->pSibling, ++i) {
        e[i] = CChildEntry{c, run, shown};
        c->m_iListHint = i;
        run = AddHeights(run, SubtreeHeight(c));
        shown += SubtreeShown(c);
    }
    list->size = count;
    list->total = run;
    list->totalShown = shown;
}

void CBranchLayout::SetList(CTreeNode* pParent, const std::vector<CChildEntry>& entries, long long total, long long totalShown) {
    const int count = int(entries.size());
    CChildList* list = ListWithRoom(pParent, count);
    if (!list)
        return;
    std::memcpy(list->Entries(), entries.data(), sizeof(CChildEntry) * std::size_t(count));
    list->size = count;
    list->total = total;
    list->totalShown = totalShown;
}

void CBranchLayout::ComputeSubtree(CTreeNode* pRoot, int depth) {
    // Post-order without recursion, in one walk: each node, once laid out
    // with all of its shown descendants, is entered in the list that its
    // parent's level of the walk gathers, while it is still in the cache.
    std::vector<CTreeNode*>& stack = m_stack;
    stack.clear();
    auto enter = [this, &stack](CTreeNode* node) {
        Level& level = m_levels[stack.size() - 1];
        node->m_iListHint = int(level.entries.size());
        level.entries.push_back(CChildEntry{node, level.run, level.shown});
        level.run = AddHeights(level.run, SubtreeHeight(node));
        level.shown += SubtreeShown(node);
    };
    CTreeNode* node = pRoot;
    int d = depth;
    for (;;) {
        if (node != m_pTop) {
            Wrap(node, d);
            if (node->bOpen)
                node->m_uLayoutBits |= kPaintedOpen;
            else
                node->m_uLayoutBits &= ~kPaintedOpen;
        }
        if (Opens(node)) {
            stack.push_back(node);
            if (m_levels.size() < stack.size())
                m_levels.resize(stack.size());
            m_levels[stack.size() - 1].entries.clear();
            m_levels[stack.size() - 1].run = 0;
            m_levels[stack.size() - 1].shown = 0;
            node = node->pChild;
            ++d;
            continue;
        }
        if (node == pRoot)
            return;
        enter(node);
        for (;;) {
            if (node->pSibling) {
                node = node->pSibling;
                break;
            }
            node = stack.back();
            Level& level = m_levels[stack.size() - 1];
            SetList(node, level.entries, level.run, level.shown);
            // A long list's room is not kept for the next layout.
            if (level.entries.capacity() > 4096)
                std::vector<CChildEntry>().swap(level.entries);
            stack.pop_back();
            --d;
            if (node == pRoot)
                return;
            enter(node);
        }
    }
}

void CBranchLayout::RestackChildren(CTreeNode* pParent, const std::vector<ChildChange>* pChanges) {
    CChildList* list = pParent->m_pLayoutChildren;
    if (!list) {
        BuildList(pParent);
        return;
    }
    const int n = list->size;
    CChildEntry* e = list->Entries();
    m_heights.resize(std::size_t(n));
    m_shownCounts.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        m_heights[std::size_t(i)] = list->End(i) - e[i].top;
        m_shownCounts[std::size_t(i)] = list->ShownEnd(i) - e[i].before;
    }
    if (pChanges)
        for (const ChildChange& change : *pChanges) {
            const int i = IndexOf(list, change.child, change.child->m_iListHint);
            if (i >= 0) {
                m_heights[std::size_t(i)] = change.height;
                m_shownCounts[std::size_t(i)] = change.shown;
            }
        }
    int out = 0;
    long long run = 0, shown = 0;
    for (int i = 0; i < n; ++i) {
        if (!e[i].node)
            continue;
        e[out] = CChildEntry{e[i].node, run, shown};
        e[out].node->m_iListHint = out;
        run = AddHeights(run, m_heights[std::size_t(i)]);
        shown += m_shownCounts[std::size_t(i)];
        ++out;
    }
    list->size = out;
    list->total = run;
    list->totalShown = shown;
    if (out == 0) {
        FreeChildList(list);
        pParent->m_pLayoutChildren = nullptr;
    }
}

void CBranchLayout::ApplyPending() {
    // The changed nodes that show now, deepest first, so that a node is
    // brought up to date after all of its changed descendants.
    for (auto& bucket : m_byDepth)
        bucket.clear();
    for (CTreeNode* node : m_pending) {
        node->m_uLayoutBits &= ~kPending;
        int depth = 0;
        bool shown = true;
        const CTreeNode* root = node;
        for (const CTreeNode* p = node->pParent; p; p = p->pParent) {
            ++depth;
            if (p != m_pTop && !p->bOpen)
                shown = false;
            root = p;
        }
        // A node a caller took out of the tree is laid out when it is back.
        if (root != m_pTop)
            shown = false;
        if (!shown)
            continue;
        if (m_byDepth.size() <= std::size_t(depth))
            m_byDepth.resize(std::size_t(depth) + 1);
        if (!(node->m_uLayoutBits & kQueued)) {
            node->m_uLayoutBits |= kQueued;
            m_byDepth[std::size_t(depth)].push_back(node);
        }
    }
    m_pending.clear();
    m_changes.clear();
    for (int d = int(m_byDepth.size()) - 1; d >= 0; --d) {
        std::vector<CTreeNode*>& bucket = m_byDepth[std::size_t(d)];
        for (std::size_t k = 0; k < bucket.size(); ++k) {
            CTreeNode* node = bucket[k];
            node->m_uLayoutBits &= ~kQueued;
            auto found = m_changes.find(node);
            const std::vector<ChildChange>* changes = found == m_changes.end() ? nullptr : &found->second;
            if (node == m_pTop) {
                RestackChildren(node, changes);
                continue;
            }
            const bool opening = node->bOpen && !(node->m_uLayoutBits & kPaintedOpen);
            if (!(node->m_uLayoutBits & kPaintedIn) || (opening && node->pChild)) {
                ComputeSubtree(node, d);
            } else {
                if (node->m_uLayoutBits & kOwnDirty)
                    Wrap(node, d);
                if (node->bOpen) {
                    node->m_uLayoutBits |= kPaintedOpen;
                    if (node->pChild)
                        RestackChildren(node, changes);
                    else if (node->m_pLayoutChildren)
                        BuildList(node);  // its last children went: the list goes too
                } else {
                    node->m_uLayoutBits &= ~kPaintedOpen;
                }
            }
            CTreeNode* parent = node->pParent;
            m_changes[parent].push_back({node, SubtreeHeight(node), SubtreeShown(node)});
            if (!(parent->m_uLayoutBits & kQueued)) {
                parent->m_uLayoutBits |= kQueued;
                m_byDepth[std::size_t(d - 1)].push_back(parent);
            }
        }
        bucket.clear();
    }
    m_changes.clear();
}

void CBranchLayout::Prepare(CDC* pDC, const Params& params) {
    int advances[256];
    if (!pDC->GetCharWidth(0, 255, advances))
        std::memset(advances, 0, sizeof advances);
    const bool newFont = !m_bHaveAdvances || std::memcmp(advances, m_advance, sizeof advances) != 0;
    if (newFont) {
        std::memcpy(m_advance, advances, sizeof advances);
        m_bHaveAdvances = true;
        // A node keeps only the low bits of the epoch it was wrapped in: when
        // they come round again, no node's count may seem to hold.
        if ((++m_uEpoch & kEpochMask) == 0) {
            ++m_uEpoch;
            ForgetAllWraps();
        }
        delete m_pWrapper;
        m_pWrapper = new CLineWrapper(m_advance);
    }
    // Labels with UTF-8 sequences are measured by this surface's font.
    m_pWrapper->SetDC(pDC);
    const bool newMeasures = params.left != m_params.left || params.right != m_params.right || params.lineHeight != m_params.lineHeight ||
                             params.indent != m_params.indent;

    // From here on the rectangles callers read come from the new layout.
    if (++m_uPaintStamp == 0)
        ++m_uPaintStamp;
    m_params = params;
    if (!m_bValid || m_bFull || newFont || newMeasures) {
        for (CTreeNode* node : m_pending)
            node->m_uLayoutBits &= ~(kPending | kOwnDirty);
        m_pending.clear();
        m_iMaxDepth = 0;
        ComputeSubtree(m_pTop, 0);
        if (!m_pTop->pChild && m_pTop->m_pLayoutChildren) {
            FreeChildList(m_pTop->m_pLayoutChildren);
            m_pTop->m_pLayoutChildren = nullptr;
        }
    } else {
        ApplyPending();
    }
    m_bValid = true;
    m_bFull = false;
    m_bFontChanged = false;
    m_bRectAssigned = false;
    m_lent.clear();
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

// ---- Walking what meets the view -----------------------------------------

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

bool CBranchLayout::Next(std::vector<Visit>& path, std::vector<Visit>* pLeft) const {
    // One step in display order. The nodes whose subtrees end with the step
    // are handed to pLeft, deepest first.
    const Visit current = path.back();
    const long long next = AddHeights(current.docTop, OwnHeight(current.node));
    if (Opens(current.node)) {
        path.push_back({current.node->pChild, current.depth + 1, next});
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
        const int length = node->csLabel.GetLength();
        if (length == 0 || (node->m_uLayoutBits & kZero))
            continue;
        const nodedrawing::LabelPlace place{m_params.left + (long long)m_params.indent * v.depth, m_params.right, top, m_params.lineHeight,
                                            m_params.bottom};
        nodedrawing::DrawLabelLines(pDC, *m_pWrapper, node->csLabel.GetString(), length, node->bUseDefaultTextColor ? crDefault : node->crText,
                                    place, false);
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
    // its children's segments start from a row that has nothing to do with
    // their places; and a document past the int range saturates. Then every
    // node is drawn, as the full pass does.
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
        const bool more = Next(path, &left);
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

// ---- Finding shown nodes by place and order -------------------------------

bool CBranchLayout::DocTopOf(const CTreeNode* pNode, long long& top) const {
    if (!UpToDate() || !Shown(pNode, nullptr))
        return false;
    top = DocTop(pNode);
    return true;
}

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
        int low = 0, high = list->size;  // first i that starts after t
        while (low < high) {
            const int mid = (low + high) / 2;
            if (AddHeights(base, list->Entries()[mid].top) > t)
                high = mid;
            else
                low = mid + 1;
        }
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
        int low = 0, high = list->size;  // first i that starts at or below t
        while (low < high) {
            const int mid = (low + high) / 2;
            if (AddHeights(base, list->Entries()[mid].top) >= t)
                high = mid;
            else
                low = mid + 1;
        }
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
    const int i = list ? IndexOf(list, pNode, pNode->m_iListHint) : -1;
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
        const int i = list ? IndexOf(list, c, c->m_iListHint) : -1;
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
