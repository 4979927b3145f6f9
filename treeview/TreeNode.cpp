#include "treeview/TreeNode.h"

#include "treeview/ChildList.h"

CTreeNode::~CTreeNode() { FreeChildList(m_pLayoutChildren); }
