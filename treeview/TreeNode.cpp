/*
 * Frees a node's child list and takes or returns its memory through CNodePool or the general heap.
 */
#include "treeview/TreeNode.h"

#include "treeview/ChildList.h"
#include "treeview/NodePool.h"

CTreeNode::~CTreeNode() { FreeChildList(m_pLayoutChildren); }

void* CTreeNode::operator new(std::size_t size, Place) {
    static_assert(sizeof(CTreeNode) <= CNodePool::kNodeBytes);
    // Only a larger derived class exceeds a slot, and it goes to the heap.
    return size <= CNodePool::kNodeBytes ? CNodePool::Allocate() : ::operator new(size);
}

void CTreeNode::operator delete(void* p) {
    if (!CNodePool::Release(p))
        ::operator delete(p);
}
