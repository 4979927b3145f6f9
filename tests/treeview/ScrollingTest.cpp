// The tree view's vertical scroll bar: when it shows, its range and page,
// every scroll code, the thumb beyond 16 bits, the wheel, and size messages
// with and without the re-entry guard.

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace painttest;

namespace {

TEST(ScrollBar, ShowsUpToEightPixelsBelowTheTreeAndHidesOnePixelBeyond) {
    HostedPane host(200, 98);
    CRecordingPane& view = host.view();
    host.AddLeaves(5);  // 90 pixels
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();

    ASSERT_EQ(view.m_iDocHeight, 90);
    EXPECT_TRUE(host.BarShown());
    SCROLLINFO info = host.Info();
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 98);
    EXPECT_EQ(info.nPage, 98u);
    EXPECT_EQ(view.GetScrollLimit(SB_VERT), 1);
    view.SetScrollPos(SB_VERT, 1, TRUE);
    ASSERT_EQ(view.GetScrollPos(SB_VERT), 1);

    host.Resize(200, 99);
    EXPECT_FALSE(host.BarShown());
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);

    host.Resize(200, 98);
    EXPECT_TRUE(host.BarShown());
    EXPECT_EQ(host.Info().nPage, 98u);
}

TEST(ScrollBar, AnEmptyTreeHidesTheBarInAnyViewTallerThanEightPixels) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    struct Case {
        int height;
        bool shown;
    } cases[] = {{8, true}, {9, false}, {100, false}};
    for (const Case& c : cases) {
        host.Resize(200, c.height);
        EXPECT_EQ(host.BarShown(), c.shown) << c.height;
    }
    // Emptying a tall tree hides it as well, through the paint.
    host.Resize(200, 100);
    host.AddLeaves(10);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_TRUE(host.BarShown());
    view.DeleteNode(HTOPNODE, TRUE);
    host.PaintSettled();
    EXPECT_FALSE(host.BarShown());
}

// A tree of 20 one-line leaves (360 pixels) in a view 100 high: range
// 0..368, page 100, limit 269.
class ScrollCodes : public ::testing::Test {
protected:
    void SetUp() override {
        host.AddLeaves(20);
        host.view().InvalidateRect(nullptr, TRUE);
        host.PaintSettled();
        ASSERT_TRUE(host.BarShown());
        ASSERT_EQ(host.view().GetScrollLimit(SB_VERT), 269);
    }
    HostedPane host{200, 100};
};

TEST_F(ScrollCodes, EachCodeMovesByItsStepWithinTheRangeAndRepaints) {
    struct Case {
        const char* what;
        UINT code;
        int from, to;
    } cases[] = {
        {"line up near the top", SB_LINEUP, 5, 0},
        {"line up", SB_LINEUP, 40, 22},
        {"line down", SB_LINEDOWN, 0, 18},
        {"line down near the end", SB_LINEDOWN, 260, 269},
        {"line down at the end", SB_LINEDOWN, 269, 269},
        {"page down by the client height", SB_PAGEDOWN, 0, 100},
        {"page down near the end", SB_PAGEDOWN, 200, 269},
        {"page up", SB_PAGEUP, 150, 50},
        {"page up near the top", SB_PAGEUP, 50, 0},
        {"top keeps the position", SB_TOP, 100, 100},
        {"bottom keeps the position", SB_BOTTOM, 100, 100},
        {"end of scrolling keeps the position", SB_ENDSCROLL, 100, 100},
        {"an unknown code keeps the position", 42, 100, 100},
    };
    CRecordingPane& view = host.view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.SetScrollPos(SB_VERT, c.from, TRUE);
        ASSERT_EQ(host.PaintSettled(), 0);
        host.Scroll(c.code);
        EXPECT_EQ(view.GetScrollPos(SB_VERT), c.to);
        // Every code repaints, whether the position moved or not, and the
        // tree is drawn at the new position.
        EXPECT_EQ(host.PaintSettled(), 1);
        EXPECT_EQ(view.m_pTopNode->pChild->rNode.top, view.m_iPadding - c.to);
    }
}

TEST_F(ScrollCodes, WheelMovesOneLinePerMessageWhateverItsDelta) {
    struct Case {
        short delta;
        int to;
    } cases[] = {{120, 82}, {-120, 118}, {-360, 118}, {0, 118}, {360, 82}};
    CRecordingPane& view = host.view();
    for (const Case& c : cases) {
        view.SetScrollPos(SB_VERT, 100, TRUE);
        SendMessageA(host.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(c.delta)), 0);
        EXPECT_EQ(view.GetScrollPos(SB_VERT), c.to) << c.delta;
        EXPECT_EQ(host.PaintSettled(), 1) << c.delta;
    }
}

TEST(ScrollThumb, ADragBeyond65535FollowsTheFullTrackPosition) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    host.AddLeaves(4000);  // 72000 pixels
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    const int limit = view.GetScrollLimit(SB_VERT);
    ASSERT_EQ(limit, 72008 - 99);

    view.scrolls.clear();
    DragScrollThumb(host.hwnd(), SB_VERT, 300, 8);
    bool beyond16Bits = false;
    for (const CRecordingPane::ScrollCall& call : view.scrolls) {
        if (call.code != SB_THUMBTRACK && call.code != SB_THUMBPOSITION)
            continue;
        EXPECT_EQ(call.thumb, UINT(call.trackPos) & 0xFFFF);
        EXPECT_EQ(call.posAfter, call.trackPos);
        beyond16Bits = beyond16Bits || call.trackPos > 65535;
    }
    EXPECT_TRUE(beyond16Bits);
    ASSERT_FALSE(view.scrolls.empty());
    EXPECT_EQ(view.scrolls.back().code, SB_ENDSCROLL);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), limit);
    host.PaintSettled();
    EXPECT_EQ(view.m_pTopNode->pChild->rNode.top, view.m_iPadding - limit);
}

TEST(ScrollSize, ASizeMessageWhileTheBarIsResetDoesNotResetItAgain) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    host.AddLeaves(20);
    view.sizeFlags.clear();
    view.InvalidateRect(nullptr, TRUE);
    host.Paint();
    // Showing the bar narrowed the client area, which was reported at once,
    // while ResetScrollBar ran.
    EXPECT_TRUE(host.BarShown());
    EXPECT_EQ(view.sizeFlags, std::vector<BOOL>{TRUE});
    EXPECT_FALSE(view.m_bScrollBarMessage);

    // With the flag set a size message leaves the bar alone; without it the
    // bar follows the height of the last paint.
    view.m_iDocHeight = 0;
    view.m_bScrollBarMessage = TRUE;
    SendMessageA(host.hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(host.ClientWidth(), 100));
    EXPECT_TRUE(host.BarShown());
    view.m_bScrollBarMessage = FALSE;
    SendMessageA(host.hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(host.ClientWidth(), 100));
    EXPECT_FALSE(host.BarShown());
}

TEST(ScrollSize, ResizingRecomputesTheBarFromTheLastPaintWithoutPainting) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    host.AddLeaves(20);  // 360
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    const int paints = view.paints;

    host.Resize(200, 400);
    EXPECT_FALSE(host.BarShown());
    host.Resize(200, 150);
    EXPECT_TRUE(host.BarShown());
    EXPECT_EQ(host.Info().nPage, 150u);
    EXPECT_EQ(host.Info().nMax, 368);
    EXPECT_EQ(view.paints, paints);
}

TEST(ScrollFit, ATreeThatFitsCannotBeScrolledByTheWheel) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    host.AddLeaves(3);  // 54 pixels
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    PumpEvents();
    ASSERT_FALSE(host.BarShown());

    auto wheelDownAndBack = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int notch = 0; notch < 3; ++notch) {
            MouseWheel(host.hwnd(), 100, 50, -120);
            EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);
            host.PaintSettled();
            EXPECT_EQ(view.m_pTopNode->pChild->rNode.top, 4);
        }
        MouseWheel(host.hwnd(), 100, 50, 120);
        EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);
        host.PaintSettled();
        EXPECT_EQ(view.m_pTopNode->pChild->rNode.top, 4);
    };
    // Before the bar has ever shown.
    wheelDownAndBack("never shown");

    // After it has shown and been scrolled, and the tree fits again: the
    // range of its last showing does not let the tree move either.
    std::vector<CTreeNode*> more = host.AddLeaves(10);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_TRUE(host.BarShown());
    MouseWheel(host.hwnd(), 100, 50, -120);
    ASSERT_EQ(view.GetScrollPos(SB_VERT), 18);
    for (CTreeNode* node : more)
        view.DeleteNode(node, FALSE);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_FALSE(host.BarShown());
    wheelDownAndBack("shown before");
}

TEST(ScrollFit, AScrolledViewThatIsEnlargedKeepsItsPositionUpToTheNewLimit) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    host.AddLeaves(20);  // 360 pixels, range 0..368
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_EQ(view.GetScrollLimit(SB_VERT), 269);

    struct Step {
        const char* what;
        int scrollTo;  // -1: leave the position as it is
        int height;
        int limit, pos;
        bool shown;
    } steps[] = {
        {"in the middle, enlarged a little", 150, 150, 219, 150, true},
        {"at the end, enlarged", 219, 250, 119, 119, true},
        {"at the end, enlarged to exactly the tree", -1, 368, 1, 1, true},
        {"enlarged until the tree fits", -1, 369, 0, 0, false},
        {"made small again", -1, 100, 269, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.scrollTo >= 0) {
            view.SetScrollPos(SB_VERT, s.scrollTo, TRUE);
            ASSERT_EQ(view.GetScrollPos(SB_VERT), s.scrollTo);
        }
        host.Resize(200, s.height);
        host.PaintSettled();
        EXPECT_EQ(host.BarShown(), s.shown);
        EXPECT_EQ(view.GetScrollLimit(SB_VERT), s.limit);
        EXPECT_EQ(view.GetScrollPos(SB_VERT), s.pos);
        // The tree is drawn at that position; at the limit its bottom lies 5
        // pixels above the bottom of the view.
        EXPECT_EQ(view.m_pTopNode->pChild->rNode.top, 4 - s.pos);
        if (s.shown && s.pos == s.limit) {
            EXPECT_EQ(4 - s.pos + 360, s.height - 5);
        }
    }
    // The wheel still reaches the end, and no further.
    for (int notch = 0; notch < 20; ++notch)
        MouseWheel(host.hwnd(), 100, 50, -120);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 269);
}

}  // namespace

namespace {

// A range or page change that pulls the position in moves the tree the next
// paint draws; the paint that laid the tree out at the old position must be
// followed by one at the new position, or the view shows the empty area
// below the end of the tree. Each case starts scrolled to the end, or to the
// top, of a view 200 x 100.
TEST(ScrollRange, APositionPulledInByTheRangeIsPaintedAtOnce) {
    // Two lines at a width of 200, one at 400.
    const CString kWrapping = "aaaaaaaaaaaaaa aaaaaaaaaaaaaaa";
    struct Case {
        const char* what;
        bool atEnd;
        int paints;  // after the change, until the view is valid
        std::function<void(HostedPane&, std::vector<CTreeNode*>&)> change;
    } cases[] = {
        {"widened so that every label takes one line", true, 2, [](HostedPane& host, auto&) { host.Resize(400, 100); }},
        {"widened at the top", false, 1, [](HostedPane& host, auto&) { host.Resize(400, 100); }},
        {"the first node closed", true, 2, [](HostedPane& host, auto& nodes) { host.view().ToggleNode(nodes.front(), TRUE); }},
        {"the last nodes deleted", true, 2,
         [](HostedPane& host, auto& nodes) {
             for (int i = 0; i < 10; ++i) {
                 host.view().DeleteNode(nodes.back(), FALSE);
                 nodes.pop_back();
             }
             host.view().InvalidateRect(nullptr, TRUE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostedPane host(200, 100);
        CRecordingPane& view = host.view();
        // In the order shown: each node is inserted before the others.
        std::vector<CTreeNode*> nodes;
        for (int i = 0; i < 20; ++i)
            nodes.push_back(view.InsertChild(HTOPNODE, kWrapping, 0, TRUE, FALSE));
        std::reverse(nodes.begin(), nodes.end());
        host.AddLeaves(8, nodes.front());
        view.InvalidateRect(nullptr, TRUE);
        host.PaintSettled();
        ASSERT_TRUE(host.BarShown());
        const int before = c.atEnd ? view.GetScrollLimit(SB_VERT) : 0;
        view.SetScrollPos(SB_VERT, before, TRUE);
        view.InvalidateRect(nullptr, TRUE);
        host.PaintSettled();

        c.change(host, nodes);
        EXPECT_EQ(host.PaintSettled(), c.paints);
        const int pos = view.GetScrollPos(SB_VERT);
        EXPECT_EQ(pos, c.atEnd ? view.GetScrollLimit(SB_VERT) : 0);
        if (c.atEnd) {
            EXPECT_LT(pos, before);
        }
        // The last paint drew the tree at the bar's position.
        EXPECT_EQ(view.m_pTopNode->pChild->rNode.top, 4 - pos);
    }
}

// What the screen holds of the bar, against the bar drawn afresh from its
// state, down the middle column of the bar.
::testing::AssertionResult BarOnScreenIsCurrent(HWND view) {
    const CRect bar = ScrollBarPartRect(view, SB_VERT, ScrollPart::Bar);
    if (bar.IsRectEmpty())
        return ::testing::AssertionFailure() << "no bar shown";
    const int x = (bar.left + bar.right) / 2;
    std::vector<COLORREF> screen;
    for (int y = bar.top; y < bar.bottom; ++y)
        screen.push_back(ScreenPixel(view, x, y));
    int stale = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
        if (screen[std::size_t(y - bar.top)] != ShownPixel(view, x, y))
            ++stale;
    if (!stale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << stale << " of " << bar.Height() << " rows of the bar are stale on the screen";
}

// The event loop's paints change the bar's range while the toolkit repaints
// the view; the bar must reach the screen with its new thumb all the same.
TEST(ScrollBarOnScreen, TheThumbOnScreenFollowsRangeChangesOfTheViewsOwnPaints) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    std::vector<CTreeNode*> leaves = host.AddLeaves(10);  // 180
    CTreeNode* first = view.InsertChild(HTOPNODE, "", 0, TRUE, FALSE);
    host.AddLeaves(10, first);                             // 180 more while open
    view.InvalidateRect(nullptr, TRUE);
    PumpEvents();
    ASSERT_TRUE(host.BarShown());
    ASSERT_TRUE(BarOnScreenIsCurrent(host.hwnd()));

    struct Step {
        const char* what;
        std::function<void()> act;
        int range;
    } steps[] = {
        {"first node closed", [&] { view.ToggleNode(first, TRUE); }, 198 + 8},
        {"first node opened again", [&] { view.ToggleNode(first, TRUE); }, 378 + 8},
        {"scrolled to the end, the leaves below deleted",
         [&] {
             for (int notch = 0; notch < 25; ++notch)
                 MouseWheel(host.hwnd(), 100, 50, -120);
             PumpEvents();
             for (CTreeNode* leaf : leaves)
                 view.DeleteNode(leaf, FALSE);
             view.InvalidateRect(nullptr, TRUE);
         },
         198 + 8},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        PumpEvents();
        EXPECT_EQ(host.Info().nMax, s.range);
        EXPECT_TRUE(BarOnScreenIsCurrent(host.hwnd()));
    }
}

}  // namespace
