// Nodes whose labels the layout counts from their length live side by side
// in slabs, others on the heap. Made, relabelled and deleted in any order,
// each keeps its own room and label, and a slab whose nodes are all gone is
// given back.

#include "platform/base/Utf8.h"
#include "treeview/BranchPane.h"
#include "treeview/NodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A label of wide characters only, different for each `n`, or an English one.
std::string Label(int n, bool wide) {
    if (!wide)
        return "node " + std::to_string(n);
    std::string text;
    for (int i = 0; i < 1 + n % 7; ++i)
        AppendUtf8(text, char32_t(0x4E00 + (n * 7 + i) % 20000));
    return text;
}

void Shown(CTreeNode* first, std::vector<CTreeNode*>& out) {
    for (CTreeNode* n = first; n; n = n->pSibling) {
        out.push_back(n);
        Shown(n->pChild, out);
    }
}

// Every node of the view is one the model holds, with its label, and no two
// share a byte.
void ExpectTreeIs(CBranchPane& pane, const std::map<CTreeNode*, std::string>& model) {
    std::vector<CTreeNode*> nodes;
    Shown(pane.m_pTopNode->pChild, nodes);
    ASSERT_EQ(nodes.size(), model.size());
    for (CTreeNode* n : nodes) {
        const auto found = model.find(n);
        ASSERT_NE(found, model.end());
        ASSERT_EQ(n->csLabel.str(), found->second);
    }
    std::sort(nodes.begin(), nodes.end());
    for (std::size_t i = 1; i < nodes.size(); ++i)
        ASSERT_GE(reinterpret_cast<char*>(nodes[i]) - reinterpret_cast<char*>(nodes[i - 1]), std::ptrdiff_t(sizeof(CTreeNode)));
}

TEST(NodePool, NodesMadeRelabelledAndDeletedInAnyOrderKeepTheirOwnRoomAndLabel) {
    std::mt19937 rng(20270104u);
    std::map<CTreeNode*, std::string> model;
    {
        CBranchPane pane;
        std::vector<CTreeNode*> live;
        int made = 0;
        auto make = [&](bool wide) {
            const std::string label = Label(made++, wide);
            CTreeNode* node = live.empty() || rng() % 4 == 0 ? pane.InsertChild(HTOPNODE, CString(label), 0, TRUE, FALSE)
                            : rng() % 2                      ? pane.InsertChild(live[rng() % live.size()], CString(label), 0, TRUE, FALSE)
                                                             : pane.InsertSibling(live[rng() % live.size()], CString(label), 0, TRUE, FALSE);
            live.push_back(node);
            model[node] = label;
        };
        // Several slabs' worth, then deletions of whole subtrees mixed with
        // new nodes of either kind and labels changing kind.
        for (int i = 0; i < 3000; ++i)
            make(i % 3 != 0);
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 150 && !live.empty(); ++i) {
                CTreeNode* doomed = live[rng() % live.size()];
                std::vector<CTreeNode*> gone{doomed};
                Shown(doomed->pChild, gone);
                for (CTreeNode* n : gone) {
                    model.erase(n);
                    live.erase(std::find(live.begin(), live.end(), n));
                }
                pane.DeleteNode(doomed, FALSE);
            }
            for (int i = 0; i < 150; ++i)
                make(rng() % 2);
            for (int i = 0; i < 20 && !live.empty(); ++i) {
                CTreeNode* node = live[rng() % live.size()];
                const std::string label = Label(made++, rng() % 2);
                node->csLabel = CString(label);
                model[node] = label;
            }
            ExpectTreeIs(pane, model);
            if (HasFatalFailure())
                return;
        }
        EXPECT_GT(CNodePool::Slabs(), 2u);
    }
    // The view is gone with all its nodes; one slab may wait for the next.
    EXPECT_LE(CNodePool::Slabs(), 1u);
}

}  // namespace
