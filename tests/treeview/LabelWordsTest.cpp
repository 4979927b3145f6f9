// The words the view notes of its labels: which labels are noted, that a
// noted label's words give back its bytes, and that every node's words stay
// found while thousands of others are noted again, forgotten and moved
// together.

#include "treeview/LabelWords.h"

#include "treeview/TreeNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The label the noted words make, blanks between them.
std::string Joined(const CLabelWords& words, const CTreeNode* node) {
    std::string text;
    bool first = true;
    for (std::uint16_t number : words.WordsOf(node)) {
        if (!first)
            text += ' ';
        text += words.Word(number);
        first = false;
    }
    return text;
}

TEST(LabelWords, NotesLabelsWithBlanksAndGivesBackTheirBytes) {
    std::string manyWords, longWord(CLabelWords::kLongestWord + 1, 'w');
    for (std::size_t i = 0; i < CLabelWords::kMostWords; ++i)
        manyWords += i ? " κ" : "κ";
    const struct {
        const char* what;
        std::string label;
        bool noted;
    } labels[] = {
        {"words in several scripts", "the 花园 الحديقة κήπος 🌸", true},
        {"blanks at both ends and two in a row", " сад  письмо ", true},
        {"a blank alone", " ", true},
        {"as many words as are noted", manyWords, true},
        {"one word more", manyWords + " κ", false},
        {"no blank", "花园一封信", false},
        {"empty", "", false},
        {"a word too long", "a " + longWord, false},
    };
    CLabelWords words;
    std::vector<std::unique_ptr<CTreeNode>> nodes;
    for (const auto& label : labels) {
        SCOPED_TRACE(label.what);
        nodes.push_back(std::make_unique<CTreeNode>());
        EXPECT_EQ(words.Note(nodes.back().get(), label.label), label.noted);
        EXPECT_EQ(words.WordsOf(nodes.back().get()).empty(), !label.noted);
        if (label.noted) {
            EXPECT_EQ(Joined(words, nodes.back().get()), label.label);
        }
    }
    // A word comes under one number, however often it comes.
    CTreeNode again;
    ASSERT_TRUE(words.Note(&again, "κήπος the κήπος"));
    const auto numbers = words.WordsOf(&again);
    EXPECT_EQ(numbers[0], numbers[2]);
    EXPECT_EQ(numbers[1], words.WordsOf(nodes[0].get())[0]);
    // A node whose label is no longer noted keeps nothing.
    EXPECT_FALSE(words.Note(&again, "κήπος"));
    EXPECT_TRUE(words.WordsOf(&again).empty());
}

TEST(LabelWords, EveryNodeKeepsItsWordsWhileOthersChangeAndGo) {
    static const char* const pool[] = {"the", "花园", "الحديقة", "κήπος", "сад", "🐝", "गन", "", "tomorrow's"};
    std::mt19937 rng(7u);
    auto label = [&] {
        std::string text;
        for (int n = 2 + int(rng() % 12); n > 0; --n)
            text += std::string(pool[rng() % std::size(pool)]) + (n > 1 ? " " : "");
        return text;
    };
    CLabelWords words;
    std::vector<std::unique_ptr<CTreeNode>> nodes(6000);
    std::vector<std::string> labels(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i] = std::make_unique<CTreeNode>();
        labels[i] = label();
        ASSERT_TRUE(words.Note(nodes[i].get(), labels[i]));
    }
    // Enough notes again that most of what was kept is no longer used, and
    // nodes forgotten in the middle of the runs of others.
    for (int step = 0; step < 120000; ++step) {
        const std::size_t i = rng() % nodes.size();
        if (rng() % 4 == 0) {
            words.Forget(nodes[i].get());
            labels[i].clear();
        } else {
            labels[i] = label();
            ASSERT_TRUE(words.Note(nodes[i].get(), labels[i]));
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "node " << i);
        ASSERT_EQ(Joined(words, nodes[i].get()), labels[i]);
    }
}

}  // namespace
