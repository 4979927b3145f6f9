// Word wrap of labels in many scripts, against a plain walk of the rule over
// grapheme clusters: lines break after blanks; a line holds the whole rest
// when it fits, else it ends with the last blank before which the rest is
// narrower than the line, else after its first cluster. No line ends inside
// a UTF-8 sequence or a cluster, and the view lays such labels out as the
// full pass does.

#include "treeview/BranchPane.h"
#include "treeview/LineWrapper.h"
#include "tests/treeview/WrapTestSupport.h"

#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/OffscreenSurface.h"
#include "platform/testing/ScriptSamples.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using wraptest::Show;
using wraptest::WrapperLines;

struct Cluster {
    std::size_t first, length;
    long long width;
    bool blank;
};

// The text's clusters as the surface finds and measures them.
std::vector<Cluster> ClustersOf(CDC* dc, const std::string& text) {
    std::vector<int> advances(text.size());
    EXPECT_TRUE(dc->GetClusterAdvances(text.data(), int(text.size()), advances.data()));
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (advances[i] == kClusterContinues) {
            clusters.back().length++;
            clusters.back().blank = false;
            continue;
        }
        clusters.push_back({i, 1, advances[i], text[i] == ' '});
    }
    return clusters;
}

// The rule, walked cluster by cluster from the start of each line.
std::vector<std::string> PlainClusterLines(CDC* dc, int available, const std::string& text) {
    const std::vector<Cluster> clusters = ClustersOf(dc, text);
    std::vector<std::string> lines;
    std::size_t c = 0;
    while (c < clusters.size()) {
        long long rest = 0;
        for (std::size_t k = c; k < clusters.size(); ++k)
            rest += clusters[k].width;
        std::size_t last = clusters.size() - 1;  // the line's last cluster
        if (available > 0 && rest > available) {
            last = c;
            long long before = clusters[c].width;
            for (std::size_t k = c + 1; k < clusters.size(); before += clusters[k].width, ++k) {
                if (!clusters[k].blank)
                    continue;
                if (before >= available)
                    break;
                last = k;
            }
        }
        const std::size_t first = clusters[c].first, end = clusters[last].first + clusters[last].length;
        lines.push_back(text.substr(first, end - first));
        c = last + 1;
    }
    return lines;
}


class ScriptWrap : public ::testing::Test {
protected:
    CBranchPane pane;  // its font, the view's
    OffscreenSurface surface{8, 8, RGB(255, 255, 255), &pane.m_Font};

    void ExpectPlainLines(const std::string& text, int available) {
        SCOPED_TRACE(::testing::Message() << "width " << available << " text \"" << text << '"');
        CDC* dc = surface.dc();
        const std::vector<std::string> lines = WrapperLines(dc, available, text);
        ASSERT_EQ(Show(lines), Show(PlainClusterLines(dc, available, text)));
        ASSERT_EQ(pane.HowMuchTextFits(dc, available, CString(text)), int(lines.front().size()) - 1);
        // Every line ends where a cluster does.
        std::vector<bool> ends(text.size() + 1, false);
        for (const Cluster& c : ClustersOf(dc, text))
            ends[c.first + c.length] = true;
        std::size_t at = 0;
        for (const std::string& line : lines) {
            at += line.size();
            EXPECT_TRUE(ends[at]) << "a line ends inside a cluster at byte " << at;
        }
    }
};

// Each line ends in the same place at the ends of the range of widths the
// wrapper reports for it, as the layout relies on when it keeps a count.
void ExpectSameLinesOverTheReportedWidths(CDC* dc, const std::string& text, int available) {
    CLineWrapper wrapper(dc), probe(dc);
    wrapper.SetText(text.data(), int(text.size()));
    probe.SetText(text.data(), int(text.size()));
    for (int start = 0; start < int(text.size());) {
        const int count = wrapper.LineLength(start, available);
        const long long low = wrapper.LowWidth(), high = wrapper.HighWidth();
        ASSERT_LT(low, available);
        ASSERT_GE(high, available);
        for (long long width : {low + 1, std::min<long long>(high, 1 << 20)}) {
            if (width <= 0)
                continue;
            ASSERT_EQ(probe.LineLength(start, int(width)), count) << "from byte " << start << " at width " << width << " of " << text;
        }
        start += count;
    }
}

TEST_F(ScriptWrap, EachScriptWrapsAsThePlainWalkAtManyWidths) {
    for (const ScriptSample& sample : kScriptSamples) {
        SCOPED_TRACE(sample.name);
        const std::string one(sample.text);
        const std::string three = one + " " + one + "  " + one;
        const int whole = surface.dc()->GetTextExtent(three.data(), int(three.size())).cx;
        for (int available : {1, 6, 12, 30, 45, 70, 100, 160, 240, whole - 1, whole, whole + 1}) {
            ExpectPlainLines(one, available);
            ExpectPlainLines(three, available);
        }
    }
}

// A text the wrapper finds even (clusters all as wide, no blank) has, at
// every width, the lines its count and advance give; one that is not even
// is not taken for one.
TEST_F(ScriptWrap, EvenTextsHaveTheLinesTheirCountGives) {
    const struct {
        const char* what;
        std::string text;
        bool even;
    } cases[] = {
        {"Chinese", "花园一封信写季节从不完成回答春天蜜蜂耐心", true},
        {"one Chinese character", "花", true},
        {"Greek, of two bytes a letter", "αααααααα", true},
        {"Chinese with a blank", "花园一封信 写季节从不完成", false},
        {"Chinese with a blank first", " 花园一封信写季节从不完成", false},
        {"Chinese with a narrower letter", "花园一封信i写季节从不完成", false},
        {"ASCII, read by bytes", "wwwwwwwwwwww", false},
        {"Chinese with a joined word", "花园الحديقة花园", false},
    };
    CDC* dc = surface.dc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLineWrapper wrapper(dc);
        wrapper.SetText(c.text.data(), int(c.text.size()));
        wrapper.LineLength(0, 1);
        int count = 0, advance = 0;
        ASSERT_EQ(wrapper.Even(&count, &advance), c.even);
        if (!c.even)
            continue;
        for (int available = 1; available <= count * advance + 2; ++available)
            ASSERT_EQ(CLineWrapper::EvenLines(count, advance, available), int(WrapperLines(dc, available, c.text).size())) << "width " << available;
    }
}

// On a line narrower than any cluster, a text without blanks goes one
// cluster a line.
TEST_F(ScriptWrap, TextWithoutBlanksBreaksBetweenClusters) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Chinese", "你好世界", {"你", "好", "世", "界"}},
        {"Thai, with its vowel and tone marks", "ที่น่า", {"ที่", "น่", "า"}},
        {"an emoji with a skin tone, and a joined family", "👍🏽👨‍👩‍👧", {"👍🏽", "👨‍👩‍👧"}},
        {"letters with marks", "e\xCC\x81" "a\xCC\x88\xCC\xA3" "o", {"e\xCC\x81", "a\xCC\x88\xCC\xA3", "o"}},
        {"Devanagari conjuncts", "क्षत्रिय", {"क्ष", "त्रि", "य"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Show(WrapperLines(surface.dc(), 1, c.text)), Show(c.lines));
        EXPECT_EQ(pane.HowMuchTextFits(surface.dc(), 1, CString(c.text)), int(c.lines.front().size()) - 1);
    }
}

TEST_F(ScriptWrap, MixedLabelsWrapAsThePlainWalk) {
    // Words from every script, ASCII words and stray bytes, blanks in runs,
    // and marks riding on a blank.
    std::vector<std::string> words{"a", "tree", "Wide", "mmmmmmmmmmmmmm", "x&y", "\xE9t\xE9", "\xC3", " \xCC\x81", "🏳️‍🌈"};
    for (const ScriptSample& sample : kScriptSamples) {
        std::string text(sample.text);
        for (std::size_t at = 0, blank; (blank = text.find(' ', at)) != std::string::npos || at < text.size(); at = blank + 1) {
            if (blank == std::string::npos)
                blank = text.size();
            if (blank > at)
                words.push_back(text.substr(at, blank - at));
            if (blank >= text.size())
                break;
        }
    }
    std::mt19937 rng(20270103);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> count(1, 9), blanks(1, 3), roll(0, 99);
    for (int i = 0; i < 600; ++i) {
        std::string text;
        for (int w = count(rng); w > 0; --w) {
            text += words[pick(rng)];
            if (roll(rng) < 80)
                text.append(std::size_t(roll(rng) < 80 ? 1 : blanks(rng)), ' ');
        }
        const int whole = surface.dc()->GetTextExtent(text.data(), int(text.size())).cx;
        const int available = std::uniform_int_distribution<int>(1, whole + 10)(rng);
        ExpectPlainLines(text, available);
        ExpectSameLinesOverTheReportedWidths(surface.dc(), text, available);
    }
}

// The lines as the layout counts them: each run of lines of one cluster at
// once, its lines found through the clusters it skips; `low` and `high`
// receive the widths the wrapper says give the same lines.
std::vector<std::string> CountedLines(CDC* dc, int available, const std::string& text, long long* low, long long* high) {
    CLineWrapper wrapper(dc);
    wrapper.SetText(text.data(), int(text.size()));
    std::vector<std::string> lines;
    *low = LLONG_MIN;
    *high = LLONG_MAX;
    auto take = [&] {
        *low = std::max(*low, wrapper.LowWidth());
        *high = std::min(*high, wrapper.HighWidth());
    };
    for (int start = 0; start < int(text.size());) {
        const int count = wrapper.LineLength(start, available);
        lines.push_back(text.substr(std::size_t(start), std::size_t(count)));
        start += count;
        take();
        int end;
        if (!wrapper.HeldFirstClusterOnly())
            continue;
        if (const int run = wrapper.OneClusterLines(start, available, &end)) {
            for (int k = 0; k < run; ++k) {
                const int first = wrapper.AfterClusters(start, k), last = wrapper.AfterClusters(start, k + 1);
                lines.push_back(text.substr(std::size_t(first), std::size_t(last - first)));
            }
            EXPECT_EQ(wrapper.AfterClusters(start, run), end);
            start = end;
            take();
        }
    }
    return lines;
}

TEST_F(ScriptWrap, RunsOfOneClusterLinesCountedAtOnceAreThePlainWalksLines) {
    auto times = [](const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"Chinese without blanks", times("你好世界欢迎光临。", 12)},
        {"Chinese words between blanks", "你好世界欢迎光临你好 世界 " + times("欢迎光临你好世界", 4) + " 你好  世界欢迎光临你好世界"},
        {"a mark riding on a blank inside a long word", "你好世界欢迎光临 \xCC\x81你好世界欢迎光临你好世界 a"},
        {"a long word before blanks in a run", times("mmmm", 10) + "   " + times("你好", 10) + "  x"},
        {"Thai, Devanagari and emoji clusters", times("สวัสดีชาวโลกक्षत्रिय👍🏽👨‍👩‍👧", 4) + " " + times("ที่น่า", 6)},
        {"marks on Latin letters", times("e\xCC\x81" "a\xCC\x88\xCC\xA3" "o", 15) + " end"},
    };
    CDC* dc = surface.dc();
    for (const auto& c : cases) {
        const int whole = dc->GetTextExtent(c.text.data(), int(c.text.size())).cx;
        for (int available : {1, 5, 12, 20, 31, 47, 64, 100, 150, whole / 2, whole - 1, whole}) {
            SCOPED_TRACE(::testing::Message() << c.what << " at width " << available);
            long long low, high;
            const std::vector<std::string> lines = CountedLines(dc, available, c.text, &low, &high);
            ASSERT_EQ(Show(lines), Show(PlainClusterLines(dc, available, c.text)));
            ASSERT_LT(low, available);
            ASSERT_GE(high, available);
            for (long long width : {low + 1, std::min<long long>(high, whole + 100)}) {
                if (width <= 0)
                    continue;
                ASSERT_EQ(Show(PlainClusterLines(dc, int(width), c.text)), Show(lines)) << "at width " << width;
            }
        }
    }
}

TEST_F(ScriptWrap, WithFixedMetricsEachClusterIsOneCharacterWide) {
    ScopedFixedTextMetrics metrics(7, 14);
    // Nine clusters; three measure 21 pixels, less than a line of 24.
    const std::string text = "你好 👍🏽 é\xCC\x81 ab";
    EXPECT_EQ(surface.dc()->GetTextExtent(text.data(), int(text.size())).cx, 7 * 9);
    EXPECT_EQ(Show(WrapperLines(surface.dc(), 24, text)), Show(PlainClusterLines(surface.dc(), 24, text)));
    EXPECT_EQ(Show(WrapperLines(surface.dc(), 24, text)), "[你好 ][👍🏽 é\xCC\x81 ][ab]");
}

// The writes a caller may make to a node's label, each making an ASCII label
// one with UTF-8 sequences.
struct LabelWrite {
    const char* name;
    void (*write)(CTreeNode* node, const std::string& text);
};

const LabelWrite kLabelWrites[] = {
    {"Assigned", [](CTreeNode* node, const std::string& text) { node->csLabel = CString(text); }},
    {"AssignedFromAnotherLabel",
     [](CTreeNode* node, const std::string& text) {
         CTreeNode other;
         other.csLabel = text.c_str();
         node->csLabel = other.csLabel;
     }},
    {"AppendedAsAString", [](CTreeNode* node, const std::string& text) { node->csLabel += CString(text); }},
    {"AppendedAsText", [](CTreeNode* node, const std::string& text) { node->csLabel += text.c_str(); }},
    {"AppendedByteByByte",
     [](CTreeNode* node, const std::string& text) {
         for (char c : text)
             node->csLabel += c;
     }},
    {"SetByteByByte",
     [](CTreeNode* node, const std::string& text) {
         node->csLabel = CString(std::string(text.size(), 'x'));
         for (std::size_t i = 0; i < text.size(); ++i)
             node->csLabel.SetAt(int(i), text[i]);
     }},
    {"WrittenThroughItsBuffer",
     [](CTreeNode* node, const std::string& text) {
         char* buffer = node->csLabel.GetBuffer(int(text.size()));
         std::copy(text.begin(), text.end(), buffer);
         node->csLabel.ReleaseBuffer(int(text.size()));
     }},
};

void PrintTo(const LabelWrite& write, std::ostream* os) { *os << write.name; }

class LabelWrites : public ::testing::TestWithParam<LabelWrite> {};

// A label laid out as ASCII, then given UTF-8 sequences by a caller's write,
// is wrapped by its clusters at the next paint, as the full pass wraps it,
// and not byte by byte.
TEST_P(LabelWrites, ALabelThatStopsBeingAsciiIsWrappedByItsClusters) {
    ScopedFixedTextMetrics metrics(7, 14);
    ScopedHostWindow host(300, 200);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host, nullptr, nullptr, nullptr);
    CBranchPane view;
    view.SubclassWindow(window);
    CTreeNode* node = view.InsertChild(HTOPNODE, "x", 0, TRUE, TRUE);
    UpdateWindow(window);

    // Each "\xC3\xA9" is one cluster of 7 pixels, and 14 read as two bytes.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += " \xC3\xA9\xC3\xA9";
    GetParam().write(node, text);
    view.InvalidateRect(nullptr, TRUE);
    UpdateWindow(window);

    const std::string label = node->csLabel.str();
    CRect client;
    view.GetClientRect(&client);
    const int available = client.right - view.m_iPadding - node->rNode.left;
    OffscreenSurface measure(8, 8, RGB(255, 255, 255), &view.m_Font);
    const std::size_t lines = WrapperLines(measure.dc(), available, label).size();
    int advances[256];
    ASSERT_TRUE(measure.dc()->GetCharWidth(0, 255, advances));
    CLineWrapper bytes(advances);
    ASSERT_NE(WrapperLines(bytes, available, label).size(), lines) << "the label must wrap otherwise when read byte by byte";
    const CRect place = node->rNode;
    EXPECT_EQ(place.Height(), int(lines) * view.m_iLineHeight) << label;

    view.UnsubclassWindow();
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(EachWrite, LabelWrites, ::testing::ValuesIn(kLabelWrites),
                         [](const ::testing::TestParamInfo<LabelWrite>& info) { return std::string(info.param.name); });

}  // namespace
