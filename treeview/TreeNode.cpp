#include "treeview/TreeNode.h"

#include "treeview/ChildList.h"
#include "treeview/NodePool.h"

CTreeNode::~CTreeNode() { FreeChildList(m_pLayoutChildren); }

void* CTreeNode::operator new(std::size_t size, Pooled) { return CNodePool::Allocate(size); }

void CTreeNode::operator delete(void* p, Pooled) { CNodePool::Release(p); }

void CTreeNode::operator delete(CTreeNode* pNode, std::destroying_delete_t) {
    const bool pooled = pNode->m_bPooled;
    pNode->~CTreeNode();
    if (pooled)
        CNodePool::Release(pNode);
    else
        ::operator delete(pNode);
}
