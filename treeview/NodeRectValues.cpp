// How a node's rectangle finds its view's layout, brings its values up to
// the view's last paint, and tells the view of a caller's write.

#include "treeview/NodeRect.h"

#include "treeview/BranchLayout.h"
#include "treeview/TreeNode.h"

CBranchLayout* CNodeRect::Layout() const {
    return static_cast<const CTreeNode*>(reinterpret_cast<const CNodeRectHolder*>(this))->m_pViewLayout;
}

const LONG* CNodeRect::Values() const {
    const CBranchLayout* layout = Layout();
    if (!layout || m_uStamp == layout->PaintStamp())
        return StoredValues();
    // Made current before the last paint: the layout knows where that paint
    // put the node, unless it was not shown then.
    const CTreeNode* node = static_cast<const CTreeNode*>(reinterpret_cast<const CNodeRectHolder*>(this));
    CRect rect;
    if (layout->RectOfLastPaint(node, rect)) {
        left.m_value = rect.left;
        top.m_value = rect.top;
        right.m_value = rect.right;
        bottom.m_value = rect.bottom;
    }
    m_uStamp = layout->PaintStamp();
    return StoredValues();
}

CNodeRect& CNodeRect::operator=(const RECT& r) {
    CBranchLayout* layout = Layout();
    Store(r, layout ? layout->PaintStamp() : 0);
    if (layout)
        layout->OnRectAssigned();
    return *this;
}

LPRECT CNodeRect::operator&() {
    Values();
    if (CBranchLayout* layout = Layout())
        layout->OnRectLent(this);
    return reinterpret_cast<LPRECT>(&left.m_value);
}
