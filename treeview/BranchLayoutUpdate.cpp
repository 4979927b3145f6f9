// Bringing the kept layout up to the tree as it is now: each label's lines
// counted at its width (kept while the width and font allow), the children's
// lists filled or restacked, and the reported changes followed from the
// deepest up.

#include "treeview/BranchLayout.h"

#include "platform/base/Utf8.h"

#include "treeview/LayoutMath.h"
#include "treeview/LineWrapper.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>

using layoutmath::AddHeights;
using layoutmath::Saturate;

namespace {

// A node keeps the low bits of the font epoch it was wrapped in (seven, so
// that the eighth of their byte notes whether the label is ASCII), and the
// width range its line count holds for up to this far.
constexpr std::uint32_t kEpochMask = 0x7F;
constexpr long long kMaxSpan = 0xFFFF;

// A word wider than the line goes one cluster a line, which for text
// without blanks is most of its lines: they are counted at once, after the
// line the wrapper says held only its first cluster, with the marks of the
// lines from `lines` on. Kept out of the loop over the lines, which most
// labels never need it in.
struct OneClusterRun {
    int end, lines;
    long long low, high;  // the widths that give the same lines
};

[[gnu::noinline]] OneClusterRun CountOneClusterLines(CLineWrapper& wrapper, int available, int start, int lines, int perMark,
                                                     std::vector<int>& marks) {
    int end;
    const int run = wrapper.OneClusterLines(start, available, &end);
    if (run == 0)
        return {start, 0, LLONG_MIN, LLONG_MAX};
    // The run's lines start at its clusters, one after another.
    for (int mark = (lines + perMark - 1) / perMark * perMark, line = lines, at = start; mark < lines + run; mark += perMark) {
        at = wrapper.AfterClusters(at, mark - line);
        line = mark;
        marks.push_back(at);
    }
    return {end, run, wrapper.LowWidth(), wrapper.HighWidth()};
}

// Asks for the cache lines of a node that a layout reads and writes: from its
// rectangle's stamp, the first field the layout reads, to its end.
void PrefetchLaidOutFields(const CTreeNode* pNode) {
    constexpr std::ptrdiff_t kCacheLine = 64;
    const char* first = reinterpret_cast<const char*>(&pNode->rNode.m_uStamp);
    const char* last = reinterpret_cast<const char*>(pNode + 1) - 1;
    for (const char* p = first; p < last; p += kCacheLine)
        __builtin_prefetch(p);
    __builtin_prefetch(last);
}

}  // namespace

void CBranchLayout::ForgetWrap(CTreeNode* pNode) {
    pNode->m_uWrapSpan = 0;
    pNode->m_bWrapEvenly = false;
    if (!m_lineMarks.empty())
        m_lineMarks.erase(pNode);
}

void CBranchLayout::ForgetAllWraps(bool bLinkedIn) {
    // Every node of the tree, shown or not. After a caller's links any node
    // may come from another view, which noted its label: each is read as it
    // is from then on, until its label changes.
    std::vector<CTreeNode*> stack;
    for (CTreeNode* c = m_pTop->pChild; c; c = c->pSibling)
        stack.push_back(c);
    while (!stack.empty()) {
        CTreeNode* n = stack.back();
        stack.pop_back();
        ForgetWrap(n);
        if (bLinkedIn)
            n->m_bNotedLabel = false;
        for (CTreeNode* c = n->pChild; c; c = c->pSibling)
            stack.push_back(c);
    }
}

inline void CBranchLayout::KeepLineCount(CTreeNode* pNode, int lines, long long fitLow, long long fitHigh) {
    // Marks hold for this width's lines only.
    if (!m_marks.empty())
        m_lineMarks[pNode].swap(m_marks);
    else if (!m_lineMarks.empty())
        m_lineMarks.erase(pNode);
    pNode->m_iLines = lines;
    pNode->m_bWrapEvenly = false;
    const int kept = Saturate(fitLow);
    pNode->m_iWrapLow = kept;
    // fitHigh may be unbounded: the span is capped before the subtraction.
    pNode->m_uWrapSpan = std::uint16_t(std::clamp<long long>(std::min(fitHigh, (long long)kept + kMaxSpan) - kept, 0, kMaxSpan));
}

inline void CBranchLayout::CountLines(CTreeNode* pNode, int available, int length) {
    // An ASCII label, nearly every label of an English tree, is counted by
    // the byte scan in one pass, here in the layout's walk.
    if (pNode->m_bAsciiLabel) {
        CLineWrapper& wrapper = *m_pWrapper;
        wrapper.SetText(pNode->csLabel.GetString(), length, true);
        m_marks.clear();
        if (const int lines = wrapper.ByteLines(available, kLinesPerMark, m_marks); lines >= 0) {
            KeepLineCount(pNode, lines, wrapper.LowWidth(), wrapper.HighWidth());
            return;
        }
    }
    CountOtherLines(pNode, available, length);
}

inline void CBranchLayout::Wrap(CTreeNode* pNode, long long room) {
    // A rectangle a full pass left stands no longer: the layout says it now.
    if (pNode->rNode.m_uStamp == CNodeRect::kStanding)
        pNode->rNode.m_uStamp = CNodeRect::kLaidOutSince;
    const std::uint8_t epoch = std::uint8_t(m_uEpoch & kEpochMask);
    const bool countHeld = pNode->m_uWrapEpoch == epoch;
    pNode->m_bLaidOut = true;
    pNode->m_bNoRoom = false;
    pNode->m_bLabelChanged = false;
    // The epoch shares its byte with the label's ASCII note, and writing it
    // costs a read of the byte: it is written only when it changes, which
    // it does not in a resize.
    if (!countHeld)
        pNode->m_uWrapEpoch = epoch;
    const int length = pNode->csLabel.GetLength();
    if (length > 0 && room > 0) {
        // The lines are counted again only when the width left the range for
        // which the last count holds, or the font changed.
        const int available = Saturate(room);
        const long long low = pNode->m_iWrapLow;
        if (countHeld && pNode->m_bWrapEvenly)
            pNode->m_iLines = CLineWrapper::EvenLines(pNode->m_iWrapLow, pNode->m_uWrapSpan, available);
        else if (!(countHeld && available > low && available <= low + pNode->m_uWrapSpan))
            CountLines(pNode, available, length);
    } else if (length == 0) {
        pNode->m_iLines = 1;
        ForgetWrap(pNode);
    } else {
        pNode->m_iLines = 0;
        pNode->m_bNoRoom = true;
        ForgetWrap(pNode);
    }
}

bool CBranchLayout::NotesLabel(std::string_view label) { return label.size() <= 3 * kLinesPerMark && m_labelCharacters.Note(label) > 0; }

bool CBranchLayout::NotesWordsOf(std::string_view label) { return !IsAscii(label) && label.find(' ') != std::string_view::npos; }

void CBranchLayout::NoteLabel(CTreeNode* pNode) {
    pNode->m_bNotedLabel = NotesLabel(pNode->csLabel.view());
    NoteWords(pNode);
}

void CBranchLayout::NoteWords(CTreeNode* pNode) {
    // A node noted by its characters keeps no words, nor does a node whose
    // label is ASCII, which is read by its bytes faster than any words could
    // be.
    if (pNode->m_bNotedLabel || pNode->m_bAsciiLabel)
        m_labelWords.Forget(pNode);
    else
        pNode->m_bNotedLabel = m_labelWords.Note(pNode, pNode->csLabel.view());
}

void CBranchLayout::CheckNotedCharacters(CDC* pDC) {
    const std::string_view noted = m_labelCharacters.Text();
    if (m_iNotedAdvance < 0 || noted.size() <= m_uNotedChecked)
        return;
    int count = 0;
    const int advance = pDC->GetEvenAdvance(noted.data() + m_uNotedChecked, int(noted.size() - m_uNotedChecked), &count);
    m_iNotedAdvance = advance > 0 && advance <= kMaxSpan && (m_iNotedAdvance == 0 || advance == m_iNotedAdvance) ? advance : -1;
    m_uNotedChecked = noted.size();
}

void CBranchLayout::CountOtherLines(CTreeNode* pNode, int available, int length) {
    // A label of noted words is counted from their widths.
    const std::span<const std::uint16_t> words = pNode->m_bNotedLabel ? m_labelWords.WordsOf(pNode) : std::span<const std::uint16_t>();
    if (!words.empty() && CountWordLines(pNode, words, available))
        return;
    // A label of noted characters, all as wide: it is read as an even text
    // would be, with no need to look at it.
    if (pNode->m_bNotedLabel && words.empty() && m_iNotedAdvance > 0) {
        const int count = length / 3;
        pNode->m_iLines = CLineWrapper::EvenLines(count, m_iNotedAdvance, available);
        pNode->m_bWrapEvenly = true;
        pNode->m_iWrapLow = count;
        pNode->m_uWrapSpan = std::uint16_t(m_iNotedAdvance);
        if (!m_lineMarks.empty())
            m_lineMarks.erase(pNode);
        return;
    }
    CLineWrapper& wrapper = *m_pWrapper;
    wrapper.SetText(pNode->csLabel.GetString(), length, pNode->m_bAsciiLabel);
    std::vector<int>& marks = m_marks;
    marks.clear();
    // A label not noted as ASCII nearly always holds UTF-8 sequences.
    if (!pNode->m_bAsciiLabel)
        wrapper.ExpectSequences();
    int lines = 0;
    int nextMark = kLinesPerMark;
    long long fitLow = LLONG_MIN, fitHigh = LLONG_MAX;
    for (int start = 0; start < length;) {
        if (lines == nextMark) {
            marks.push_back(start);
            nextMark += kLinesPerMark;
        }
        start += wrapper.LineLength(start, available);
        ++lines;
        fitLow = std::max(fitLow, wrapper.LowWidth());
        fitHigh = std::min(fitHigh, wrapper.HighWidth());
        if (wrapper.HeldFirstClusterOnly()) {
            const OneClusterRun run = CountOneClusterLines(wrapper, available, start, lines, kLinesPerMark, marks);
            start = run.end;
            lines += run.lines;
            nextMark = std::max(nextMark, (lines + kLinesPerMark - 1) / kLinesPerMark * kLinesPerMark);
            fitLow = std::max(fitLow, run.low);
            fitHigh = std::min(fitHigh, run.high);
        }
    }
    // A label of clusters all as wide and no blanks, such as one in
    // Chinese, has its lines at one cluster each up to the rest that
    // fits: at a new width they are counted without measuring it
    // again. One that short keeps no line marks at any width.
    int count, advance;
    if (wrapper.Even(&count, &advance) && count <= kLinesPerMark && advance <= kMaxSpan) {
        KeepLineCount(pNode, lines, LLONG_MIN, LLONG_MAX);
        pNode->m_bWrapEvenly = true;
        pNode->m_iWrapLow = count;
        pNode->m_uWrapSpan = std::uint16_t(advance);
        return;
    }
    // A view laid out for the first time is often laid out again at once,
    // narrower by the scroll bar its height brings. While the label's
    // measures are in hand its lines there cost a few steps: as many as
    // here, they hold at every width between (the lines of a label never
    // grow in number as its width grows), so one count serves both.
    const long long narrow = available - (long long)m_params.barWidth;
    if (m_params.barWidth > 0 && narrow > 0 && narrow <= fitLow && marks.empty() && wrapper.Measured()) {
        long long low;
        if (LinesAt(int(narrow), length, lines, &low) == lines && std::min(fitHigh, low + kMaxSpan) >= available)
            fitLow = low;
    }
    KeepLineCount(pNode, lines, fitLow, fitHigh);
}

long long CBranchLayout::BlankWidth() {
    if (m_llBlankWidth < 0) {
        int start[2];
        long long run[2];
        if (m_pMeasureDC->GetWordRuns(" ", 1, start, run) == 1)
            m_llBlankWidth = run[1];
    }
    return m_llBlankWidth;
}

long long CBranchLayout::MeasureWord(std::uint16_t number) {
    // Measured after a blank, as the label holds it after the first: a word
    // that joins the blank before it is not a word of its own there.
    const std::string_view word = m_labelWords.Word(number);
    m_measured.assign(1, ' ');
    m_measured += word;
    m_measuredStarts.resize(m_measured.size() + 1);
    m_measuredRuns.resize(m_measured.size() + 1);
    const int count = m_pMeasureDC->GetWordRuns(m_measured.data(), int(m_measured.size()), m_measuredStarts.data(), m_measuredRuns.data());
    long long& width = m_wordWidths[number];
    width = -1;
    if (count == 2 && m_measuredStarts[1] == 1 && m_measuredRuns[1] == BlankWidth() && m_measuredRuns[2] >= m_measuredRuns[1])
        width = m_measuredRuns[2] - m_measuredRuns[1];
    return width;
}

bool CBranchLayout::CountWordLines(CTreeNode* pNode, std::span<const std::uint16_t> words, int available) {
    if (!m_pWrapper->ReadsWords())
        return false;
    const long long blank = BlankWidth();
    if (blank < 0)
        return false;
    // Most labels fit on one line, whose width is all they need: at a width
    // narrower than theirs they take more than one line, so that their one
    // count holds for no narrower width.
    const long long* widths = m_wordWidths.data();
    long long sum = (long long)(words.size() - 1) * blank;
    for (const std::uint16_t number : words) {
        long long width = widths[number];
        if (width < 0 && (width != kUnmeasured || (width = MeasureWord(number)) < 0))
            return false;
        sum += width;
    }
    long long low = sum - 1, high = LLONG_MAX;
    int lines = 1;
    if (sum > available) {
        // The entries the surface's GetWordRuns gives the label: each word
        // but an empty one, and each blank.
        long long* run = m_wordRuns.data();
        std::uint8_t* isBlank = m_wordBlanks.data();
        int n = 0;
        long long before = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i] != CLabelWords::kEmpty) {
                run[n] = before;
                isBlank[n++] = 0;
                before += widths[words[i]];
            }
            if (i + 1 < words.size()) {
                run[n] = before;
                isBlank[n++] = 1;
                before += blank;
            }
        }
        run[n] = before;
        lines = WordLinesAt(n, available, INT_MAX, &low, &high);
        if (lines < 0)
            return false;
        // As CountOtherLines: one count serves the width less the bar when
        // the lines are as many there.
        const long long narrow = available - (long long)m_params.barWidth;
        if (m_params.barWidth > 0 && narrow > 0 && narrow <= low) {
            long long narrowLow, narrowHigh;
            const int narrowLines = WordLinesAt(n, narrow, lines, &narrowLow, &narrowHigh);
            if (narrowLines < 0)
                return false;
            if (narrowLines == lines && std::min(high, narrowLow + kMaxSpan) >= available)
                low = narrowLow;
        }
    }
    m_marks.clear();
    KeepLineCount(pNode, lines, low, high);
    return true;
}

// The lines as CLineWrapper ends them on a text read by words: a line ends
// after the last blank before which it is narrower than the line, and holds
// the same for every width above that blank's width up to that of the first
// blank at or past the line's width, below the rest.
int CBranchLayout::WordLinesAt(int n, long long available, int most, long long* pLow, long long* pHigh) const {
    const long long* run = m_wordRuns.data();
    const std::uint8_t* blank = m_wordBlanks.data();
    int lines = 0;
    long long low = LLONG_MIN, high = LLONG_MAX;
    for (int at = 0; at < n && lines <= most;) {
        ++lines;
        const long long base = run[at], rest = run[n] - base;
        if (rest <= available) {
            low = std::max(low, rest - 1);
            break;
        }
        int wide = at + 1;
        while (wide < n && run[wide] < base + available)
            ++wide;
        int end = wide - 1;
        while (end > at && !blank[end])
            --end;
        if (end == at)
            return -1;
        low = std::max(low, run[end] - base);
        long long stop = LLONG_MAX;
        for (int k = std::max(at, wide - 1); k < n; ++k)
            if (blank[k] && run[k] - base >= available) {
                stop = run[k] - base;
                break;
            }
        high = std::min(high, std::min(stop, rest - 1));
        at = end + 1;
    }
    *pLow = low;
    *pHigh = high;
    return lines;
}

// The lines of the wrapper's text at another width, counted while they are
// at most `most`, and the width above which they hold.
int CBranchLayout::LinesAt(int available, int length, int most, long long* pLow) {
    CLineWrapper& wrapper = *m_pWrapper;
    int lines = 0;
    long long low = LLONG_MIN;
    for (int start = 0; start < length && lines <= most;) {
        start += wrapper.LineLength(start, available);
        ++lines;
        low = std::max(low, wrapper.LowWidth());
        if (wrapper.HeldFirstClusterOnly()) {
            int end;
            if (const int run = wrapper.OneClusterLines(start, available, &end)) {
                start = end;
                lines += run;
                low = std::max(low, wrapper.LowWidth());
            }
        }
    }
    *pLow = low;
    return lines;
}

// The parent's list, made to hold `count` entries: reused when its room fits,
// made anew when it is too small or far too large, and gone (null) for none.
CChildList* CBranchLayout::ListWithRoom(CTreeNode* pParent, int count) {
    CChildList* list = pParent->m_pLayoutChildren;
    if (count == 0) {
        FreeChildList(list);
        pParent->m_pLayoutChildren = nullptr;
        return nullptr;
    }
    if (!list || list->capacity < count || list->capacity > 2 * count + 4) {
        FreeChildList(list);
        list = AllocChildList(count);
        pParent->m_pLayoutChildren = list;
    }
    return list;
}

void CBranchLayout::FillChildList(CTreeNode* pParent) {
    int count = 0;
    for (CTreeNode* c = pParent->pChild; c; c = c->pSibling)
        ++count;
    CChildList* list = ListWithRoom(pParent, count);
    if (!list)
        return;
    CChildEntry* e = list->Entries();
    long long run = 0, shown = 0;
    int i = 0;
    for (CTreeNode* c = pParent->pChild; c; c = c->pSibling, ++i) {
        e[i] = CChildEntry{c, run, shown};
        c->m_iListHint = i;
        run = AddHeights(run, SubtreeHeight(c));
        shown += SubtreeShown(c);
    }
    list->size = count;
    list->total = run;
    list->totalShown = shown;
}

void CBranchLayout::SetList(CTreeNode* pParent, const std::vector<CChildEntry>& entries, long long total, long long totalShown) {
    const int count = int(entries.size());
    CChildList* list = ListWithRoom(pParent, count);
    if (!list)
        return;
    std::memcpy(list->Entries(), entries.data(), sizeof(CChildEntry) * std::size_t(count));
    list->size = count;
    list->total = total;
    list->totalShown = totalShown;
}

void CBranchLayout::LayOutSubtree(CTreeNode* pRoot, int depth) {
    // Post-order without recursion, in one walk: each node, once laid out
    // with all of its shown descendants, is entered in the list that its
    // parent's level of the walk gathers, while it is still in the cache.
    std::vector<CTreeNode*>& stack = m_stack;
    stack.clear();
    Level* level = nullptr;  // the level of the current node's parent
    auto enter = [&level](CTreeNode* node, long long height, long long shown) {
        node->m_iListHint = level->count++;
        level->entries.push_back(CChildEntry{node, level->run, level->shown});
        level->run = AddHeights(level->run, height);
        level->shown += shown;
    };
    CTreeNode* node = pRoot;
    int d = depth;
    long long room = RoomAt(d);
    m_iMaxDepth = std::max(m_iMaxDepth, d);
    const bool wordsNoted = !m_labelWords.Empty();
    for (;;) {
        if (node != m_pTop) {
            // The walk follows links from node to node, and a large tree's
            // nodes are rarely in the cache: the nodes it goes to next, the
            // first child of an open node and the next sibling once this
            // node's subtree is done, are fetched while this one is laid out.
            // So is where the words of their labels are found, when noted.
            if (const CTreeNode* child = node->pChild; child && node->bOpen) {
                PrefetchLaidOutFields(child);
                if (wordsNoted)
                    m_labelWords.Prefetch(child);
            }
            if (const CTreeNode* next = node->pSibling) {
                PrefetchLaidOutFields(next);
                if (wordsNoted)
                    m_labelWords.Prefetch(next);
            }
            node->m_bLaidOutOpen = node->bOpen;
            Wrap(node, room);
        }
        if (Opens(node)) {
            stack.push_back(node);
            if (m_levels.size() < stack.size())
                m_levels.resize(stack.size());
            level = &m_levels[stack.size() - 1];
            level->entries.clear();
            level->run = 0;
            level->shown = 0;
            level->count = 0;
            node = node->pChild;
            room = RoomAt(++d);
            m_iMaxDepth = std::max(m_iMaxDepth, d);
            continue;
        }
        // A list kept from before the node closed or lost its children may
        // name nodes that are elsewhere now; it is made anew when it opens.
        if (node->m_pLayoutChildren && node != m_pTop) {
            FreeChildList(node->m_pLayoutChildren);
            node->m_pLayoutChildren = nullptr;
        }
        if (node == pRoot)
            return;
        // Each node is entered once its subtree is done: a leaf or a closed
        // node here, which shows only itself, and a parent as the walk
        // climbs back to it, with what its list holds.
        long long height = OwnHeight(node), shown = 1;
        for (;;) {
            enter(node, height, shown);
            if (node->pSibling) {
                node = node->pSibling;
                break;
            }
            node = stack.back();
            SetList(node, level->entries, level->run, level->shown);
            height = AddHeights(OwnHeight(node), level->run);
            shown = 1 + level->shown;
            // A long list's room is not kept for the next layout.
            if (level->entries.capacity() > 4096)
                std::vector<CChildEntry>().swap(level->entries);
            stack.pop_back();
            room = RoomAt(--d);
            if (node == pRoot)
                return;
            --level;
        }
    }
}

void CBranchLayout::RestackChildren(CTreeNode* pParent, const std::vector<ChildChange>* pChanges) {
    CChildList* list = pParent->m_pLayoutChildren;
    if (!list) {
        FillChildList(pParent);
        return;
    }
    const int n = list->size;
    CChildEntry* e = list->Entries();
    // The children whose subtrees changed, by index, with what they take now.
    m_restacked.clear();
    if (pChanges)
        for (const ChildChange& change : *pChanges) {
            const int i = IndexInChildList(list, change.child, change.child->m_iListHint);
            if (i >= 0)
                m_restacked.push_back({i, change.height, change.shown});
        }
    std::sort(m_restacked.begin(), m_restacked.end(), [](const Restacked& x, const Restacked& y) { return x.index < y.index; });
    // One pass: each entry's old height and count are read before the entry
    // is written, at its own index or before it, and the next one is still
    // untouched. Entries of deleted children go.
    std::size_t next = 0;
    int out = 0;
    long long run = 0, shown = 0;
    for (int i = 0; i < n; ++i) {
        const CChildEntry entry = e[i];
        long long height = list->End(i) - entry.top;
        long long count = list->ShownEnd(i) - entry.before;
        for (; next < m_restacked.size() && m_restacked[next].index == i; ++next) {
            height = m_restacked[next].height;
            count = m_restacked[next].shown;
        }
        if (!entry.node)
            continue;
        e[out] = CChildEntry{entry.node, run, shown};
        if (out != i)
            entry.node->m_iListHint = out;
        run = AddHeights(run, height);
        shown += count;
        ++out;
    }
    list->size = out;
    list->total = run;
    list->totalShown = shown;
    if (out == 0) {
        FreeChildList(list);
        pParent->m_pLayoutChildren = nullptr;
    }
}

void CBranchLayout::FollowChanges() {
    // The changed nodes that show now, deepest first, so that a node is
    // brought up to date after all of its changed descendants.
    for (auto& bucket : m_byDepth)
        bucket.clear();
    for (CTreeNode* node : m_pending) {
        node->m_bChanged = false;
        int depth = 0;
        bool shown = true;
        const CTreeNode* root = node;
        for (const CTreeNode* p = node->pParent; p; p = p->pParent) {
            ++depth;
            if (p != m_pTop && !p->bOpen)
                shown = false;
            root = p;
        }
        // A node a caller took out of the tree is laid out when it is back.
        if (root != m_pTop)
            shown = false;
        if (!shown)
            continue;
        if (m_byDepth.size() <= std::size_t(depth))
            m_byDepth.resize(std::size_t(depth) + 1);
        if (!node->m_bQueued) {
            node->m_bQueued = true;
            m_byDepth[std::size_t(depth)].push_back(node);
        }
    }
    m_pending.clear();
    m_changes.clear();
    for (int d = int(m_byDepth.size()) - 1; d >= 0; --d) {
        std::vector<CTreeNode*>& bucket = m_byDepth[std::size_t(d)];
        for (std::size_t k = 0; k < bucket.size(); ++k) {
            CTreeNode* node = bucket[k];
            node->m_bQueued = false;
            auto found = m_changes.find(node);
            const std::vector<ChildChange>* changes = found == m_changes.end() ? nullptr : &found->second;
            if (node == m_pTop) {
                RestackChildren(node, changes);
                continue;
            }
            const bool opening = node->bOpen && !node->m_bLaidOutOpen;
            if (!node->m_bLaidOut || (opening && node->pChild)) {
                LayOutSubtree(node, d);
            } else {
                if (node->m_bLabelChanged) {
                    m_iMaxDepth = std::max(m_iMaxDepth, d);
                    Wrap(node, RoomAt(d));
                }
                if (node->bOpen) {
                    node->m_bLaidOutOpen = true;
                    if (node->pChild)
                        RestackChildren(node, changes);
                    else if (node->m_pLayoutChildren)
                        FillChildList(node);  // its last children went: the list goes too
                } else {
                    node->m_bLaidOutOpen = false;
                }
            }
            CTreeNode* parent = node->pParent;
            m_changes[parent].push_back({node, SubtreeHeight(node), SubtreeShown(node)});
            if (!parent->m_bQueued) {
                parent->m_bQueued = true;
                m_byDepth[std::size_t(d - 1)].push_back(parent);
            }
        }
        bucket.clear();
    }
    m_changes.clear();
}

void CBranchLayout::Prepare(CDC* pDC, const Params& params) {
    int advances[256];
    if (!pDC->GetCharWidth(0, 255, advances))
        std::memset(advances, 0, sizeof advances);
    const bool newFont = !m_bHaveAdvances || std::memcmp(advances, m_advance, sizeof advances) != 0;
    if (newFont) {
        std::memcpy(m_advance, advances, sizeof advances);
        m_bHaveAdvances = true;
        // A node keeps only the low bits of the epoch it was wrapped in: when
        // they come round again, no node's count may seem to hold.
        if ((++m_uEpoch & kEpochMask) == 0) {
            ++m_uEpoch;
            ForgetAllWraps();
        }
        delete m_pWrapper;
        m_pWrapper = new CLineWrapper(m_advance);
        m_uNotedChecked = 0;
        m_iNotedAdvance = 0;
        m_wordWidths.clear();
        m_llBlankWidth = -1;
    }
    m_pMeasureDC = pDC;
    // No label is noted while the layout is brought up to date.
    m_wordWidths.resize(m_labelWords.WordCount(), kUnmeasured);
    if (!m_wordWidths.empty())
        m_wordWidths[CLabelWords::kEmpty] = 0;
    m_wordRuns.resize(2 * CLabelWords::kMostWords);
    m_wordBlanks.resize(2 * CLabelWords::kMostWords);
    // Labels with UTF-8 sequences are measured by this surface's font.
    m_pWrapper->SetDC(pDC);
    // A node a caller linked in may bring a label changed while it was in
    // no view, which told nobody; the layout is a full one then.
    if (std::exchange(m_bForgetWraps, false))
        ForgetAllWraps(true);
    CheckNotedCharacters(pDC);
    const bool newMeasures = params.left != m_params.left || params.right != m_params.right || params.lineHeight != m_params.lineHeight ||
                             params.indent != m_params.indent;

    // From here on the rectangles callers read come from the new layout.
    if (++m_uPaintStamp == 0)
        m_uPaintStamp = 2;
    m_params = params;
    if (!m_bValid || m_bFull || newFont || newMeasures) {
        for (CTreeNode* node : m_pending)
            node->m_bChanged = node->m_bLabelChanged = false;
        m_pending.clear();
        m_iMaxDepth = 0;
        LayOutSubtree(m_pTop, 0);
        if (!m_pTop->pChild && m_pTop->m_pLayoutChildren) {
            FreeChildList(m_pTop->m_pLayoutChildren);
            m_pTop->m_pLayoutChildren = nullptr;
        }
    } else {
        FollowChanges();
    }
    m_bValid = true;
    m_bFull = false;
    m_bFontChanged = false;
    m_bRectAssigned = false;
    m_lent.clear();
}
