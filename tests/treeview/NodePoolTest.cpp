// The pool that keeps nodes whose labels are counted by their words: nodes
// asked for one after another lie one after another, and none is handed out
// twice while it lives, however nodes are given back and asked for again.

#include "treeview/NodePool.h"

#include "treeview/TreeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(NodePool, HandsOutNodesInOrderAndNeverOneThatLives) {
    constexpr std::size_t kSize = sizeof(CTreeNode);
    struct Held {
        unsigned char* at;
        unsigned char mark;
    };
    std::vector<Held> held;
    std::mt19937 rng(3u);
    auto take = [&] {
        auto* at = static_cast<unsigned char*>(CNodePool::Allocate(kSize));
        const auto mark = static_cast<unsigned char>(rng());
        std::memset(at, mark, kSize);
        held.push_back({at, mark});
    };
    for (int i = 0; i < 2000; ++i)
        take();
    // Most nodes follow the one asked for before them.
    int following = 0;
    for (std::size_t i = 1; i < held.size(); ++i)
        following += held[i].at == held[i - 1].at + kSize;
    EXPECT_GT(following, 1900);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(held.begin(), held.end(), rng);
        for (std::size_t k = held.size() / 2; k < held.size(); ++k)
            CNodePool::Release(held[k].at);
        held.resize(held.size() / 2);
        while (held.size() < 2000)
            take();
        // Every node still holds what was written in it: no two overlap.
        for (const Held& h : held)
            ASSERT_TRUE(std::all_of(h.at, h.at + kSize, [&](unsigned char b) { return b == h.mark; }));
    }
    for (const Held& h : held)
        CNodePool::Release(h.at);
}

}  // namespace
