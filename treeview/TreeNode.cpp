#include "treeview/TreeNode.h"

#include "treeview/BranchLayout.h"

CTreeNode::~CTreeNode() { FreeChildList(m_pLayoutChildren); }
