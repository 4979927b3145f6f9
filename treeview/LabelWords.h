#pragma once
// CLabelWords: the words of a view's labels that hold UTF-8 sequences
// between blanks, each word kept once under a number, and for each such
// label the numbers of its words in order. The layout measures each word once
// in a font and counts such a label's lines from its words' widths, without
// reading the label again; the words are found once, when the label is
// stored.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTreeNode;

class CLabelWords {
public:
    // The number of the empty word, which stands between two blanks in a
    // row and before a blank that starts or ends a label.
    static constexpr std::uint16_t kEmpty = 0;
    // A label of more words is read as it is: its lines may be too many to
    // count without line marks.
    static constexpr std::size_t kMostWords = 1000;
    // A label with a longer word is read as it is too: its words are kept
    // by their bytes, and a few such labels are all the view holds.
    static constexpr std::size_t kLongestWord = 256;

    // Notes the words of the node's label: a label with at least one blank,
    // of at most kMostWords words of at most kLongestWord bytes. Returns false, and keeps nothing for the
    // node, for any other label, or once the words have used every number.
    bool Note(const CTreeNode* pNode, std::string_view label);
    // Keeps nothing more for the node.
    void Forget(const CTreeNode* pNode);
    void Clear();
    bool Empty() const { return m_nodeCount == 0; }

    // The words of a noted node's label, one more than its blanks; empty for
    // a node not noted.
    std::span<const std::uint16_t> WordsOf(const CTreeNode* pNode) const;
    // The word with that number, and how many numbers are given out.
    std::string_view Word(std::uint16_t number) const {
        return std::string_view(m_bytes).substr(m_words[number].at, m_words[number].length);
    }
    std::size_t WordCount() const { return m_words.size(); }
    // Asks for the cache line where WordsOf will look for the node; only
    // while some node is noted.
    void Prefetch(const CTreeNode* pNode) const { __builtin_prefetch(&m_nodes[SlotOf(pNode)]); }

private:
    // The number of a word, given it when it first comes; -1 when every
    // number is given out.
    // `first` and `last`: its first sixteen bytes, zeros past its end.
    int NumberOf(std::string_view word, std::uint64_t first, std::uint64_t last);
    std::size_t SlotOf(const CTreeNode* pNode) const;
    void GrowNodes();
    void GrowWords();
    // Moves the kept labels' words together once most of what is kept
    // belongs to labels that changed or went.
    void Compact();

    struct KeptWord {
        std::uint64_t first, last;
        std::uint32_t at;
        std::uint32_t length;
        std::uint32_t hash;
    };
    std::string m_bytes;                // every word's bytes, one after another
    std::vector<KeptWord> m_words;          // by number
    std::vector<std::uint32_t> m_find;  // open addressing: a word's number + 1, 0 for a free slot

    // Per node, where its label's words are kept in m_numbers: the count,
    // then the numbers. Open addressing with linear probing; a node that is
    // forgotten leaves no gap.
    struct NodeSlot {
        const CTreeNode* node;
        std::uint32_t at;
    };
    std::vector<NodeSlot> m_nodes;
    std::size_t m_nodeCount = 0;
    std::vector<std::uint16_t> m_numbers;
    std::size_t m_live = 0;  // entries of m_numbers that a kept node's label uses
    std::vector<std::uint16_t> m_label;  // the numbers of the label being noted
};
