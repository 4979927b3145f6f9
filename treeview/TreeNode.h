#pragma once
// One node of the tree view, and the walk over the nodes a paint shows.

#include "platform/base/Rect.h"
#include "platform/base/String.h"
#include "treeview/NodeFields.h"
#include "treeview/NodeRect.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The node's public fields sit in a standard-layout base, so that a field
// finds its node by well-defined conversions: each lies at its fixed offset
// from the base, and the base converts down to the node.
struct CNodeFields {
    CNodeRect rNode;                    // where the last layout (a paint, or a key) put the label, client coordinates
    COLORREF crText = 0;                // own colour, read only while bUseDefaultTextColor is FALSE
    CNodeLabel csLabel;                 // wraps at blanks when drawn
    BOOL bUseDefaultTextColor = TRUE;   // draw in the view's default colour
    CNodeOpenFlag bOpen;                // children are laid out, drawn and hit-tested
    CNodeLink<0> pParent;               // NULL only for the view's top node
    CNodeLink<1> pSibling;              // next node of the same parent, shown below this one's subtree
    CNodeLink<2> pChild;                // first child
};
static_assert(std::is_standard_layout_v<CNodeRect>);
static_assert(std::is_standard_layout_v<CNodeFields>);
static_assert(alignof(CNodeFields) > 1);

// One node of CBranchPane. The view creates and deletes every node and keeps
// the links; destroying a node releases its label and nothing else.
class CTreeNode : public CNodeFields {
public:
    CTreeNode() = default;
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;
    virtual ~CTreeNode();

    // A node is made on the heap, as any object, or with kAmongNodes side by
    // side with other nodes in the slabs of CNodePool; delete finds which.
    enum Place { kAmongNodes };
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void* operator new(std::size_t size, Place);
    static void operator delete(void* p);
    static void operator delete(void* p, Place) { operator delete(p); }

    // rNode, crText, csLabel, bUseDefaultTextColor, bOpen and the links
    // pParent, pSibling and pChild are inherited.

private:
    // What the view's layout keeps of this node (see BranchLayout.h).
    friend class CBranchLayout;
    friend class CNodeRect;
    friend class CNodeLabel;
    friend class CNodeOpenFlag;
    template <int>
    friend class CNodeLink;
    friend class CBranchPane;
    struct CChildList* m_pLayoutChildren = nullptr;  // the places of the children, when laid out
    int m_iLines = 0;                                 // lines the label takes, as last laid out
    int m_iWrapLow = 0;                               // the lines hold for widths above this,
    std::uint16_t m_uWrapSpan = 0;                    // and this far above it (0: no count kept),
    std::uint8_t m_uWrapEpoch : 7 = 0;                // in the font of this epoch (its low bits)
    bool m_bAsciiLabel : 1 = true;                    // no byte of the label is 0x80 or above: it is wrapped without a look for UTF-8
    bool m_bLaidOut : 1 = false;                      // laid out by a paint
    bool m_bLaidOutOpen : 1 = false;                  // open when a paint last laid its subtree out
    bool m_bNoRoom : 1 = false;                       // no room: the rectangle is all zero and the height 0
    bool m_bChanged : 1 = false;                      // changed since the last paint
    bool m_bLabelChanged : 1 = false;                 // the label changed since it was last wrapped
    bool m_bQueued : 1 = false;                       // waiting in a paint's update
    bool m_bWrapEvenly : 1 = false;                   // kept instead: m_iWrapLow clusters of m_uWrapSpan pixels each, no blanks
    bool m_bNotedLabel : 1 = false;                   // the label is wide characters only, noted in the layout's CLabelCharacters
    int m_iListHint = 0;                              // probable index in the parent's list
};

// Stands for the view's invisible top node where a caller does not hold it.
#define HTOPNODE (reinterpret_cast<CTreeNode*>(std::uintptr_t{0xFFFF0000u}))

// Walks, in display order, `first`, the children of every visited node that is
// open, and the siblings that follow `first`, each with its shown descendants.
// onEnter(node, depth) runs before a node's children and may return false to
// end the walk at once; onLeave(node, depth) runs after its children, before
// its next sibling. Depth is 0 for `first` and its siblings. The walk keeps no
// stack of its own: it climbs back through pParent, so neither a long sibling
// list nor a deep tree makes it use more memory. Returns false when onEnter
// ended it.
template <class Enter, class Leave>
bool WalkShownNodes(CTreeNode* first, Enter&& onEnter, Leave&& onLeave) {
    CTreeNode* node = first;
    int depth = 0;
    for (;;) {
        if (!onEnter(node, depth))
            return false;
        if (node->bOpen && node->pChild) {
            node = node->pChild;
            ++depth;
            continue;
        }
        for (;;) {
            onLeave(node, depth);
            if (node->pSibling) {
                node = node->pSibling;
                break;
            }
            if (depth == 0)
                return true;
            node = node->pParent;
            --depth;
        }
    }
}

template <class Enter>
bool WalkShownNodes(CTreeNode* first, Enter&& onEnter) {
    return WalkShownNodes(first, onEnter, [](CTreeNode*, int) {});
}
