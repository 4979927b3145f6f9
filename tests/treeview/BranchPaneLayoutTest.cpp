// The layout pass of CBranchPane: rectangles, heights, word wrap and which
// lines are drawn, checked against a plain, unoptimised rendition of the
// same steps as well as against worked examples.

#include "treeview/BranchPane.h"
#include "treeview/LineWrapper.h"
#include "tests/treeview/WrapTestSupport.h"

#include "platform/base/ResourceCounts.h"
#include "bench/GeneratedTree.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/OffscreenSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using wraptest::Show;
using wraptest::WrapperLines;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white offscreen image with the view's font selected and a transparent
// text background, as the paint prepares it for the layout pass.
class Surface : public OffscreenSurface {
public:
    Surface(int width, int height, CFont* font) : OffscreenSurface(width, height, kWhite, font) {}
    CRect all() const { return bounds(); }
};

// The plain word-wrap walk over the blanks, measuring every candidate from
// the start of the text with `width`.
template <class Width>
int PlainSteps(const Width& width, int available, const std::string& text) {
    const int n = int(text.size());
    int p = n - 1;
    if (width(text.data(), n) <= available)
        return n - 1;
    int b = 0;
    long long w = 0;
    while (w < available) {
        p = b;
        const std::size_t blank = text.find(' ', std::size_t(b) + 1);
        b = blank == std::string::npos ? n : int(blank);
        w = width(text.data(), b);
    }
    return p;
}

// ... with the surface's text extent.
int PlainHowMuchTextFits(CDC* dc, int available, const std::string& text) {
    return PlainSteps([dc](const char* t, int n) { return (long long)dc->GetTextExtent(t, n).cx; }, available, text);
}

template <class Width>
std::vector<std::string> PlainLinesBy(const Width& width, int available, std::string text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const int p = PlainSteps(width, available, text);
        lines.push_back(text.substr(0, std::size_t(p) + 1));
        text.erase(0, std::size_t(p) + 1);
    }
    return lines;
}

std::vector<std::string> PlainLines(CDC* dc, int available, const std::string& text) {
    return PlainLinesBy([dc](const char* t, int n) { return (long long)dc->GetTextExtent(t, n).cx; }, available, text);
}


// The plain layout walk, recursing along children and siblings.
int PlainDrawNodes(CBranchPane& pane, CDC* dc, CTreeNode* node, int x, int y, CRect bounds) {
    const int right = bounds.right - pane.m_iPadding;
    CRect line(x, y, right, y + pane.m_iLineHeight);
    CopyRect(&node->rNode, &line);
    const COLORREF kept = dc->SetTextColor(node->bUseDefaultTextColor ? pane.m_crDefaultTextColor : node->crText);
    std::string text = node->csLabel.str();
    while (!text.empty()) {
        line.bottom = line.top + pane.m_iLineHeight;
        const int p = PlainHowMuchTextFits(dc, bounds.right - pane.m_iPadding - x, text);
        if (line.bottom > 0 && line.top < bounds.bottom)
            dc->DrawText(text.data(), p + 1, &line, DT_SINGLELINE | DT_VCENTER);
        text.erase(0, std::size_t(p) + 1);
        UnionRect(&node->rNode, &node->rNode, &line);
        line.top = line.bottom;
    }
    dc->SetTextColor(kept);
    const int h = node->rNode.bottom - node->rNode.top;
    int s = 0;
    if (node->bOpen && node->pChild)
        s = PlainDrawNodes(pane, dc, node->pChild, x + pane.m_iIndent, y + h, bounds);
    if (node->pSibling)
        s = s + PlainDrawNodes(pane, dc, node->pSibling, x, y + h + s, bounds);
    return h + s;
}

std::vector<CTreeNode*> AllNodes(CTreeNode* first) {
    std::vector<CTreeNode*> out;
    std::vector<CTreeNode*> pending{first};
    while (!pending.empty()) {
        CTreeNode* n = pending.back();
        pending.pop_back();
        for (; n; n = n->pSibling) {
            out.push_back(n);
            if (n->pChild)
                pending.push_back(n->pChild);
        }
    }
    return out;
}

bool UnderClosedAncestor(const CTreeNode* node) {
    for (const CTreeNode* p = node->pParent; p; p = p->pParent)
        if (!p->bOpen)
            return true;
    return false;
}

// The four fields of a rectangle, compared as they are: empty rectangles
// with different fields are different here.
using Box = std::array<LONG, 4>;
Box B(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
Box B(LONG l, LONG t, LONG r, LONG b) { return {l, t, r, b}; }

std::vector<Box> Rects(const std::vector<CTreeNode*>& nodes) {
    std::vector<Box> rects;
    for (CTreeNode* n : nodes)
        rects.push_back(B(n->rNode));
    return rects;
}


TEST(BranchPaneLayout, WorkedExamplesWithSevenPixelCharacters) {
    ScopedFixedTextMetrics metrics(7, 14);
    CBranchPane pane;
    ASSERT_EQ(pane.m_iLineHeight, 18);
    struct Case {
        const char* label;
        int available;
        std::vector<std::string> lines;
        int height;
    };
    const Case cases[] = {
        {"alpha beta gamma", 80, {"alpha beta ", "gamma"}, 36},
        {"alpha beta gamma", 70, {"alpha ", "beta gamma"}, 36},
        {"abcdefghij", 40, {"a", "b", "c", "d", "e", "fghij"}, 108},
        {" abcdefghij", 40, {" ", "a", "b", "c", "d", "e", "fghij"}, 126},
        {"alpha", 0, {"alpha"}, 0},
        {"alpha", 35, {"alpha"}, 18},        // exactly A wide: one line
        {"a&b", 20, {"a", "&b"}, 36},        // the & is measured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.label << "\" in " << c.available);
        Surface surface(300, 200, &pane.m_Font);
        EXPECT_EQ(Show(PlainLines(surface.dc(), c.available, c.label)), Show(c.lines));
        EXPECT_EQ(Show(WrapperLines(surface.dc(), c.available, c.label)), Show(c.lines));

        pane.DeleteNode(HTOPNODE, FALSE);
        CTreeNode* node = pane.InsertChild(HTOPNODE, c.label, 0, TRUE, FALSE);
        const int x = 16, y = 4;
        const CRect bounds(0, 0, x + c.available + pane.m_iPadding, 200);
        EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), node, x, y, bounds), c.height);
        const Box expected = c.available > 0 ? B(x, y, x + c.available, y + c.height) : B(0, 0, 0, 0);
        EXPECT_EQ(B(node->rNode), expected);
        if (c.available <= 0) {
            EXPECT_EQ(surface.Ink(surface.all()), 0);
        }
    }
}

TEST(BranchPaneLayout, EmptyLabelsTakeOneLineEvenWhereNothingFits) {
    ScopedFixedTextMetrics metrics(7, 14);
    CBranchPane pane;
    Surface surface(200, 120, &pane.m_Font);
    // Narrow view: R = 16, so the top level has A = 0 and its children A < 0.
    CTreeNode* beta = pane.InsertChild(HTOPNODE, "beta", 0, TRUE, FALSE);
    CTreeNode* alpha = pane.InsertChild(HTOPNODE, "alpha", 0, TRUE, FALSE);
    CTreeNode* empty = pane.InsertChild(alpha, "", 0, TRUE, FALSE);
    const int height = pane.DrawNodesRecursive(surface.dc(), alpha, 16, 4, CRect(0, 0, 20, 120));
    EXPECT_EQ(B(alpha->rNode), B(0, 0, 0, 0));
    EXPECT_EQ(B(empty->rNode), B(32, 4, 16, 22));  // kept as built, though empty
    EXPECT_EQ(B(beta->rNode), B(0, 0, 0, 0));
    EXPECT_EQ(height, 18);
    EXPECT_EQ(surface.Ink(surface.all()), 0);

    // Where there is room the empty label still draws nothing.
    pane.DeleteNode(HTOPNODE, FALSE);
    CTreeNode* blank = pane.InsertChild(HTOPNODE, "", 0, TRUE, FALSE);
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), blank, 16, 4, CRect(0, 0, 200, 120)), 18);
    EXPECT_EQ(B(blank->rNode), B(16, 4, 196, 22));
    EXPECT_EQ(surface.Ink(surface.all()), 0);
}

TEST(BranchPaneLayout, CharactersWiderThanTheLineGoOneALineClippedAtTheRight) {
    ScopedFixedTextMetrics metrics(7, 14);
    CBranchPane pane;
    Surface surface(200, 200, &pane.m_Font);
    CTreeNode* node = pane.InsertChild(HTOPNODE, "WW W", 0, TRUE, FALSE);
    // A = 3: narrower than any character.
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), node, 16, 4, CRect(0, 0, 23, 200)), 4 * 18);
    EXPECT_EQ(B(node->rNode), B(16, 4, 19, 4 + 72));
    EXPECT_GT(surface.Ink(CRect(16, 4, 19, 76)), 0);
    EXPECT_EQ(surface.Ink(CRect(19, 0, 200, 200)), 0);
}

TEST(BranchPaneLayout, PositionsPastTheIntRangeSaturateAndThoseInsideStayExact) {
    // A tall line height stands for a huge label in a narrow view: one line
    // per character, far more lines than the int range holds.
    ScopedFixedTextMetrics metrics(7, 14);
    CBranchPane pane;
    constexpr LONG kMax = 2147483647;
    constexpr int kTall = 1 << 20;
    pane.m_iLineHeight = kTall;
    Surface surface(40, 200, &pane.m_Font);
    const CRect narrow(0, 0, 16 + 3 + 4, 200);  // A = 3: one character a line

    // 2047 lines: the last row still fits in an int.
    CTreeNode* fits = pane.InsertChild(HTOPNODE, CString(std::string(2047, 'a')), 0, TRUE, FALSE);
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), fits, 16, 4, narrow), 2047 * kTall);
    EXPECT_EQ(B(fits->rNode), B(16, 4, 19, 4 + 2047 * kTall));

    // 4096 lines: 2^32 pixels.
    pane.DeleteNode(HTOPNODE, FALSE);
    CTreeNode* huge = pane.InsertChild(HTOPNODE, CString(std::string(4096, 'a')), 0, TRUE, FALSE);
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), huge, 16, 4, narrow), kMax);
    EXPECT_EQ(B(huge->rNode), B(16, 4, 19, kMax));

    // Three nodes of 2^30 pixels each: the first and second start inside
    // the range, the second ends past it and the third lies wholly beyond.
    pane.DeleteNode(HTOPNODE, FALSE);
    CTreeNode* third = pane.InsertChild(HTOPNODE, CString(std::string(1024, 'c')), 0, TRUE, FALSE);
    CTreeNode* second = pane.InsertChild(HTOPNODE, CString(std::string(1024, 'b')), 0, TRUE, FALSE);
    CTreeNode* first = pane.InsertChild(HTOPNODE, CString(std::string(1024, 'a')), 0, TRUE, FALSE);
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), first, 16, 4, narrow), kMax);
    EXPECT_EQ(B(first->rNode), B(16, 4, 19, 4 + (1 << 30)));
    EXPECT_EQ(B(second->rNode), B(16, 4 + (1 << 30), 19, kMax));
    EXPECT_EQ(B(third->rNode), B(16, kMax, 19, kMax));
    // Scrolled far down, every row fits again, but the height does not.
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), first, 16, -kMax, narrow), kMax);
    EXPECT_EQ(B(first->rNode), B(16, -2147483647, 19, -1073741823));
    EXPECT_EQ(B(second->rNode), B(16, -1073741823, 19, 1));
    EXPECT_EQ(B(third->rNode), B(16, 1, 19, 1073741825));
}

TEST(BranchPaneLayout, OnlyLinesWithARowInsideTheViewAreDrawn) {
    ScopedFixedTextMetrics metrics(7, 14);
    CBranchPane pane;
    // "HH " per line at A = 20: seven lines.
    CTreeNode* node = pane.InsertChild(HTOPNODE, "HH HH HH HH HH HH HH", 0, TRUE, FALSE);
    const CRect bounds(0, 0, 16 + 20 + 4, 100);  // the surface below row 100 shows what leaks
    struct Case {
        int y;
        CRect inked, clean;
    };
    const Case cases[] = {
        // Lines at 10, 28, ..., 82 are drawn; those at 100 and 118 are not.
        {10, CRect(0, 82, 60, 100), CRect(0, 100, 60, 200)},
        // The line at 99 has row 99 inside: drawn whole, below the bounds too.
        {9, CRect(0, 100, 60, 117), CRect(0, 117, 60, 200)},
        // The first line at -4 reaches row 13: drawn.
        {-4, CRect(0, 0, 60, 14), CRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Surface surface(60, 200, &pane.m_Font);
        EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), node, 16, c.y, bounds), 7 * 18);
        EXPECT_EQ(B(node->rNode), B(16, c.y, 36, c.y + 7 * 18));
        EXPECT_GT(surface.Ink(c.inked), 0);
        EXPECT_EQ(surface.Ink(c.clean), 0);
    }
    // Entirely above or below the view: the rectangle and height all the same.
    for (int y : {-7 * 18, 100, 5000}) {
        Surface surface(60, 200, &pane.m_Font);
        EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), node, 16, y, bounds), 7 * 18);
        EXPECT_EQ(B(node->rNode), B(16, y, 36, y + 7 * 18));
        EXPECT_EQ(surface.Ink(surface.all()), 0);
    }
}

TEST(BranchPaneLayout, ChildrenOfOpenNodesFollowAndClosedNodesAddOnlyThemselves) {
    ScopedFixedTextMetrics metrics(7, 14);
    CBranchPane pane;
    Surface surface(200, 100, &pane.m_Font);
    CTreeNode* b = pane.InsertChild(HTOPNODE, "B", 0, TRUE, FALSE);
    CTreeNode* b1 = pane.InsertChild(b, "B1", 0, TRUE, FALSE);
    CTreeNode* a = pane.InsertChild(HTOPNODE, "A", 0, TRUE, FALSE);
    CTreeNode* a2 = pane.InsertChild(a, "A2", 0, TRUE, FALSE);
    CTreeNode* a1 = pane.InsertChild(a, "A1", 0, TRUE, FALSE);
    pane.ToggleNode(b, FALSE);
    b1->rNode = CRect(1, 2, 3, 4);

    // The layout table of the connector example: client 200 x 100.
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), a, 16, 4, CRect(0, 0, 200, 100)), 72);
    EXPECT_EQ(B(a->rNode), B(16, 4, 196, 22));
    EXPECT_EQ(B(a1->rNode), B(32, 22, 196, 40));
    EXPECT_EQ(B(a2->rNode), B(32, 40, 196, 58));
    EXPECT_EQ(B(b->rNode), B(16, 58, 196, 76));
    EXPECT_EQ(B(b1->rNode), B(1, 2, 3, 4));  // under a closed node: not visited

    // Scrolled by 10, every row moves up by 10; the call on A1 covers A1 and A2 only.
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), a, 16, -6, CRect(0, 0, 200, 100)), 72);
    EXPECT_EQ(B(a->rNode), B(16, -6, 196, 12));
    EXPECT_EQ(B(b->rNode), B(16, 48, 196, 66));
    EXPECT_EQ(pane.DrawNodesRecursive(surface.dc(), a1, 32, 0, CRect(0, 0, 200, 100)), 36);
}

TEST(BranchPaneLayout, EachNodeDrawsInItsColourAndTheSurfaceColourIsRestored) {
    CBranchPane pane;
    pane.SetDefaultTextColor(RGB(0, 64, 128));
    CTreeNode* own = pane.InsertChild(HTOPNODE, "HHHH HHHH", RGB(255, 0, 0), FALSE, FALSE);
    CTreeNode* byDefault = pane.InsertChild(HTOPNODE, "HHHH HHHH", RGB(0, 200, 0), TRUE, FALSE);
    byDefault->crText = RGB(0, 200, 0);  // ignored while the default is used
    Surface surface(300, 100, &pane.m_Font);
    surface.dc()->SetTextColor(RGB(9, 9, 9));
    pane.DrawNodesRecursive(surface.dc(), byDefault, 16, 4, CRect(0, 0, 300, 100));
    EXPECT_EQ(surface.dc()->GetTextColor(), RGB(9, 9, 9));

    const CRect first = byDefault->rNode, second = own->rNode;
    EXPECT_GT(surface.PixelsOf(first, RGB(0, 64, 128)), 0);
    EXPECT_EQ(surface.PixelsOf(first, RGB(0, 200, 0)), 0);
    EXPECT_EQ(surface.PixelsOf(first, RGB(255, 0, 0)), 0);
    EXPECT_GT(surface.PixelsOf(second, RGB(255, 0, 0)), 0);
    EXPECT_EQ(surface.PixelsOf(second, RGB(0, 64, 128)), 0);

    // A new default colour reaches the nodes that use it, not the others.
    pane.SetDefaultTextColor(RGB(0, 0, 255));
    Surface again(300, 100, &pane.m_Font);
    pane.DrawNodesRecursive(again.dc(), byDefault, 16, 4, CRect(0, 0, 300, 100));
    EXPECT_GT(again.PixelsOf(first, RGB(0, 0, 255)), 0);
    EXPECT_GT(again.PixelsOf(second, RGB(255, 0, 0)), 0);
    EXPECT_EQ(again.PixelsOf(second, RGB(0, 0, 255)), 0);
}

TEST(BranchPaneLayout, TwoPaintsOfTheSameTreeGiveTheSameRectanglesAndImage) {
    CBranchPane pane;
    bench::Generate(pane, 40);  // an outline like the sample's
    const std::vector<CTreeNode*> nodes = AllNodes(pane.m_pTopNode->pChild);
    Surface first(376, 256, &pane.m_Font), second(376, 256, &pane.m_Font);
    const int h1 = pane.DrawNodesRecursive(first.dc(), pane.m_pTopNode->pChild, 16, -40, first.all());
    const std::vector<Box> r1 = Rects(nodes);
    const int h2 = pane.DrawNodesRecursive(second.dc(), pane.m_pTopNode->pChild, 16, -40, second.all());
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(r1, Rects(nodes));
    EXPECT_TRUE(first.SamePixels(second));
    EXPECT_GT(h1, 256);
}

// Random labels: words of varied letters, runs of blanks, leading and
// trailing blanks, tabs and line feeds, ampersands, accented letters, NULs
// and words wider than any line.
std::string RandomLabel(std::mt19937& rng) {
    static const char letters[] = "aiWmlI.,'&\xE9\xC6\t\n";
    std::uniform_int_distribution<int> words(0, 9), wordLength(0, 12), pick(0, int(sizeof letters) - 2), blanks(1, 4), roll(0, 99);
    std::string text;
    if (roll(rng) < 20)
        text.append(std::size_t(blanks(rng)), ' ');
    const int count = words(rng);
    for (int w = 0; w < count; ++w) {
        int length = wordLength(rng);
        if (roll(rng) < 8)
            length += 40;  // a word wider than most lines
        for (int i = 0; i < length; ++i)
            text += roll(rng) < 2 ? '\0' : letters[pick(rng)];
        if (w + 1 < count || roll(rng) < 20)
            text.append(std::size_t(roll(rng) < 75 ? 1 : blanks(rng)), ' ');
    }
    return text;
}

// Widths around the ones that decide: the whole text and the text before each blank.
int RandomWidth(std::mt19937& rng, CDC* dc, const std::string& text) {
    std::uniform_int_distribution<int> roll(0, 99);
    const int whole = dc->GetTextExtent(text.data(), int(text.size())).cx;
    if (roll(rng) < 35) {
        std::vector<int> candidates{whole};
        for (std::size_t i = 1; i < text.size(); ++i)
            if (text[i] == ' ')
                candidates.push_back(dc->GetTextExtent(text.data(), int(i)).cx);
        std::uniform_int_distribution<std::size_t> which(0, candidates.size() - 1);
        return candidates[which(rng)] + std::uniform_int_distribution<int>(-1, 1)(rng);
    }
    return std::uniform_int_distribution<int>(-5, whole + 10)(rng);
}

void CompareWrapWithPlainSteps(CBranchPane& pane, unsigned seed) {
    std::mt19937 rng(seed);
    Surface surface(8, 8, &pane.m_Font);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = RandomLabel(rng);
        const int available = RandomWidth(rng, surface.dc(), text);
        SCOPED_TRACE(testing::Message() << "case " << i << " width " << available << " text \"" << text << '"');
        ASSERT_EQ(pane.HowMuchTextFits(surface.dc(), available, CString(text)), PlainHowMuchTextFits(surface.dc(), available, text));
        ASSERT_EQ(Show(WrapperLines(surface.dc(), available, text)), Show(PlainLines(surface.dc(), available, text)));
    }
}

TEST(BranchPaneWrap, SameLinesAsThePlainStepsWithFixedWidths) {
    ScopedFixedTextMetrics metrics(7, 14);
    CBranchPane pane;
    CompareWrapWithPlainSteps(pane, 1);
}

TEST(BranchPaneWrap, SameLinesAsThePlainStepsWithTheFontsOwnWidths) {
    CBranchPane pane;
    CompareWrapWithPlainSteps(pane, 2);
    pane.SetTextFont(13, TRUE, TRUE, "Liberation Serif");
    CompareWrapWithPlainSteps(pane, 3);
}

TEST(BranchPaneWrap, SameLinesAsThePlainStepsWithAnyAdvances) {
    // Small advances make exact ties common; zero advances let a text keep
    // its width past a blank; negative ones let it shrink, which the
    // wrapper must also follow.
    std::mt19937 rng(6);
    for (int table = 0; table < 60; ++table) {
        int advances[256];
        const int low = table % 3 == 0 ? -2 : 0;
        std::uniform_int_distribution<int> advance(low, table % 2 ? 3 : 9);
        for (int& a : advances)
            a = advance(rng);
        if (table % 4 == 1)
            advances[int(' ')] = 0;
        auto width = [&advances](const char* t, int n) {
            long long sum = 0;
            for (int i = 0; i < n; ++i)
                sum += advances[static_cast<unsigned char>(t[i])];
            return sum;
        };
        CLineWrapper wrapper(advances);
        for (int i = 0; i < 300; ++i) {
            const std::string text = RandomLabel(rng);
            const int available = std::uniform_int_distribution<int>(-2, int(std::max(width(text.data(), int(text.size())), 0LL)) + 4)(rng);
            SCOPED_TRACE(testing::Message() << "table " << table << " case " << i << " width " << available << " text \"" << text << '"');
            ASSERT_EQ(Show(WrapperLines(wrapper, available, text)), Show(PlainLinesBy(width, available, text)));
        }
    }
}

TEST(BranchPaneWrap, EachLineEndsInTheSamePlaceOverTheWidthsItReports) {
    // The range reported for a line may be narrower than the true one but
    // must hold throughout: a width inside it gives the same line.
    std::mt19937 rng(7);
    for (int table = 0; table < 40; ++table) {
        int advances[256];
        std::uniform_int_distribution<int> advance(table % 3 == 0 ? -2 : 0, table % 2 ? 3 : 9);
        for (int& a : advances)
            a = advance(rng);
        if (table % 4 == 1)
            advances[int(' ')] = 0;
        CLineWrapper wrapper(advances), probe(advances);
        for (int i = 0; i < 150; ++i) {
            const std::string text = RandomLabel(rng);
            const int n = int(text.size());
            const int available = std::uniform_int_distribution<int>(-2, 12 * n + 4)(rng);
            wrapper.SetText(text.data(), n);
            for (int start = 0; start < n;) {
                const int count = wrapper.LineLength(start, available);
                const long long low = wrapper.LowWidth(), high = wrapper.HighWidth();
                SCOPED_TRACE(testing::Message() << "table " << table << " case " << i << " width " << available << " start " << start << " text \""
                                                << text << '"');
                ASSERT_LT(low, available);
                ASSERT_GE(high, available);
                for (long long w = std::max<long long>(low + 1, -4); w <= std::min<long long>(high, 12LL * n + 20); ++w) {
                    probe.SetText(text.data(), n);
                    ASSERT_EQ(probe.LineLength(start, int(w)), count) << "at width " << w;
                }
                start += count;
            }
        }
    }
}

// Random trees, compared node by node and pixel by pixel with the plain,
// recursive rendition of the steps.
void GrowRandom(CBranchPane& pane, CTreeNode* parent, int depth, std::mt19937& rng) {
    std::uniform_int_distribution<int> count(0, depth > 0 ? 4 : 0), roll(0, 99);
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        CTreeNode* node = roll(rng) < 30 ? pane.InsertChild(parent, CString(RandomLabel(rng)), RGB(roll(rng), 0, 200), FALSE, FALSE)
                                         : pane.InsertChild(parent, CString(RandomLabel(rng)), 0, TRUE, FALSE);
        if (roll(rng) < 25)
            pane.ToggleNode(node, FALSE);
        GrowRandom(pane, node, depth - 1, rng);
    }
}

void CompareLayoutWithPlainSteps(unsigned seed) {
    std::mt19937 rng(seed);
    for (int round = 0; round < 40; ++round) {
        CBranchPane pane;
        GrowRandom(pane, pane.m_pTopNode, 5, rng);
        if (!pane.m_pTopNode->pChild)
            continue;
        const std::vector<CTreeNode*> nodes = AllNodes(pane.m_pTopNode->pChild);
        const int width = std::uniform_int_distribution<int>(20, 260)(rng);
        const int y = std::uniform_int_distribution<int>(-150, 30)(rng);
        const CRect bounds(0, 0, width, 120);
        SCOPED_TRACE(testing::Message() << "round " << round << " width " << width << " y " << y);

        // Both passes start from the same marked rectangles, which only the
        // nodes under a closed ancestor keep.
        const CRect kUnvisited(-1, -1, -1, -1);
        Surface plain(width, 160, &pane.m_Font), ours(width, 160, &pane.m_Font);
        for (CTreeNode* n : nodes)
            n->rNode = kUnvisited;
        const int plainHeight = PlainDrawNodes(pane, plain.dc(), pane.m_pTopNode->pChild, 16, y, bounds);
        const std::vector<Box> plainRects = Rects(nodes);
        for (CTreeNode* n : nodes)
            n->rNode = kUnvisited;
        const int height = pane.DrawNodesRecursive(ours.dc(), pane.m_pTopNode->pChild, 16, y, bounds);
        const std::vector<Box> rects = Rects(nodes);
        EXPECT_EQ(height, plainHeight);
        EXPECT_EQ(rects, plainRects);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(rects[i] == B(kUnvisited), UnderClosedAncestor(nodes[i])) << "node " << i;
        EXPECT_TRUE(ours.SamePixels(plain));
    }
}

TEST(BranchPaneLayout, SameAsThePlainStepsOnRandomTreesWithFixedWidths) {
    ScopedFixedTextMetrics metrics(7, 14);
    CompareLayoutWithPlainSteps(4);
}

TEST(BranchPaneLayout, SameAsThePlainStepsOnRandomTreesWithTheFontsOwnWidths) {
    CompareLayoutWithPlainSteps(5);
}

TEST(BranchPaneLayout, ReleasesWhatItUses) {
    CBranchPane pane;
    bench::Generate(pane, 40);  // an outline like the sample's
    const ResourceCounts before = GetResourceCounts();
    {
        Surface surface(376, 256, &pane.m_Font);
        pane.DrawNodesRecursive(surface.dc(), pane.m_pTopNode->pChild, 16, 4, surface.all());
        pane.HowMuchTextFits(surface.dc(), 50, "some words to wrap");
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
