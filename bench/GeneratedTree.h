#pragma once
// Deterministic trees for the benchmarks: outlines shaped like the sample,
// with labels made of the sample's kind of words and punctuation.

#include "treeview/BranchPane.h"

#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline const char* const kWords[] = {"the", "a", "of", "and", "garden", "letter", "written", "seasons;", "it's", "never", "quite", "finished,",
                                     "answered", "spring", "without", "fail.", "bees", "patience:", "hive", "story", "bridge", "banks",
                                     "(the", "rest)", "'real'", "work", "stitch", "by", "map", "promise", "someone", "came", "back;", "sea",
                                     "doesn't", "keep", "secrets", "Courage", "is", "mostly", "matter", "packing", "night", "before!", "I",
                                     "travel", "light:", "two", "brushes,", "one", "coat", "notebook", "stubborn", "belief", "tomorrow's"};

// Words separated by single blanks, cut to exactly `length` characters.
inline std::string Words(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
    std::string text;
    while (text.size() < length) {
        if (!text.empty())
            text += ' ';
        text += kWords[pick(rng)];
    }
    text.resize(length);
    return text;
}

// `count` open nodes in an outline like the sample's: entries with groups,
// each group with a few lines, labels of 8 to 170 characters. Built as the
// sample is, each node inserted as the first child, so that the nodes lie in
// memory in the reverse of display order; or, with `displayOrder`, each
// appended after the one before, so that memory follows display order.
// `parents` receives, per node in creation order, the index of its parent
// (-1 for the top level) and `labels` its label, when given.
inline void Generate(CBranchPane& pane, int count, bool displayOrder = false, std::vector<std::pair<std::string, int>>* nodes = nullptr) {
    std::mt19937 rng(20240607u + unsigned(count));
    std::uniform_int_distribution<std::size_t> length(8, 170);
    std::uniform_int_distribution<int> lines(2, 6);
    int made = 0;
    CTreeNode* lastEntry = nullptr;
    auto add = [&](CTreeNode* parent, CTreeNode* after, int parentIndex) {
        ++made;
        const std::string label = Words(rng, length(rng));
        if (nodes)
            nodes->emplace_back(label, parentIndex);
        if (displayOrder && after)
            return pane.InsertSibling(after, CString(label), 0, TRUE, FALSE);
        return pane.InsertChild(parent, CString(label), 0, TRUE, FALSE);
    };
    while (made < count) {
        const int entryIndex = made;
        CTreeNode* entry = add(HTOPNODE, lastEntry, -1);
        lastEntry = entry;
        CTreeNode* lastGroup = nullptr;
        for (int g = 0; g < 4 && made < count; ++g) {
            const int groupIndex = made;
            CTreeNode* group = add(entry, lastGroup, entryIndex);
            lastGroup = group;
            CTreeNode* lastLine = nullptr;
            for (int n = lines(rng); n > 0 && made < count; --n)
                lastLine = add(group, lastLine, groupIndex);
        }
    }
}

}  // namespace bench
