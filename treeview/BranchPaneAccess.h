#pragma once
// What CBranchPane tells screen readers: its shown nodes, in display order,
// as the platform's accessible items. Made when the platform first asks.
// Items are found through the view's kept layout, which knows each shown
// node's position; a view that cannot lay out (no window yet) lists its shown
// nodes instead, again only when asked after a change.

#include "platform/access/Access.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class CBranchPane;
class CTreeNode;

class CBranchPaneAccess final : public CAccessibleItems {
public:
    explicit CBranchPaneAccess(CBranchPane& view) : m_view(view) {}

    int GetItemCount() override;
    const void* GetItem(int index) override;
    int FindItem(const void* key) override;
    BOOL DescribeItem(const void* key, ACCESSITEMINFO* info) override;
    void DoItemAction(const void* key, ACCESSACTION action) override;
    const void* GetFocusItem() override;
    const void* GetItemAt(POINT point) override;

    // The view's changes. The Before calls come before the change is made,
    // the others after it.
    void Inserted(CTreeNode* node);
    void BeforeDelete(CTreeNode* node);
    void Deleted();
    void BeforeToggle(CTreeNode* node);
    void Toggled(CTreeNode* node);
    void LabelChanged(CTreeNode* node);
    void ColorChanged(CTreeNode* node);
    void Scrolled();
    // Tells of the focus node when it is another than last told.
    void FocusMaybeMoved();
    // Tells the platform of an event of a node, whose key it may keep.
    void Notify(UINT event, const CTreeNode* node);

private:
    struct Shown {
        CTreeNode* node;
        int level;
        int position;
    };
    void Refresh();
    bool IsShown(CTreeNode* node) const;
    // The layout knows every shown node's place now.
    bool LayoutAnswers();
    // A key handed to the platform, which may ask about it after its node
    // is gone; only keys of live nodes are ever looked at.
    const void* HandOut(const CTreeNode* node);
    bool Live(const void* key) const { return m_handedOut.count(key) != 0; }
    void TellOfDelete(CTreeNode* node);
    // Tells of node's shown descendants, or reports a reorder when they are many.
    bool TellDescendants(CTreeNode* node, UINT event);

    CBranchPane& m_view;
    bool m_stale = true;
    const CTreeNode* m_told = nullptr;  // the focus node last told of
    bool m_reorder = false;  // too many items went at once to tell of each
    std::vector<Shown> m_shown;
    std::unordered_map<const void*, int> m_index;
    std::unordered_map<const CTreeNode*, int> m_childCount;
    std::unordered_set<const void*> m_handedOut;
};
