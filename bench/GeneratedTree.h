#pragma once
// Deterministic trees for the benchmarks: outlines shaped like the sample,
// with labels made of the sample's kind of words and punctuation.

#include "treeview/BranchPane.h"

#include <iterator>
#include <random>
#include <string>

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
// each group with a few lines, labels of 8 to 170 characters.
inline void Generate(CBranchPane& pane, int count) {
    std::mt19937 rng(20240607u + unsigned(count));
    std::uniform_int_distribution<std::size_t> length(8, 170);
    std::uniform_int_distribution<int> lines(2, 6);
    int made = 0;
    auto add = [&](CTreeNode* parent) {
        ++made;
        return pane.InsertChild(parent, CString(Words(rng, length(rng))), 0, TRUE, FALSE);
    };
    while (made < count) {
        CTreeNode* entry = add(HTOPNODE);
        for (int g = 0; g < 4 && made < count; ++g) {
            CTreeNode* group = add(entry);
            for (int n = lines(rng); n > 0 && made < count; --n)
                add(group);
        }
    }
}

}  // namespace bench
