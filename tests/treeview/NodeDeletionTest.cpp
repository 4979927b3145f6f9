// Which nodes DeleteNode and the destructor delete, and in which order: each
// node after its own subtree, a sibling list from its last node backwards.
// The order of deletion is watched by replacing the global operator delete
// in this test program.

#include "treeview/BranchPane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t kMaxRecorded = 1 << 16;
void* g_deleted[kMaxRecorded];
std::size_t g_deletedCount = 0;
bool g_recording = false;

void Record(void* p) {
    if (g_recording && p && g_deletedCount < kMaxRecorded)
        g_deleted[g_deletedCount++] = p;
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    Record(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Record(p);
    std::free(p);
}

namespace {

// Every node below `first`'s list, open or not, in display order.
void PreOrder(CTreeNode* first, std::vector<CTreeNode*>& out) {
    for (CTreeNode* n = first; n; n = n->pSibling) {
        out.push_back(n);
        PreOrder(n->pChild, out);
    }
}

// The nodes deleted since recording started, in order, among `candidates`.
std::vector<CTreeNode*> StopRecording(const std::vector<CTreeNode*>& candidates) {
    g_recording = false;
    std::unordered_set<void*> wanted(candidates.begin(), candidates.end());
    std::vector<CTreeNode*> order;
    for (std::size_t i = 0; i < g_deletedCount; ++i)
        if (wanted.count(g_deleted[i]))
            order.push_back(static_cast<CTreeNode*>(g_deleted[i]));
    return order;
}

void StartRecording() {
    g_deletedCount = 0;
    g_recording = true;
}

// Builds a tree of `fanout` children per node, `depth` levels, closing every
// second node so that hidden subtrees are among those deleted.
void Grow(CBranchPane& pane, CTreeNode* parent, int depth, int fanout, int& counter) {
    if (depth == 0)
        return;
    for (int i = 0; i < fanout; ++i) {
        CTreeNode* child = pane.InsertChild(parent, "n", 0, TRUE, FALSE);
        if (++counter % 2 == 0)
            pane.ToggleNode(child, FALSE);
        Grow(pane, child, depth - 1, fanout, counter);
    }
}

TEST(NodeDeletion, DeleteNodeDeletesTheWholeSubtreeEachNodeAfterItsOwn) {
    CBranchPane pane;
    int counter = 0;
    CTreeNode* keep = pane.InsertChild(HTOPNODE, "keep", 0, TRUE, FALSE);
    CTreeNode* doomed = pane.InsertChild(HTOPNODE, "doomed", 0, TRUE, FALSE);
    Grow(pane, doomed, 4, 3, counter);
    pane.ToggleNode(doomed, FALSE);  // also the hidden children of a closed node go

    std::vector<CTreeNode*> preOrder{doomed};
    PreOrder(doomed->pChild, preOrder);
    ASSERT_EQ(preOrder.size(), 1u + 3 + 9 + 27 + 81);

    StartRecording();
    pane.DeleteNode(doomed, FALSE);
    const std::vector<CTreeNode*> deleted = StopRecording(preOrder);

    // The reverse of display order is exactly "last sibling's subtree first,
    // each node after its own subtree".
    std::vector<CTreeNode*> expected(preOrder.rbegin(), preOrder.rend());
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(pane.m_pTopNode->pChild, keep);
    EXPECT_EQ(keep->pSibling, nullptr);
}

TEST(NodeDeletion, DestructorDeletesEveryNodeAndTheTopNodeLast) {
    std::vector<CTreeNode*> expected;
    {
        auto* pane = new CBranchPane;
        int counter = 0;
        Grow(*pane, pane->m_pTopNode, 3, 4, counter);
        PreOrder(pane->m_pTopNode->pChild, expected);
        std::reverse(expected.begin(), expected.end());
        expected.push_back(pane->m_pTopNode);

        StartRecording();
        delete pane;
    }
    EXPECT_EQ(StopRecording(expected), expected);
}

TEST(NodeDeletion, DeleteNodeRecursiveTakesTheListFromTheGivenNodeOn) {
    CBranchPane pane;
    CTreeNode* parent = pane.InsertChild(HTOPNODE, "P", 0, TRUE, FALSE);
    CTreeNode* c = pane.InsertChild(parent, "c", 0, TRUE, FALSE);
    pane.InsertChild(c, "c1", 0, TRUE, FALSE);
    CTreeNode* b = pane.InsertChild(parent, "b", 0, TRUE, FALSE);
    pane.InsertChild(b, "b1", 0, TRUE, FALSE);
    CTreeNode* a = pane.InsertChild(parent, "a", 0, TRUE, FALSE);

    std::vector<CTreeNode*> fromB;
    PreOrder(b, fromB);
    // PreOrder from b walks b's siblings as well: b, b1, c, c1.
    ASSERT_EQ(fromB.size(), 4u);
    StartRecording();
    pane.DeleteNodeRecursive(b);
    EXPECT_EQ(StopRecording(fromB), std::vector<CTreeNode*>(fromB.rbegin(), fromB.rend()));
    // The caller discards the list; nothing was unlinked.
    a->pSibling = nullptr;
    EXPECT_EQ(parent->pChild, a);
}

}  // namespace
