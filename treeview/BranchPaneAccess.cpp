/*
 * Presents the view's shown nodes to screen readers as items that can be counted, found, described
 * and toggled, and turns changes of the tree into events. An item's key is its node's address;
 * m_handedOut holds the keys given out, and a key coming back is followed only while it is in that
 * set, so keys must leave it before their nodes are freed. Places come from the kept layout when
 * that is current, otherwise from a list rebuilt after a change. A delete or toggle is told in two
 * halves, one before and one after the change, with m_reorder carrying the outcome of the first to
 * the second.
 */
#include "treeview/BranchPaneAccess.h"

#include "treeview/BranchPane.h"

#include <algorithm>
#include <climits>

namespace {

// Beyond this many items appearing or going at once, one reorder is told
// instead of an event for each.
constexpr int kMaxItemEvents = 256;

}  // namespace

// Defined here because the view's header only declares CBranchPaneAccess, and delete needs the
// complete type to run its destructor.
void CBranchPane::AccessDeleter::operator()(CBranchPaneAccess* pAccess) const { delete pAccess; }

CBranchPaneAccess* CBranchPane::Access() {
    if (!m_pAccess)
        m_pAccess.reset(new CBranchPaneAccess(*this));
    return m_pAccess.get();
}

// The cast to the base class comes first so that the number carries the address of the
// CAccessibleItems part, which is what the receiver can cast back to.
LRESULT CBranchPane::AccessItems() { return reinterpret_cast<LRESULT>(static_cast<CAccessibleItems*>(Access())); }

void CBranchPane::AccessInserted(CTreeNode* pNode) {
    if (m_pAccess)
        m_pAccess->Inserted(pNode);
}

void CBranchPane::AccessBeforeDelete(CTreeNode* pNode) {
    if (m_pAccess)
        m_pAccess->BeforeDelete(pNode);
}

void CBranchPane::AccessDeleted() {
    if (m_pAccess)
        m_pAccess->Deleted();
}

void CBranchPane::AccessBeforeToggle(CTreeNode* pNode) {
    if (m_pAccess)
        m_pAccess->BeforeToggle(pNode);
}

void CBranchPane::AccessToggled(CTreeNode* pNode) {
    if (m_pAccess)
        m_pAccess->Toggled(pNode);
}

void CBranchPane::AccessLabelChanged(CTreeNode* pNode) {
    if (m_pAccess)
        m_pAccess->LabelChanged(pNode);
}

void CBranchPane::AccessColorChanged(CTreeNode* pNode) {
    if (m_pAccess)
        m_pAccess->ColorChanged(pNode);
}

void CBranchPane::AccessScrolled() {
    if (m_pAccess)
        m_pAccess->Scrolled();
}

// Rebuilds the fallback list in display order. The running count per parent gives a node's 1-based
// position, and once the walk ends it is the number of siblings. With top-level A and B, and A
// open over C, the entries are A (level 1, position 1), C (2, 1) and B (1, 2), and the top node's
// count is 2.
void CBranchPaneAccess::Refresh() {
    if (!m_stale) return;
    m_stale = false;
    m_shown.clear();
    m_index.clear();
    m_childCount.clear();
    CTreeNode* first = m_view.m_pTopNode ? m_view.m_pTopNode->pChild : nullptr;
    if (!first) return;
    WalkShownNodes(first, [&](CTreeNode* node, int depth) {
        const int position = ++m_childCount[node->pParent];
        m_index.emplace(node, int(m_shown.size()));
        m_shown.push_back(Shown{node, depth + 1, position});
        return true;
    });
}

// Only the ancestors decide: a closed node is itself shown, but nothing below it is. The invisible
// top node is never an item, and its own open state is not looked at.
bool CBranchPaneAccess::IsShown(CTreeNode* node) const {
    if (!node || node == m_view.m_pTopNode) return false;
    for (CTreeNode* up = node->pParent; up && up != m_view.m_pTopNode; up = up->pParent)
        if (!up->bOpen) return false;
    return true;
}

bool CBranchPaneAccess::LayoutAnswers() { return m_view.BringLayoutUpToDate() && m_view.m_layout.UpToDate(); }

const void* CBranchPaneAccess::HandOut(const CTreeNode* node) {
    if (node)
        m_handedOut.insert(node);
    return node;
}

// The key is recorded before the event goes out, so that a question about the node asked in
// response already finds it live.
void CBranchPaneAccess::Notify(UINT event, const CTreeNode* node) { AccessNotify(m_view.m_hWnd, event, HandOut(node)); }

int CBranchPaneAccess::GetItemCount() {
    if (LayoutAnswers())
        return int(std::min<long long>(m_view.m_layout.ShownCount(), INT_MAX));
    Refresh();
    return int(m_shown.size());
}

const void* CBranchPaneAccess::GetItem(int index) {
    if (LayoutAnswers())
        return HandOut(m_view.m_layout.ShownAt(index));
    Refresh();
    return index >= 0 && index < int(m_shown.size()) ? HandOut(m_shown[std::size_t(index)].node) : nullptr;
}

// The set is searched by address alone, so a key whose node is gone gives -1 without being
// followed. A node whose key was never handed out gives -1 too, even when it is shown.
int CBranchPaneAccess::FindItem(const void* key) {
    if (!Live(key))
        return -1;
    if (LayoutAnswers()) {
        CBranchLayout::ShownPlace place;
        return m_view.m_layout.PlaceOf(static_cast<const CTreeNode*>(key), place) ? int(std::min<long long>(place.index, INT_MAX)) : -1;
    }
    Refresh();
    const auto found = m_index.find(key);
    return found == m_index.end() ? -1 : found->second;
}

BOOL CBranchPaneAccess::DescribeItem(const void* key, ACCESSITEMINFO* info) {
    if (!info || !Live(key)) return FALSE;
    const CTreeNode* node = static_cast<const CTreeNode*>(key);
    if (LayoutAnswers()) {
        CBranchLayout::ShownPlace place;
        if (!m_view.m_layout.PlaceOf(node, place)) return FALSE;
        info->level = place.level;
        info->position = place.position;
        info->siblings = place.siblings;
    } else {
        // FindItem has refreshed the list on this path, so the entry and the sibling count read
        // below belong to the present tree.
        const int index = FindItem(key);
        if (index < 0) return FALSE;
        const Shown& shown = m_shown[std::size_t(index)];
        info->level = shown.level;
        info->position = shown.position;
        info->siblings = m_childCount[node->pParent];
    }
    info->name = node->csLabel;
    info->expandable = node->pChild != nullptr;
    info->expanded = node->pChild && node->bOpen;
    info->focused = GetFocusItem() == node;
    info->rect = node->rNode;
    return TRUE;
}

void CBranchPaneAccess::DoItemAction(const void* key, ACCESSACTION action) {
    if (FindItem(key) < 0) return;
    CTreeNode* node = const_cast<CTreeNode*>(static_cast<const CTreeNode*>(key));
    // As a click on the node would.
    const bool toggle = action == ACCESS_TOGGLE || (action == ACCESS_EXPAND && !node->bOpen) ||
                        (action == ACCESS_COLLAPSE && node->bOpen);
    // ToggleNode flips the state, so expanding an open node or collapsing a closed one must not
    // get here.
    if (toggle) m_view.ToggleNode(node, TRUE);
}

const void* CBranchPaneAccess::GetFocusItem() {
    // The focus node is the focused item while the view has the keyboard.
    if (!m_view.m_hWnd || ::GetFocus() != m_view.m_hWnd || !m_view.m_pTopNode->pChild)
        return nullptr;
    // Handing the key out first is needed for FindItem to accept it; a focus node not yet known to
    // the platform would otherwise be reported as no focus.
    HandOut(m_view.GetFocusNode());
    return FindItem(m_view.GetFocusNode()) >= 0 ? m_view.GetFocusNode() : nullptr;
}

const void* CBranchPaneAccess::GetItemAt(POINT point) {
    // As a click would find it, through the layout once it is up to date.
    CTreeNode* first = m_view.m_pTopNode->pChild;
    if (!first)
        return nullptr;
    m_view.BringLayoutUpToDate();
    return HandOut(m_view.FindNodeByPoint(CPoint(point.x, point.y), first));
}

// Counts before telling, so that either all the descendants get an event or none does: 256 of them
// are told one by one, while the 257th stops the count and the result is false. The node's own
// open state is not checked here, so callers do that.
bool CBranchPaneAccess::TellDescendants(CTreeNode* node, UINT event) {
    if (!node->pChild) return true;
    int count = 0;
    bool all = true;
    WalkShownNodes(node->pChild, [&](CTreeNode*, int) {
        if (++count > kMaxItemEvents) {
            all = false;
            return false;
        }
        return true;
    });
    if (!all) return false;
    WalkShownNodes(node->pChild, [&](CTreeNode* shown, int) {
        Notify(event, shown);
        return true;
    });
    return true;
}

void CBranchPaneAccess::Inserted(CTreeNode* node) {
    m_stale = true;
    FocusMaybeMoved();
    if (AccessIsActive() && IsShown(node)) Notify(ACCESS_EVENT_SHOWN, node);
}

// Telling comes first because it hands out keys of the very nodes about to go, which the purge
// must then catch. The purge climbs parent links, so it has to run while the nodes still exist.
void CBranchPaneAccess::BeforeDelete(CTreeNode* node) {
    TellOfDelete(node);
    // The keys of the nodes that go are forgotten: the platform may still
    // ask about them, and must hear that they are not shown.
    if (node == m_view.m_pTopNode) {
        m_handedOut.clear();
        return;
    }
    std::vector<const void*> gone;
    for (const void* key : m_handedOut)
        for (const CTreeNode* up = static_cast<const CTreeNode*>(key); up; up = up->pParent)
            if (up == node) {
                gone.push_back(key);
                break;
            }
    // Erased in a second loop, as erasing the current key inside the first would invalidate its
    // iterator.
    for (const void* key : gone)
        m_handedOut.erase(key);
}

void CBranchPaneAccess::TellOfDelete(CTreeNode* node) {
    if (!AccessIsActive()) return;
    if (node == m_view.m_pTopNode) {
        m_reorder = true;
        return;
    }
    if (!IsShown(node)) return;
    // Descendants are told before the node itself; a closed node has none on show and is told
    // alone.
    if (!node->bOpen || TellDescendants(node, ACCESS_EVENT_HIDING))
        Notify(ACCESS_EVENT_HIDING, node);
    else
        m_reorder = true;
}

void CBranchPaneAccess::Deleted() {
    m_stale = true;
    FocusMaybeMoved();
    if (!AccessIsActive()) {
        // Cleared here as well, so that a reorder noted earlier cannot leak into a later change.
        m_reorder = false;
        return;
    }
    AccessNotify(m_view.m_hWnd, m_reorder ? ACCESS_EVENT_REORDERED : ACCESS_EVENT_HIDDEN, nullptr);
    m_reorder = false;
}

// Only a closing needs telling beforehand, while the descendants still count as shown. For an
// opening they are told in Toggled, once they have appeared.
void CBranchPaneAccess::BeforeToggle(CTreeNode* node) {
    if (!AccessIsActive() || !node->bOpen || !IsShown(node)) return;
    if (!TellDescendants(node, ACCESS_EVENT_HIDING)) m_reorder = true;
}

void CBranchPaneAccess::Toggled(CTreeNode* node) {
    m_stale = true;
    FocusMaybeMoved();
    if (!AccessIsActive() || !IsShown(node)) {
        m_reorder = false;
        return;
    }
    if (!node->bOpen)
        AccessNotify(m_view.m_hWnd, m_reorder ? ACCESS_EVENT_REORDERED : ACCESS_EVENT_HIDDEN, nullptr);
    else if (!TellDescendants(node, ACCESS_EVENT_SHOWN))
        AccessNotify(m_view.m_hWnd, ACCESS_EVENT_REORDERED, nullptr);
    m_reorder = false;
    // bOpen holds the new state by now. A node without children cannot expand, so it gets no such
    // event.
    if (node->pChild) Notify(node->bOpen ? ACCESS_EVENT_EXPANDED : ACCESS_EVENT_COLLAPSED, node);
}

void CBranchPaneAccess::LabelChanged(CTreeNode* node) {
    if (AccessIsActive() && IsShown(node)) Notify(ACCESS_EVENT_NAME_CHANGED, node);
}

void CBranchPaneAccess::ColorChanged(CTreeNode* node) {
    if (AccessIsActive() && IsShown(node)) Notify(ACCESS_EVENT_LOOK_CHANGED, node);
}

void CBranchPaneAccess::Scrolled() {
    if (AccessIsActive()) AccessNotify(m_view.m_hWnd, ACCESS_EVENT_SCROLLED, nullptr);
}

void CBranchPaneAccess::FocusMaybeMoved() {
    CTreeNode* focus = m_view.m_pTopNode->pChild ? m_view.GetFocusNode() : nullptr;
    // While nobody listens m_told stays as it is, so the focus is still told at the first call
    // after listening starts. An empty tree stores null, which makes the next focus node count as
    // a move.
    if (focus == m_told || !AccessIsActive())
        return;
    m_told = focus;
    if (focus && IsShown(focus))
        Notify(ACCESS_EVENT_FOCUS, focus);
}

// Goes past the m_told comparison, so the node is told again even when it was the last one told.
// Access() makes the object here if there is none yet.
void CBranchPane::AccessFocusIn() {
    // A screen reader hears of the view taking the keyboard; the node the
    // keys act on is told with it, as a move to the view is a move to it.
    if (AccessIsActive())
        Access()->Notify(ACCESS_EVENT_FOCUS, GetFocusNode());
}

void CBranchPane::AccessFocusMaybeMoved() {
    if (m_pAccess)
        m_pAccess->FocusMaybeMoved();
}
