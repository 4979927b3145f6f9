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

// The same kinds of words in other scripts: Chinese without blanks between
// its words, as it is written; Arabic, joined and right to left; and a mix
// of English, Chinese, Arabic, Greek, Cyrillic, Hebrew, Devanagari, Japanese
// and emoji words between blanks.
enum class Script { English, Chinese, Arabic, Mixed };

inline const char* const kChineseWords[] = {"花园", "一封", "信", "写", "季节", "从不", "完成", "，", "回答", "春天", "蜜蜂", "耐心", "蜂巢",
                                            "故事", "桥", "河岸", "真正的", "工作", "一针", "地图", "承诺", "有人", "回来", "。", "大海",
                                            "秘密", "勇气", "大多", "是", "收拾", "行李", "夜晚", "旅行", "两把", "刷子", "笔记本", "明天"};
inline const char* const kArabicWords[] = {"الحديقة", "رسالة", "مكتوبة", "الفصول", "لا", "تكتمل", "أبدا،", "أجاب", "الربيع", "النحل",
                                           "الصبر:", "الخلية", "قصة", "جسر", "الضفاف", "العمل", "غرزة", "خريطة", "وعد", "عاد", "البحر",
                                           "أسرار", "الشجاعة", "الليل", "السفر", "فرشاتان،", "دفتر", "الغد", "في", "من", "و"};
inline const char* const kMixedWords[] = {"the", "garden", "letter", "花园", "一封信", "الحديقة", "رسالة", "κήπος", "γράμμα", "сад",
                                          "письмо", "גן", "מכתב", "बगीचा", "पत्र", "庭の", "手紙", "🌸", "🐝", "spring;", "春天", "الربيع",
                                          "bees", "蜜蜂", "النحل", "Μέλισσες", "пчёлы", "tomorrow's"};

// The characters of UTF-8 text, counted as code points.
inline std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Words (in English separated by single blanks), cut to exactly `length`
// characters.
inline std::string Words(std::mt19937& rng, std::size_t length, Script script = Script::English) {
    if (script == Script::English) {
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
    const char* const* words = script == Script::Chinese ? kChineseWords : script == Script::Arabic ? kArabicWords : kMixedWords;
    const std::size_t count = script == Script::Chinese ? std::size(kChineseWords) : script == Script::Arabic ? std::size(kArabicWords)
                                                                                                           : std::size(kMixedWords);
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    std::string text;
    std::size_t characters = 0;
    while (characters < length) {
        std::string word = words[pick(rng)];
        if (!text.empty() && script != Script::Chinese)
            word = " " + word;
        text += word;
        characters += CharacterCount(word);
    }
    // Back to exactly `length` characters, cut before a character.
    while (characters > length) {
        std::size_t end = text.size() - 1;
        while ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.resize(end);
        --characters;
    }
    return text;
}

// `count` open nodes in an outline like the sample's: entries with groups,
// each group with a few lines, labels of 8 to 170 characters. In another
// `script`, the outline and every label's number of characters are the
// English tree's, so that the two compare character for character. Built as the
// sample is, each node inserted as the first child, so that the nodes lie in
// memory in the reverse of display order; or, with `displayOrder`, each
// appended after the one before, so that memory follows display order.
// `parents` receives, per node in creation order, the index of its parent
// (-1 for the top level) and `labels` its label, when given.
inline void Generate(CBranchPane& pane, int count, bool displayOrder = false, std::vector<std::pair<std::string, int>>* nodes = nullptr,
                     Script script = Script::English) {
    std::mt19937 rng(20240607u + unsigned(count));
    std::mt19937 scriptRng(20270103u + unsigned(count));
    std::uniform_int_distribution<std::size_t> length(8, 170);
    std::uniform_int_distribution<int> lines(2, 6);
    int made = 0;
    CTreeNode* lastEntry = nullptr;
    auto add = [&](CTreeNode* parent, CTreeNode* after, int parentIndex) {
        ++made;
        const std::size_t characters = length(rng);
        // The English words are drawn in every script, so that the outline
        // drawn from the same generator stays the English tree's.
        std::string label = Words(rng, characters);
        if (script != Script::English)
            label = Words(scriptRng, characters, script);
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

// The shapes hardest for keys and queries: a million siblings, some of whose
// labels wrap; a chain a hundred thousand deep with a leaf beside every third
// level and every other label empty; an 8 MiB label without blanks between
// two short ones.
inline void ManySiblings(CBranchPane& pane) {
    for (int i = 0; i < 1000000; ++i)
        pane.InsertChild(HTOPNODE, i % 7 ? "leaf" : "a leaf with words that wrap over lines", 0, TRUE, FALSE);
}

inline void DeepChain(CBranchPane& pane) {
    CTreeNode* node = pane.InsertChild(HTOPNODE, "level", 0, TRUE, FALSE);
    for (int i = 1; i < 100000; ++i) {
        node = pane.InsertChild(node, i % 2 ? "" : "level", 0, TRUE, FALSE);
        if (i % 3 == 0)
            pane.InsertSibling(node, "side", 0, TRUE, FALSE);
    }
}

inline void HugeLabel(CBranchPane& pane) {
    pane.InsertChild(HTOPNODE, "after", 0, TRUE, FALSE);
    pane.InsertChild(HTOPNODE, CString(std::string(8 << 20, 'w')), 0, TRUE, FALSE);
    pane.InsertChild(HTOPNODE, "before", 0, TRUE, FALSE);
}

}  // namespace bench
