// How a node's public fields find their view's layout: the rectangle brings
// its values up to the view's last paint, and every field tells the layout
// of a caller's write.

#include "treeview/NodeRect.h"

#include "platform/base/Utf8.h"
#include "treeview/BranchLayout.h"
#include "treeview/TreeNode.h"

#include <cstddef>

namespace {

// The layout of the node's view, found through its parents (the depth of
// the node); null for a node in no view.
CBranchLayout* LayoutOf(const CTreeNode* node) {
    while (node->pParent)
        node = node->pParent;
    const CTopNode* top = dynamic_cast<const CTopNode*>(node);
    return top ? top->pLayout : nullptr;
}

}  // namespace

CBranchLayout* CNodeRect::Layout() const { return LayoutOf(static_cast<const CTreeNode*>(reinterpret_cast<const CNodeFields*>(this))); }

const LONG* CNodeRect::Values() const {
    if (m_uStamp == kStanding)
        return StoredValues();
    const CBranchLayout* layout = Layout();
    if (!layout || m_uStamp == layout->PaintStamp())
        return StoredValues();
    // Made current before the last paint: the layout knows where that paint
    // put the node, unless it was not shown then.
    const CTreeNode* node = static_cast<const CTreeNode*>(reinterpret_cast<const CNodeFields*>(this));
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
    Store(r, layout ? layout->PaintStamp() : kStanding);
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

namespace {

// The node that holds the field at `offset` from the start of its fields.
CTreeNode* NodeOf(void* field, std::size_t offset) {
    return static_cast<CTreeNode*>(reinterpret_cast<CNodeFields*>(static_cast<char*>(field) - offset));
}

}  // namespace

CNodeLabel& CNodeLabel::Changed() { return Reported(IsAscii(m_text.view())); }

CNodeLabel& CNodeLabel::Appended(std::string_view added) {
    return Reported(NodeOf(this, offsetof(CNodeFields, csLabel))->m_bAsciiLabel && IsAscii(added));
}

CNodeLabel& CNodeLabel::Reported(bool ascii) {
    CTreeNode* node = NodeOf(this, offsetof(CNodeFields, csLabel));
    node->m_bAsciiLabel = ascii;
    // A view that takes the node in notes its label again.
    node->m_bNotedLabel = false;
    if (CBranchLayout* layout = LayoutOf(node))
        layout->OnRelabel(node);
    return *this;
}

// What is written into the buffer is not known until it is released: the
// label counts as not ASCII until then.
char* CNodeLabel::GetBuffer(int minLength) {
    NodeOf(this, offsetof(CNodeFields, csLabel))->m_bAsciiLabel = false;
    return m_text.GetBuffer(minLength);
}

CNodeOpenFlag& CNodeOpenFlag::operator=(BOOL open) {
    if (!open == !m_bOpen) {
        m_bOpen = open;
        return *this;
    }
    CTreeNode* node = NodeOf(this, offsetof(CNodeFields, bOpen));
    if (CBranchLayout* layout = LayoutOf(node))
        layout->OnToggle(node);
    m_bOpen = open;
    return *this;
}

template <int Which>
void CNodeLink<Which>::Changing() {
    constexpr std::size_t offsets[] = {offsetof(CNodeFields, pParent), offsetof(CNodeFields, pSibling), offsetof(CNodeFields, pChild)};
    CTreeNode* node = NodeOf(this, offsets[Which]);
    if (CBranchLayout* layout = LayoutOf(node))
        layout->OnLinksChanged();
}

template class CNodeLink<0>;
template class CNodeLink<1>;
template class CNodeLink<2>;
