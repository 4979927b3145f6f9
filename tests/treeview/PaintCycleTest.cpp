// The tree view's paint: the composed picture pixel by pixel (connector
// segments, markers, white centres, frame), the background, and the drawn
// height fed back to the scroll bar with at most one further paint.

#include "PaintTestSupport.h"

#include "platform/base/ResourceCounts.h"
#include "bench/GeneratedTree.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace painttest;

namespace {

// A run of pixels of one colour: columns x0..x1 and rows y0..y1, inclusive.
struct PixelRun {
    int x0, x1, y0, y1;
    COLORREF colour;
};

// The picture a view of width x height shows: white, then the runs in order
// (moved up by `scroll` rows and clipped), then the black frame.
std::vector<COLORREF> Expected(int width, int height, const std::vector<PixelRun>& runs, int scroll = 0) {
    std::vector<COLORREF> image(std::size_t(width * height), kWhite);
    auto put = [&](int x, int y, COLORREF c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            image[std::size_t(y * width + x)] = c;
    };
    for (const PixelRun& r : runs)
        for (int y = r.y0 - scroll; y <= r.y1 - scroll; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                put(x, y, r.colour);
    for (int x = 0; x < width; ++x) {
        put(x, 0, kBlack);
        put(x, height - 1, kBlack);
    }
    for (int y = 0; y < height; ++y) {
        put(0, y, kBlack);
        put(width - 1, y, kBlack);
    }
    return image;
}

// Every pixel of the view against the expected picture; names the first
// few that differ.
::testing::AssertionResult ShowsPicture(HWND view, int width, int height, const std::vector<COLORREF>& expected) {
    int wrong = 0;
    std::ostringstream detail;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF actual = WindowPixel(view, x, y);
            const COLORREF want = expected[std::size_t(y * width + x)];
            if (actual != want && ++wrong <= 8)
                detail << " (" << x << "," << y << ") is 0x" << std::hex << actual << " not 0x" << want << std::dec << ";";
        }
    if (!wrong)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << detail.str();
}

// The tree of the worked example: A (open) with A1 and A2, then B; all
// leaves but A. Labels are empty, so that only connectors and frame show.
struct ExampleTree {
    explicit ExampleTree(CBranchPane& pane) {
        b = pane.InsertChild(HTOPNODE, "", 0, TRUE, FALSE);
        a = pane.InsertChild(HTOPNODE, "", 0, TRUE, FALSE);
        a2 = pane.InsertChild(a, "", 0, TRUE, FALSE);
        a1 = pane.InsertChild(a, "", 0, TRUE, FALSE);
    }
    CTreeNode *a, *a1, *a2, *b;
};

// The connectors of the worked example at scroll 0, in the order drawn.
const std::vector<PixelRun> kExampleConnectors = {
    // A1: horizontal, vertical, marker, white centre
    {10, 25, 31, 31, kLine}, {10, 10, 13, 30, kLine}, {24, 28, 29, 33, kLine}, {25, 27, 30, 32, kWhite},
    // A2
    {10, 25, 49, 49, kLine}, {10, 10, 13, 48, kLine}, {24, 28, 47, 51, kLine}, {25, 27, 48, 50, kWhite},
    // A: a marker only (its parent is the top node), solid (it has children)
    {8, 12, 11, 15, kLine},
    // B: a marker only, hollow
    {8, 12, 65, 69, kLine}, {9, 11, 66, 68, kWhite},
};

TEST(PaintCycle, WorkedExamplePixelByPixelAtScrollZeroAndTen) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    ASSERT_EQ(view.m_iLineHeight, 18);
    ExampleTree tree(view);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();

    ASSERT_EQ(host.ClientWidth(), 200);
    EXPECT_FALSE(host.BarShown());
    EXPECT_EQ(view.m_iDocHeight, 72);
    EXPECT_EQ(tree.a->rNode, CRect(16, 4, 196, 22));
    EXPECT_EQ(tree.a1->rNode, CRect(32, 22, 196, 40));
    EXPECT_EQ(tree.a2->rNode, CRect(32, 40, 196, 58));
    EXPECT_EQ(tree.b->rNode, CRect(16, 58, 196, 76));
    EXPECT_TRUE(ShowsPicture(host.hwnd(), 200, 100, Expected(200, 100, kExampleConnectors)));

    // The tree fits, so with the bar hidden it cannot be scrolled.
    view.SetScrollPos(SB_VERT, 10, TRUE);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);

    // In a view 60 high the bar shows (limit 21). Scrolled by 10: every row
    // moves up by 10, the part above row 0 is clipped, the frame stays.
    host.Resize(200, 60);
    ASSERT_TRUE(host.BarShown());
    const int width = host.ClientWidth();
    view.SetScrollPos(SB_VERT, 10, TRUE);
    ASSERT_EQ(view.GetScrollPos(SB_VERT), 10);
    view.InvalidateRect(nullptr, TRUE);
    EXPECT_EQ(host.PaintSettled(), 1);
    EXPECT_EQ(tree.a->rNode, CRect(16, -6, width - 4, 12));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 10);
    EXPECT_TRUE(ShowsPicture(host.hwnd(), width, 60, Expected(width, 60, kExampleConnectors, 10)));
}

TEST(PaintCycle, ClosedNodeShowsASolidMarkerAndNoneOfItsChildrensSegments) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    ExampleTree tree(view);
    view.ToggleNode(tree.a, TRUE);
    host.PaintSettled();

    EXPECT_EQ(view.m_iDocHeight, 36);
    EXPECT_EQ(tree.b->rNode, CRect(16, 22, 196, 40));
    const std::vector<PixelRun> closed = {
        {8, 12, 11, 15, kLine},                          // A, solid though closed
        {8, 12, 29, 33, kLine}, {9, 11, 30, 32, kWhite},  // B
    };
    EXPECT_TRUE(ShowsPicture(host.hwnd(), 200, 100, Expected(200, 100, closed)));
}

TEST(PaintCycle, WithoutLinesOnlyLabelsAndFrameAreDrawn) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    ExampleTree tree(view);
    view.m_bShowLines = FALSE;
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    EXPECT_TRUE(ShowsPicture(host.hwnd(), 200, 100, Expected(200, 100, {})));

    // With labels the text appears, still without any line-coloured pixel.
    tree.a->csLabel = "Alpha";
    tree.b->csLabel = "Beta";
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    int ink = 0, line = 0;
    for (int y = 1; y < 99; ++y)
        for (int x = 1; x < 199; ++x) {
            const COLORREF c = WindowPixel(host.hwnd(), x, y);
            ink += c != kWhite;
            line += c == kLine;
            if (c != kWhite) {
                EXPECT_GE(x, 16) << "ink left of the labels at " << x << "," << y;
            }
        }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(line, 0);
}

TEST(PaintCycle, NodesLeftWithAnEmptyRectangleDrawNothingInTheView) {
    // In a narrow view the third level has no room: its labels get the empty
    // rectangle and their connectors fall left of column 0. Giving such a
    // node children and siblings changes nothing that shows.
    HostedPane host(44, 100);
    CRecordingPane& view = host.view();
    CTreeNode* top = view.InsertChild(HTOPNODE, "a", 0, TRUE, FALSE);
    CTreeNode* middle = view.InsertChild(top, "b", 0, TRUE, FALSE);
    CTreeNode* deep = view.InsertChild(middle, "c", 0, TRUE, FALSE);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    EXPECT_EQ(deep->rNode, CRect(0, 0, 0, 0));
    std::vector<COLORREF> before;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 44; ++x)
            before.push_back(WindowPixel(host.hwnd(), x, y));

    view.InsertChild(deep, "d", 0, TRUE, FALSE);
    view.InsertSibling(deep, "e", 0, TRUE, FALSE);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    EXPECT_TRUE(ShowsPicture(host.hwnd(), 44, 100, before));
}

TEST(PaintCycle, DeepTreesAndLongSiblingListsPaintWithoutRecursion) {
    // Far more levels and siblings than a stack of nested calls would hold.
    constexpr int kCount = 200000;
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    CTreeNode* parent = HTOPNODE;
    for (int i = 0; i < kCount; ++i)
        parent = view.InsertChild(parent, "", 0, TRUE, FALSE);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    EXPECT_EQ(view.m_iDocHeight, kCount * 18);

    view.DeleteNode(HTOPNODE, FALSE);
    host.AddLeaves(kCount);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    EXPECT_EQ(view.m_iDocHeight, kCount * 18);
    // The top of the list is drawn as usual: hollow markers, one a line.
    EXPECT_EQ(WindowPixel(host.hwnd(), 8, 13), kLine);
    EXPECT_EQ(WindowPixel(host.hwnd(), 10, 13), kWhite);
    EXPECT_EQ(WindowPixel(host.hwnd(), 8, 31), kLine);
}

// The plain connector walk, nested calls and all, for comparison.
void ReferenceLines(CBranchPane& pane, CDC* dc, CTreeNode* node) {
    if (node->bOpen && node->pChild)
        ReferenceLines(pane, dc, node->pChild);
    const int joint = node->rNode.top + pane.m_iLineHeight / 2;
    const int stem = node->rNode.left - pane.m_iIndent - 6;
    if (node->pParent != pane.m_pTopNode) {
        dc->FillSolidRect(stem, joint, pane.m_iIndent, 1, pane.m_crConnectingLines);
        dc->FillSolidRect(stem, joint, 1, -(node->rNode.top - node->pParent->rNode.top), pane.m_crConnectingLines);
    }
    dc->FillSolidRect(stem + pane.m_iIndent - 2, joint - 2, 5, 5, pane.m_crConnectingLines);
    if (!node->pChild)
        dc->FillSolidRect(stem + pane.m_iIndent - 1, joint - 1, 3, 3, kWhite);
    if (node->pSibling)
        ReferenceLines(pane, dc, node->pSibling);
}

// A white memory surface of the given size.
struct MemorySurface {
    MemorySurface(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc.CreateCompatibleDC(CDC::FromHandle(screen));
        bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen), width, height);
        ReleaseDC(nullptr, screen);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kWhite);
    }
    ~MemorySurface() {
        if (old)
            dc.SelectObject(old);
        dc.DeleteDC();
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST(PaintCycle, ConnectorsMatchThePlainNestedWalkOnRandomTrees) {
    ScopedFixedTextMetrics metrics(7, 14);
    std::mt19937 rng(7);
    for (int round = 0; round < 100; ++round) {
        CBranchPane pane;
        // Random shapes: several levels, closed nodes, long and empty labels,
        // views narrow enough that deep labels have no room.
        std::vector<CTreeNode*> nodes{HTOPNODE};
        const int count = 5 + int(rng() % 60);
        for (int i = 0; i < count; ++i) {
            CTreeNode* parent = nodes[rng() % nodes.size()];
            const std::string label = rng() % 4 == 0 ? std::string() : std::string(1 + rng() % 40, 'w') + " x";
            CTreeNode* node = pane.InsertChild(parent, CString(label), 0, TRUE, FALSE);
            node->bOpen = rng() % 4 != 0;
            nodes.push_back(node);
        }
        const int width = 30 + int(rng() % 200), height = 40 + int(rng() % 200);
        const int scroll = int(rng() % 120);
        const CRect client(0, 0, width, height);
        MemorySurface mine(width, height), reference(width, height);
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << width << " x " << height << ", scroll " << scroll);
        pane.DrawNodesRecursive(&mine.dc, pane.m_pTopNode->pChild, pane.m_iIndent, pane.m_iPadding - scroll, client);
        pane.DrawNodesRecursive(&reference.dc, pane.m_pTopNode->pChild, pane.m_iIndent, pane.m_iPadding - scroll, client);
        pane.DrawLinesRecursive(&mine.dc, pane.m_pTopNode->pChild);
        ReferenceLines(pane, &reference.dc, pane.m_pTopNode->pChild);
        int differ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differ += mine.dc.GetPixel(x, y) != reference.dc.GetPixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

HBITMAP MakeBitmap(int width, int height, const std::vector<PixelRun>& runs) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (const PixelRun& r : runs)
        CDC::FromHandle(memory)->FillSolidRect(r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1, r.colour);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

TEST(PaintCycle, BackgroundBitmapIsStretchedOverTheWholeViewWithoutWhite) {
    constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kGreen = RGB(0, 150, 0);
    struct Case {
        const char* what;
        int width, height;
        std::vector<PixelRun> runs;
        COLORREF first, second;  // left and right half, or top and bottom half
        bool sideBySide;
    } cases[] = {
        {"2 x 1, widened and heightened", 2, 1, {{0, 0, 0, 0, kRed}, {1, 1, 0, 0, kBlue}}, kRed, kBlue, true},
        {"500 x 300, shrunk", 500, 300, {{0, 499, 0, 149, kGreen}, {0, 499, 150, 299, kBlue}}, kGreen, kBlue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostedPane host(200, 100);
        CRecordingPane& view = host.view();
        view.m_bmpBackground.Attach(MakeBitmap(c.width, c.height, c.runs));
        view.InvalidateRect(nullptr, TRUE);
        host.PaintSettled();

        int white = 0, wrong = 0;
        for (int y = 1; y < 99; ++y)
            for (int x = 1; x < 199; ++x) {
                const COLORREF pixel = WindowPixel(host.hwnd(), x, y);
                const bool firstHalf = c.sideBySide ? x < 100 : y < 50;
                white += pixel == kWhite;
                wrong += pixel != (firstHalf ? c.first : c.second);
            }
        EXPECT_EQ(white, 0);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(WindowPixel(host.hwnd(), 0, 50), kBlack);
        EXPECT_EQ(WindowPixel(host.hwnd(), 199, 50), kBlack);
    }
}

TEST(PaintCycle, LeafCentreIsWhiteAlsoOverABackground) {
    constexpr COLORREF kSand = RGB(220, 200, 150);
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    view.m_bmpBackground.Attach(MakeBitmap(4, 4, {{0, 3, 0, 3, kSand}}));
    view.InsertChild(HTOPNODE, "", 0, TRUE, FALSE);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    // The node's marker: columns 8..12, rows 11..15, white inside.
    const std::vector<PixelRun> runs = {{1, 198, 1, 98, kSand}, {8, 12, 11, 15, kLine}, {9, 11, 12, 14, kWhite}};
    EXPECT_TRUE(ShowsPicture(host.hwnd(), 200, 100, Expected(200, 100, runs)));
}

// Height feedback: which paints run ResetScrollBar and which ask for one more.
class HeightFeedback : public ::testing::Test {
protected:
    void Show(int leaves) {
        while (int(nodes.size()) < leaves)
            nodes.push_back(host.view().InsertChild(HTOPNODE, "", 0, TRUE, FALSE));
        while (int(nodes.size()) > leaves) {
            host.view().DeleteNode(nodes.back(), FALSE);
            nodes.pop_back();
        }
        host.view().InvalidateRect(nullptr, TRUE);
    }
    HostedPane host{200, 100};
    std::vector<CTreeNode*> nodes;
};

TEST_F(HeightFeedback, CrossingTheClientHeightGivesExactlyOneFurtherPaint) {
    struct Step {
        int leaves;
        int height;   // drawn height, 18 per leaf
        int paints;   // the paint asked for, and those it asked for
        bool bar;
    } steps[] = {
        {2, 36, 1, false},
        {7, 126, 2, true},   // grows across 100
        {8, 144, 1, true},   // stays above
        {2, 36, 2, false},   // shrinks across 100
        {3, 54, 1, false},   // stays below
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.leaves);
        Show(s.leaves);
        EXPECT_EQ(host.PaintSettled(), s.paints);
        EXPECT_EQ(host.view().m_iDocHeight, s.height);
        EXPECT_EQ(host.BarShown(), s.bar);
    }
}

TEST_F(HeightFeedback, AChangeOnTheSameSideStillResetsTheBar) {
    Show(7);
    host.PaintSettled();
    ASSERT_TRUE(host.BarShown());
    // A range that ResetScrollBar would replace by the drawn height + 8.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 999, 0, 0, 0};
    host.view().SetScrollInfo(SB_VERT, &info, TRUE);
    host.view().InvalidateRect(nullptr, TRUE);
    EXPECT_EQ(host.PaintSettled(), 1);
    EXPECT_EQ(host.Info().nMax, 999) << "same height: no feedback at all";

    Show(8);
    EXPECT_EQ(host.PaintSettled(), 1);
    EXPECT_EQ(host.Info().nMax, 144 + 8) << "new height: the bar was reset";
    EXPECT_TRUE(host.BarShown());
}

TEST(PaintFeedback, AHeightOfExactlyTheClientHeightDoesNotFit) {
    HostedPane host(200, 108);
    host.AddLeaves(5);  // 90
    host.view().InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    host.AddLeaves(1);  // 108, the client height
    host.view().InvalidateRect(nullptr, TRUE);
    EXPECT_EQ(host.PaintSettled(), 2);
    EXPECT_EQ(host.view().m_iDocHeight, 108);
}

// A height that stays below the client height but within 8 pixels of it
// shows the bar without a flip. Showing the bar narrows the client area, and
// the platform repaints a window whose client area changed, so one more paint
// lays the tree out at the new width and redraws the frame's right column.
TEST(PaintFeedback, ShowingTheBarWithoutAFlipRepaintsAtTheNarrowerWidth) {
    HostedPane host(200, 97);
    host.AddLeaves(4);  // 72: fits, bar hidden
    host.view().InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_FALSE(host.BarShown());
    host.AddLeaves(1);  // 90: still fits, but 97 is not more than 90 + 8
    host.view().InvalidateRect(nullptr, TRUE);
    EXPECT_EQ(host.PaintSettled(), 2);
    EXPECT_TRUE(host.BarShown());
    CRect client;
    host.view().GetClientRect(&client);
    EXPECT_EQ(WindowPixel(host.view().m_hWnd, client.right - 1, client.bottom / 2), RGB(0, 0, 0));
}

TEST(PaintFeedback, EmptyingTheTreeRunsTheFeedbackAndHidesTheBar) {
    HostedPane host(200, 100);
    host.AddLeaves(10);
    host.view().InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_TRUE(host.BarShown());
    host.view().SetScrollPos(SB_VERT, 40, TRUE);
    ASSERT_EQ(host.view().GetScrollPos(SB_VERT), 40);

    host.view().DeleteNode(HTOPNODE, TRUE);
    host.PaintSettled();
    EXPECT_EQ(host.view().m_iDocHeight, 0);
    EXPECT_FALSE(host.BarShown());
    EXPECT_EQ(host.view().GetScrollPos(SB_VERT), 0);
    EXPECT_TRUE(ShowsPicture(host.hwnd(), 200, 100, Expected(200, 100, {})));
}

// Showing the bar can narrow the view so far that a deep label has no room
// left: the label takes no height, the tree fits, and hiding the bar would
// give the room back. The decision must settle within a few paints and
// leave the bar shown, with the tree laid out at the width the view has.
TEST(PaintFeedback, TheBarDecisionSettlesWhenTheBarsOwnWidthDecidesWhetherTheTreeFits) {
    struct Case {
        const char* what;
        int width, height;
        int depth;      // nodes above the labelled one, each the child of the one before
        bool labelled;  // every node above has a label too
        CString label;
    } cases[] = {
        {"a label 30 long at depth 23", 400, 500, 23, false, CString('x', 30)},
        {"a chain 100000 deep", 400, 430, 99999, true, "x"},
        {"one label of 10000 W in a narrow view", 25, 100, 0, false, CString('W', 10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostedPane host(c.width, c.height);
        CRecordingPane& view = host.view();
        CTreeNode* parent = HTOPNODE;
        for (int i = 0; i < c.depth; ++i)
            parent = view.InsertChild(parent, c.labelled ? c.label : CString(), 0, TRUE, FALSE);
        view.InsertChild(parent, c.label, 0, TRUE, FALSE);
        view.InvalidateRect(nullptr, TRUE);

        int settled = 0;
        for (int round = 0; round < 300; ++round) {
            host.Paint();
            PumpEvents(1);
            if (round == 20)
                settled = view.paints;
        }
        EXPECT_EQ(view.paints, settled) << "still painting after 300 rounds";
        EXPECT_LE(settled, 6);
        EXPECT_TRUE(host.BarShown());
        // The last paint laid the tree out at the present width, so clicks hit
        // what is drawn: painting again changes nothing.
        const CRect laidOut = view.m_pTopNode->pChild->rNode;
        view.InvalidateRect(nullptr, TRUE);
        EXPECT_EQ(host.PaintSettled(), 1);
        EXPECT_EQ(view.m_pTopNode->pChild->rNode, laidOut);
        EXPECT_TRUE(host.BarShown());
    }
}

TEST(PaintResources, AThousandPaintsScrollsAndClicksReleaseEverything) {
    HostedPane host(376, 256);
    CRecordingPane& view = host.view();
    bench::Generate(view, 40);  // an outline like the sample's
    view.m_bmpBackground.Attach(MakeBitmap(8, 8, {{0, 7, 0, 7, RGB(240, 240, 255)}}));
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    const ResourceCounts start = GetResourceCounts();

    const CPoint firstNode(view.m_pTopNode->pChild->rNode.left + 2, view.m_pTopNode->pChild->rNode.top + 2);
    for (int i = 0; i < 1000; ++i) {
        view.InvalidateRect(nullptr, TRUE);
        host.PaintSettled();
        host.Scroll(i % 3 == 0 ? SB_LINEUP : SB_LINEDOWN);
        SendMessageA(host.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, i % 2 ? 120 : -120), 0);
        host.PaintSettled();
        if (i % 10 == 0) {
            SendMessageA(host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(firstNode.x, firstNode.y));
            host.PaintSettled();
        }
    }
    EXPECT_EQ(GetResourceCounts(), start);
}

}  // namespace
