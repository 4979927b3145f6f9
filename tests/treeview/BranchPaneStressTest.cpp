// A sibling list of a million nodes and a chain nested 100,000 deep are laid
// out, hit-tested, deleted and destroyed without exhausting the stack.

#include "treeview/BranchPane.h"

#include "platform/testing/FixedTextMetrics.h"

#include <gtest/gtest.h>

namespace {

// Lays out on the screen's measuring context: nothing is drawn, everything
// is measured.
int LayOut(CBranchPane& pane, int width, int height, int y = 4) {
    HDC screen = GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    CFont* old = dc->SelectObject(&pane.m_Font);
    const int docHeight = pane.DrawNodesRecursive(dc, pane.m_pTopNode->pChild, pane.m_iIndent, y, CRect(0, 0, width, height));
    if (old)
        dc->SelectObject(old);
    ReleaseDC(nullptr, screen);
    return docHeight;
}

TEST(BranchPaneStress, MillionSiblings) {
    ScopedFixedTextMetrics metrics(7, 14);
    constexpr int kCount = 1000000;
    auto pane = std::make_unique<CBranchPane>();
    CTreeNode* first = pane->InsertChild(HTOPNODE, "node", 0, TRUE, FALSE);
    CTreeNode* last = first;
    CTreeNode* middle = nullptr;
    for (int i = 1; i < kCount; ++i) {
        last = pane->InsertSibling(last, "node", 0, TRUE, FALSE);
        if (i == kCount / 2)
            middle = last;
    }
    EXPECT_EQ(LayOut(*pane, 376, 256), kCount * 18);
    EXPECT_EQ(last->rNode.top, 4 + (kCount - 1) * 18);
    EXPECT_EQ(pane->FindNodeByPoint(CPoint(20, last->rNode.top + 1), first), last);
    EXPECT_EQ(pane->FindNodeByPoint(CPoint(20, last->rNode.bottom), first), nullptr);

    pane->DeleteNode(middle, FALSE);
    EXPECT_EQ(LayOut(*pane, 376, 256), (kCount - 1) * 18);

    // Half of them again, each with a child, then everything goes at once.
    int i = 0;
    for (CTreeNode* n = first; n; n = n->pSibling)
        if (i++ % 2 == 0)
            pane->InsertChild(n, "child", 0, TRUE, FALSE);
    EXPECT_GT(LayOut(*pane, 376, 256), (kCount - 1) * 18);
    pane->DeleteNode(HTOPNODE, FALSE);
    EXPECT_EQ(pane->m_pTopNode->pChild, nullptr);

    for (int k = 0; k < kCount; ++k)
        pane->InsertChild(HTOPNODE, "again", 0, TRUE, FALSE);
    pane.reset();  // the destructor deletes the million
}

TEST(BranchPaneStress, ChainNestedHundredThousandDeep) {
    ScopedFixedTextMetrics metrics(7, 14);
    constexpr int kDepth = 100000;
    auto pane = std::make_unique<CBranchPane>();
    CTreeNode* top = pane->InsertChild(HTOPNODE, "level", 0, TRUE, FALSE);
    CTreeNode* deepest = top;
    CTreeNode* level10 = nullptr;
    for (int i = 1; i < kDepth; ++i) {
        deepest = pane->InsertChild(deepest, i % 2 ? "" : "level", 0, TRUE, FALSE);
        if (i == 10)
            level10 = deepest;
        if (i % 3 == 0)
            pane->InsertSibling(deepest, "side", 0, TRUE, FALSE);
    }

    // Wide enough for every level: each label is one line.
    const int wide = 16 * (kDepth + 2) + 100;
    const int docHeight = LayOut(*pane, wide, 256);
    EXPECT_GT(docHeight, kDepth * 18);
    EXPECT_EQ(deepest->rNode.left, 16 * kDepth);
    EXPECT_EQ(pane->FindNodeByPoint(CPoint(deepest->rNode.left, deepest->rNode.top), top), deepest);

    // A narrow view: from some depth on, x is right of R and labels take no room.
    const int narrow = LayOut(*pane, 376, 256);
    EXPECT_LT(narrow, docHeight);
    EXPECT_GT(narrow, 0);

    // Closing level 10 hides everything below it: levels 0 to 10 and the
    // nodes beside levels 3, 6 and 9 remain, one line each.
    pane->ToggleNode(level10, FALSE);
    EXPECT_EQ(LayOut(*pane, wide, 256), 14 * 18);
    EXPECT_EQ(pane->FindNodeByPoint(CPoint(deepest->rNode.left, deepest->rNode.top), top), nullptr);
    pane->ToggleNode(level10, FALSE);

    pane->DeleteNode(level10, FALSE);
    EXPECT_EQ(LayOut(*pane, wide, 256), 13 * 18);
    pane.reset();

    // And a deep chain that the destructor takes apart by itself.
    pane = std::make_unique<CBranchPane>();
    CTreeNode* n = pane->InsertChild(HTOPNODE, "x", 0, TRUE, FALSE);
    for (int i = 1; i < kDepth; ++i)
        n = pane->InsertChild(n, "x", 0, TRUE, FALSE);
    pane.reset();
}

}  // namespace
