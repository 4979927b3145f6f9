#include "treeview/TreeNode.h"

#include <new>

CTreeNode::~CTreeNode() { FreeChildList(m_pLayoutChildren); }

// The lists are single blocks from operator new, so freeing needs nothing of
// their layout.
void FreeChildList(CChildList* pList) { ::operator delete(pList); }
