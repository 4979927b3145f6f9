#include "treeview/TreeNode.h"

CTreeNode::~CTreeNode() = default;
