/*
 * Splits a label at its blanks, gives each distinct word a 16-bit number, and keeps for the node
 * one run in m_numbers: a count, then that many word numbers. Words and nodes are found through
 * two hash tables with linear probing, whose sizes are powers of two and which are kept at most
 * about half full, so that each probe ends at a match or a free slot. Node runs come and go, their
 * dead entries being squeezed out later, while words and their numbers stay for the object's life.
 */
#include "treeview/LabelWords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;
constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u, kBlanks = 0x2020202020202020u;

// The label is read at any alignment, hence the copy. BytesBeforeBlank and FirstBytes take the
// byte at p to be the lowest one, as on a little-endian machine.
std::uint64_t Load(const char* p) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, 8);
    return bytes;
}

// The number of bytes before the first blank among eight, 8 for none.
std::size_t BytesBeforeBlank(std::uint64_t bytes) {
    const std::uint64_t x = bytes ^ kBlanks;
    // A blank is a zero byte in x, and taking one from it sets its high bit. The borrow can mark a
    // byte above a real blank wrongly, so only the lowest mark counts.
    const std::uint64_t found = (x - kOnes) & ~x & kHighs;
    return found ? std::size_t(std::countr_zero(found)) / 8 : 8;
}

// The first `count` of eight bytes, the others zero.
std::uint64_t FirstBytes(std::uint64_t bytes, std::size_t count) { return count >= 8 ? bytes : bytes & ((std::uint64_t(1) << (8 * count)) - 1); }

std::uint32_t HashOf(std::uint64_t first, std::uint64_t last, std::string_view word) {
    std::uint64_t hash = (first ^ std::rotl(last, 29) ^ word.size()) * kMix;
    // The first sixteen bytes are in `first` and `last` already.
    for (std::size_t at = 16; at < word.size(); ++at)
        hash = (hash ^ static_cast<unsigned char>(word[at])) * kMix;
    return std::uint32_t((hash * kMix) >> 32);
}

}  // namespace

// The table must not be empty: the mask would then let any slot through. Callers grow it or test
// m_nodeCount first.
std::size_t CLabelWords::SlotOf(const CTreeNode* pNode) const {
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(pNode) >> 3;
    return std::size_t((key * kMix) >> 32) & (m_nodes.size() - 1);
}

int CLabelWords::NumberOf(std::string_view word, std::uint64_t first, std::uint64_t last) {
    if (word.empty())
        return kEmpty;
    // Growing comes before the mask is taken, and the first call also makes number 0 the empty
    // word.
    if (m_find.empty() || m_words.size() * 2 >= m_find.size())
        GrowWords();
    const std::uint32_t hash = HashOf(first, last, word);
    const std::size_t mask = m_find.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t kept = m_find[slot];
        if (kept == 0) {
            // Number 65535 is the last given out; words known already are still found after that.
            if (m_words.size() > std::numeric_limits<std::uint16_t>::max())
                return -1;
            m_find[slot] = std::uint32_t(m_words.size()) + 1;
            m_words.push_back({first, last, std::uint32_t(m_bytes.size()), std::uint32_t(word.size()), hash});
            m_bytes.append(word);
            return int(m_words.size()) - 1;
        }
        // Up to sixteen bytes, a word is its first bytes and its length.
        const KeptWord& w = m_words[kept - 1];
        if (w.first == first && w.last == last && w.length == word.size() &&
            (word.size() <= 16 || std::memcmp(m_bytes.data() + w.at, word.data(), word.size()) == 0))
            return int(kept) - 1;
    }
}

void CLabelWords::GrowWords() {
    if (m_words.empty())
        m_words.push_back({0, 0, 0, 0, 0});  // the empty word, never looked up
    m_find.assign(std::max<std::size_t>(1024, m_find.size() * 2), 0);
    const std::size_t mask = m_find.size() - 1;
    // The kept hashes save reading the words again, and as all differ, the first free slot will
    // do.
    for (std::size_t number = 1; number < m_words.size(); ++number) {
        std::size_t slot = m_words[number].hash & mask;
        while (m_find[slot] != 0)
            slot = (slot + 1) & mask;
        m_find[slot] = std::uint32_t(number) + 1;
    }
}

bool CLabelWords::Note(const CTreeNode* pNode, std::string_view label) {
    m_label.clear();
    const char* const p = label.data();
    const std::size_t size = label.size();
    // Each word is found, and told apart from others, by the sixteen bytes
    // at its start: read from the label, or near its end from a copy of its
    // last bytes followed by zeros.
    char tail[16];
    for (std::size_t at = 0;;) {
        const char* window = p + at;
        // Fewer than sixteen bytes are left, so reading in place would pass the label's end.
        if (at + 16 > size) {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, p + at, size - at);
            window = tail;
        }
        const std::uint64_t low = Load(window), high = Load(window + 8);
        std::size_t length = BytesBeforeBlank(low);
        if (length == 8)
            length += BytesBeforeBlank(high);
        if (length == 16) {
            const void* found = std::memchr(p + at + 16, ' ', size - std::min(size, at + 16));
            length = (found ? std::size_t(static_cast<const char*>(found) - p) : size) - at;
        }
        length = std::min(length, size - at);
        const int number = length <= kLongestWord
                               ? NumberOf(label.substr(at, length), FirstBytes(low, length), length > 8 ? FirstBytes(high, length - 8) : 0)
                               : -1;
        if (number < 0 || m_label.size() == kMostWords) {
            Forget(pNode);
            return false;
        }
        m_label.push_back(std::uint16_t(number));
        // A label ending in a blank goes round once more with `at` equal to the size: "ab " gives
        // "ab", then the empty word.
        if (at + length == size)
            break;
        at += length + 1;
    }
    if (m_label.size() < 2) {
        Forget(pNode);
        return false;
    }
    // Compacting moves runs, so it must come before the new run's place is taken.
    if (m_numbers.size() > 2 * m_live + 65536)
        Compact();
    if (m_nodes.empty() || (m_nodeCount + 1) * 2 > m_nodes.size())
        GrowNodes();
    const std::uint32_t at = std::uint32_t(m_numbers.size());
    m_numbers.push_back(std::uint16_t(m_label.size()));
    m_numbers.insert(m_numbers.end(), m_label.begin(), m_label.end());
    m_live += m_label.size() + 1;
    const std::size_t mask = m_nodes.size() - 1;
    for (std::size_t slot = SlotOf(pNode);; slot = (slot + 1) & mask) {
        NodeSlot& s = m_nodes[slot];
        if (s.node == pNode) {
            // The node's old run is only counted out here; its entries stay until Compact.
            m_live -= std::size_t(m_numbers[s.at]) + 1;
            s.at = at;
            return true;
        }
        if (!s.node) {
            s = {pNode, at};
            ++m_nodeCount;
            return true;
        }
    }
}

void CLabelWords::Forget(const CTreeNode* pNode) {
    if (m_nodeCount == 0)
        return;
    const std::size_t mask = m_nodes.size() - 1;
    std::size_t slot = SlotOf(pNode);
    while (m_nodes[slot].node != pNode) {
        if (!m_nodes[slot].node)
            return;
        slot = (slot + 1) & mask;
    }
    m_live -= std::size_t(m_numbers[m_nodes[slot].at]) + 1;
    --m_nodeCount;
    // The nodes after it in its run move up where their own slot allows, so
    // that no search stops early at the gap.
    for (std::size_t next = (slot + 1) & mask;; next = (next + 1) & mask) {
        const NodeSlot moved = m_nodes[next];
        if (!moved.node)
            break;
        // With the gap at slot 5 and a node at slot 7, home 4 gives 3 >= 2 and it moves; home 6
        // gives 1 < 2 and it stays, as a search from 6 never looks at 5.
        const std::size_t home = SlotOf(moved.node);
        // The moved node may fill the gap unless its home lies after the gap,
        // up to where it is now, going round.
        if (((next - home) & mask) >= ((next - slot) & mask)) {
            m_nodes[slot] = moved;
            slot = next;
        }
    }
    m_nodes[slot] = {nullptr, 0};
}

// Words are left alone, so numbers given out keep their meaning.
void CLabelWords::Clear() {
    m_nodes.clear();
    m_nodeCount = 0;
    m_numbers.clear();
    m_live = 0;
}

// The span points into m_numbers, so it holds only until the next Note or Clear.
std::span<const std::uint16_t> CLabelWords::WordsOf(const CTreeNode* pNode) const {
    if (m_nodeCount == 0)
        return {};
    const std::size_t mask = m_nodes.size() - 1;
    for (std::size_t slot = SlotOf(pNode);; slot = (slot + 1) & mask) {
        const NodeSlot& s = m_nodes[slot];
        if (s.node == pNode)
            return std::span<const std::uint16_t>(m_numbers.data() + s.at + 1, m_numbers[s.at]);
        if (!s.node)
            return {};
    }
}

void CLabelWords::GrowNodes() {
    std::vector<NodeSlot> old = std::move(m_nodes);
    m_nodes.assign(std::max<std::size_t>(1024, old.size() * 2), NodeSlot{nullptr, 0});
    const std::size_t mask = m_nodes.size() - 1;
    for (const NodeSlot& s : old)
        if (s.node) {
            std::size_t slot = SlotOf(s.node);
            while (m_nodes[slot].node)
                slot = (slot + 1) & mask;
            m_nodes[slot] = s;
        }
}

// Each run is copied with its count from its old place before its slot is redirected. What remains
// is exactly the live entries, so m_live needs no change.
void CLabelWords::Compact() {
    std::vector<std::uint16_t> kept;
    kept.reserve(m_live);
    for (NodeSlot& s : m_nodes)
        if (s.node) {
            const std::uint32_t at = std::uint32_t(kept.size());
            kept.insert(kept.end(), m_numbers.begin() + s.at, m_numbers.begin() + s.at + 1 + m_numbers[s.at]);
            s.at = at;
        }
    m_numbers = std::move(kept);
}
