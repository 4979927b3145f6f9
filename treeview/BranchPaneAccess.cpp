#include "treeview/BranchPaneAccess.h"

#include "treeview/BranchPane.h"

namespace {

// Beyond this many items appearing or going at once, one reorder is told
// instead of an event for each.
constexpr int kMaxItemEvents = 256;

}  // namespace

void CBranchPane::AccessDeleter::operator()(CBranchPaneAccess* pAccess) const { delete pAccess; }

CBranchPaneAccess* CBranchPane::Access() {
    if (!m_pAccess)
        m_pAccess.reset(new CBranchPaneAccess(*this));
    return m_pAccess.get();
}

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

bool CBranchPaneAccess::IsShown(CTreeNode* node) const {
    if (!node || node == m_view.m_pTopNode) return false;
    for (CTreeNode* up = node->pParent; up && up != m_view.m_pTopNode; up = up->pParent)
        if (!up->bOpen) return false;
    return true;
}

int CBranchPaneAccess::GetItemCount() {
    Refresh();
    return int(m_shown.size());
}

const void* CBranchPaneAccess::GetItem(int index) {
    Refresh();
    return index >= 0 && index < int(m_shown.size()) ? m_shown[std::size_t(index)].node : nullptr;
}

int CBranchPaneAccess::FindItem(const void* key) {
    Refresh();
    const auto found = m_index.find(key);
    return found == m_index.end() ? -1 : found->second;
}

BOOL CBranchPaneAccess::DescribeItem(const void* key, ACCESSITEMINFO* info) {
    const int index = FindItem(key);
    if (index < 0 || !info) return FALSE;
    const Shown& shown = m_shown[std::size_t(index)];
    const CTreeNode* node = shown.node;
    info->name = node->csLabel;
    info->level = shown.level;
    info->position = shown.position;
    info->siblings = m_childCount[node->pParent];
    info->expandable = node->pChild != nullptr;
    info->expanded = node->pChild && node->bOpen;
    info->focused = GetFocusItem() == node;
    info->rect = node->rNode;
    return TRUE;
}

void CBranchPaneAccess::DoItemAction(const void* key, ACCESSACTION action) {
    const int index = FindItem(key);
    if (index < 0) return;
    CTreeNode* node = m_shown[std::size_t(index)].node;
    // As a click on the node would.
    const bool toggle = action == ACCESS_TOGGLE || (action == ACCESS_EXPAND && !node->bOpen) ||
                        (action == ACCESS_COLLAPSE && node->bOpen);
    if (toggle) m_view.ToggleNode(node, TRUE);
}

const void* CBranchPaneAccess::GetFocusItem() {
    // The focus node is the focused item while the view has the keyboard.
    if (!m_view.m_hWnd || ::GetFocus() != m_view.m_hWnd || !m_view.m_pTopNode->pChild)
        return nullptr;
    return FindItem(m_view.GetFocusNode()) >= 0 ? m_view.GetFocusNode() : nullptr;
}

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
        AccessNotify(m_view.m_hWnd, event, shown);
        return true;
    });
    return true;
}

void CBranchPaneAccess::Inserted(CTreeNode* node) {
    m_stale = true;
    FocusMaybeMoved();
    if (AccessIsActive() && IsShown(node)) AccessNotify(m_view.m_hWnd, ACCESS_EVENT_SHOWN, node);
}

void CBranchPaneAccess::BeforeDelete(CTreeNode* node) {
    if (!AccessIsActive()) return;
    if (node == m_view.m_pTopNode) {
        m_reorder = true;
        return;
    }
    if (!IsShown(node)) return;
    if (!node->bOpen || TellDescendants(node, ACCESS_EVENT_HIDING))
        AccessNotify(m_view.m_hWnd, ACCESS_EVENT_HIDING, node);
    else
        m_reorder = true;
}

void CBranchPaneAccess::Deleted() {
    m_stale = true;
    FocusMaybeMoved();
    if (!AccessIsActive()) {
        m_reorder = false;
        return;
    }
    AccessNotify(m_view.m_hWnd, m_reorder ? ACCESS_EVENT_REORDERED : ACCESS_EVENT_HIDDEN, nullptr);
    m_reorder = false;
}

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
    if (node->pChild) AccessNotify(m_view.m_hWnd, node->bOpen ? ACCESS_EVENT_EXPANDED : ACCESS_EVENT_COLLAPSED, node);
}

void CBranchPaneAccess::LabelChanged(CTreeNode* node) {
    if (AccessIsActive() && IsShown(node)) AccessNotify(m_view.m_hWnd, ACCESS_EVENT_NAME_CHANGED, node);
}

void CBranchPaneAccess::ColorChanged(CTreeNode* node) {
    if (AccessIsActive() && IsShown(node)) AccessNotify(m_view.m_hWnd, ACCESS_EVENT_LOOK_CHANGED, node);
}

void CBranchPaneAccess::Scrolled() {
    if (AccessIsActive()) AccessNotify(m_view.m_hWnd, ACCESS_EVENT_SCROLLED, nullptr);
}

void CBranchPaneAccess::FocusMaybeMoved() {
    CTreeNode* focus = m_view.m_pTopNode->pChild ? m_view.GetFocusNode() : nullptr;
    if (focus == m_told || !AccessIsActive())
        return;
    m_told = focus;
    if (focus && IsShown(focus))
        AccessNotify(m_view.m_hWnd, ACCESS_EVENT_FOCUS, focus);
}

void CBranchPane::AccessFocusIn() {
    // A screen reader hears of the view taking the keyboard; the node the
    // keys act on is told with it, as a move to the view is a move to it.
    if (AccessIsActive())
        AccessNotify(m_hWnd, ACCESS_EVENT_FOCUS, GetFocusNode());
}

void CBranchPane::AccessFocusMaybeMoved() {
    if (m_pAccess)
        m_pAccess->FocusMaybeMoved();
}
