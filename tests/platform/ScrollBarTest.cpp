// The window's own scroll bars: range, page and position arithmetic, showing
// and hiding them, and the bar driven with the mouse as a user would.
#include "platform/window/PaintDC.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Wnd.h"
#include "platform/testing/MessageRecorder.h"
#include "platform/testing/WindowTesting.h"
#include "ScrollBarPictureSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One message as the window procedure saw it. The client width and the call flag are sampled on
// arrival, because both may have changed by the time a test reads the log.
struct Recorded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int clientWidth;  // at the time the message arrived
    bool duringCall;  // arrived while the test's call was still running
};

// Global because the window procedure has no way to reach the fixture. Tests clear it just before
// the action they examine, so that exact counts cover that action alone.
MessageLog<Recorded> g_recorded;
// A test raises this around a single call. A message recorded with it set was sent from inside
// that call, not delivered later by the event pump.
bool g_duringCall = false;
// When set, the window's WM_VSCROLL handler moves the position the way the
// tree view does: lines of 10, pages of the client height, the thumb to the
// track position.
bool g_followScroll = false;

// Records first and acts afterwards, so each entry shows the state before the handler moved
// anything. Horizontal scrolling and size messages are logged and then go on to the default
// procedure.
LRESULT CALLBACK_Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE || message == WM_VSCROLL || message == WM_HSCROLL) {
        RECT client;
        GetClientRect(window, &client);
        g_recorded.Record({message, wParam, lParam, client.right, g_duringCall});
    }
    // With the flag off, the message falls through to DefWindowProcA and the position stays put,
    // which TheBarDoesNotMoveThePositionItself depends on.
    if (message == WM_VSCROLL && g_followScroll) {
        int pos = GetScrollPos(window, SB_VERT);
        RECT client;
        GetClientRect(window, &client);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: pos -= 10; break;
        case SB_LINEDOWN: pos += 10; break;
        // The fixture's client height is 150, the same as the page most tests set, so paging down
        // from 0 lands on 150.
        case SB_PAGEUP: pos -= client.bottom; break;
        case SB_PAGEDOWN: pos += client.bottom; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message has room for only the low 16 bits of the thumb position in its high
            // word, so the full value is asked for here. A position of 999001 would otherwise
            // arrive as 15961.
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(window, SB_VERT, &info);
            pos = info.nTrackPos;
            break;
        }
        // SB_ENDSCROLL ends up here with pos unchanged, so the current position is simply written
        // again.
        default: break;
        }
        // Nothing above limits pos: a line up at 0 gives -10. Keeping it in range is left to
        // SetScrollPos.
        SetScrollPos(window, SB_VERT, pos, TRUE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Evaluated for every window the tests create, so RecordingWindowClass is called repeatedly with
// the same name and must accept that.
const char* RecordingClass() { return RecordingWindowClass("WICKMERESCROLLRECORDER", CALLBACK_Recording); }

// Returns a snapshot by value. Messages that arrive afterwards do not show up in it, so a test has
// to ask again after each further action.
std::vector<Recorded> OfMessage(UINT message) { return g_recorded.Of(message); }

// Gives each test a 200 by 150 child window without scroll bars, reachable both through its handle
// and through an attached CWnd. Tests mix the two routes on purpose: both must see the same bar
// state.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        start = GetResourceCounts();
        g_recorded.clear();
        g_followScroll = false;
        // For a child window the menu argument carries the child's identifier, here 1. The style
        // names no scroll bar, so tests begin with a hidden bar and an empty range.
        view = CreateWindowExA(0, RecordingClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, host, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        ASSERT_NE(view, nullptr);
        wnd.Attach(view);
        // Drops whatever creation itself sent. A WM_SIZE left over from it would upset the tests
        // that expect exactly one.
        g_recorded.clear();
    }
    void TearDown() override {
        // Detached before the window goes, because wnd is a member that outlives this function and
        // would otherwise keep the handle of a destroyed window.
        wnd.Detach();
        DestroyWindow(view);
        g_followScroll = false;
        // Lets events left by the destruction run now, so that they do not reach the next test.
        PumpEvents();
    }
    // The flags leave out SIF_POS, so the zero in the position field is not applied: the position
    // changes only if the new range or page forces it to.
    void SetRangeAndPage(int min, int max, UINT page) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, min, max, page, 0, 0};
        wnd.SetScrollInfo(SB_VERT, &info, TRUE);
    }
    ResourceCounts start;
    // Built before SetUp runs and destroyed after TearDown, so the parent exists for the child's
    // whole life.
    ScopedHostWindow host{300, 200};
    HWND view = nullptr;
    CWnd wnd;
};

TEST_F(ScrollBarTest, NewRangeOrPagePullsThePositionIntoRange) {
    // The last row, traced: 2000000 - 1000 + 1 gives a limit of 1999001, and the earlier position
    // of 5000000 is cut to it. Pages 0 and 1 both give the maximum as the limit, and a page larger
    // than the range gives the minimum.
    struct Case {
        int min, max;
        UINT page;
        int posBefore;
        int expectedLimit;
        int expectedPos;
    } cases[] = {
        {0, 108, 100, 0, 9, 0},         // limit = max - page + 1
        {0, 108, 100, 50, 9, 9},        // a position beyond the limit is pulled back
        {0, 108, 109, 5, 0, 0},         // the page covers everything
        {0, 10, 50, 3, 0, 0},           // a page larger than the range
        {0, 100, 0, 100, 100, 100},     // no page: the limit is the maximum
        {0, 100, 1, 100, 100, 100},
        {-10, 10, 5, -50, 6, -10},      // pulled up to the minimum
        {0, 1000008, 8, 999000, 1000001, 999000},  // positions beyond 16 bits
        {0, 2000000, 1000, 5000000, 1999001, 1999001},
    };
    // Needed before the loop, since a hidden bar reports its minimum as both limit and position.
    wnd.ShowScrollBar(SB_VERT, TRUE);
    for (const Case& c : cases) {
        // Opens the range wide so that posBefore is stored unclamped. Without this the third row's
        // limit of 0 would already turn the fourth row's 3 into 0, and the pull into range would
        // go untested.
        SetRangeAndPage(-100000000, 100000000, 0);
        wnd.SetScrollPos(SB_VERT, c.posBefore, TRUE);
        SetRangeAndPage(c.min, c.max, c.page);
        EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), c.expectedLimit) << c.min << ".." << c.max << " page " << c.page;
        EXPECT_EQ(wnd.GetScrollPos(SB_VERT), c.expectedPos) << c.min << ".." << c.max << " page " << c.page;
        SCROLLINFO info{};
        ASSERT_TRUE(wnd.GetScrollInfo(SB_VERT, &info, SIF_ALL));
        EXPECT_EQ(info.nMin, c.min);
        EXPECT_EQ(info.nMax, c.max);
        EXPECT_EQ(info.nPos, c.expectedPos);
        EXPECT_EQ(info.nTrackPos, c.expectedPos);  // not dragging: the track position is the position
    }
}

TEST_F(ScrollBarTest, SetScrollPosClampsAndReturnsThePreviousPosition) {
    wnd.ShowScrollBar(SB_VERT, TRUE);
    SetRangeAndPage(0, 300000, 1000);  // limit 299001
    // The rows form a chain: each expectedPrevious is the expectedPos of the row before, so they
    // cannot be reordered or removed singly. For example, asking for -5 returns 50 and leaves 0,
    // which the next row then gets back.
    struct Case {
        int requested;
        int expectedPrevious;
        int expectedPos;
    } cases[] = {
        {50, 0, 50},
        {-5, 50, 0},
        {70000, 0, 70000},
        {299001, 70000, 299001},
        {299002, 299001, 299001},
        {2147483647, 299001, 299001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wnd.SetScrollPos(SB_VERT, c.requested, TRUE), c.expectedPrevious) << c.requested;
        EXPECT_EQ(wnd.GetScrollPos(SB_VERT), c.expectedPos) << c.requested;
    }
    // The other bar keeps its own state: the empty range of a bar the window
    // was created without.
    EXPECT_EQ(wnd.GetScrollPos(SB_HORZ), 0);
    // Started at -1 so that a call which wrote nothing would not pass as the expected zeros.
    int minPos = -1, maxPos = -1;
    wnd.GetScrollRange(SB_HORZ, &minPos, &maxPos);
    EXPECT_EQ(minPos, 0);
    EXPECT_EQ(maxPos, 0);
}

TEST_F(ScrollBarTest, ShowingAndHidingTheBarResizesTheClientAreaAtOnce) {
    const int extent = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_GT(extent, 0);
    // Set while the bar is still hidden. The end of the test relies on it: 400 - 150 + 1 gives the
    // limit of 251 once the bar is shown again.
    SetRangeAndPage(0, 400, 150);

    g_duringCall = true;
    // Besides enabling, this call shows a hidden bar, and that is the effect checked here.
    wnd.EnableScrollBarCtrl(SB_VERT, TRUE);
    g_duringCall = false;
    ASSERT_EQ(OfMessage(WM_SIZE).size(), 1u);
    Recorded size = OfMessage(WM_SIZE)[0];
    EXPECT_TRUE(size.duringCall);
    EXPECT_EQ(size.wParam, WPARAM(SIZE_RESTORED));
    // The low word of WM_SIZE's lParam is the new client width, the high word the height. A
    // vertical bar takes only from the width.
    EXPECT_EQ(LOWORD(size.lParam), 200 - extent);
    EXPECT_EQ(HIWORD(size.lParam), 150);
    EXPECT_EQ(size.clientWidth, 200 - extent);  // the client area had changed when WM_SIZE came
    EXPECT_TRUE(wnd.GetStyle() & WS_VSCROLL);
    RECT outer;
    wnd.GetWindowRect(&outer);
    // The window's outer width is unchanged: the bar is cut out of the client area, not added
    // beside it.
    EXPECT_EQ(outer.right - outer.left, 200);

    // Showing a shown bar changes nothing.
    g_recorded.clear();
    wnd.ShowScrollBar(SB_VERT, TRUE);
    EXPECT_TRUE(OfMessage(WM_SIZE).empty());

    g_duringCall = true;
    // Goes through the handle, not through wnd, to show that the window reacts alike to both.
    ShowScrollBar(view, SB_VERT, FALSE);
    g_duringCall = false;
    ASSERT_EQ(OfMessage(WM_SIZE).size(), 1u);
    EXPECT_TRUE(OfMessage(WM_SIZE)[0].duringCall);
    EXPECT_EQ(LOWORD(OfMessage(WM_SIZE)[0].lParam), 200);
    EXPECT_FALSE(wnd.GetStyle() & WS_VSCROLL);

    // A hidden bar does not scroll, but keeps its range and page, and shown
    // again it has its old limit back.
    EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), 0);
    EXPECT_EQ(wnd.SetScrollPos(SB_VERT, 20, TRUE), 0);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 0);
    SCROLLINFO info{};
    ASSERT_TRUE(wnd.GetScrollInfo(SB_VERT, &info, SIF_ALL));
    EXPECT_EQ(info.nMax, 400);
    EXPECT_EQ(info.nPage, 150u);
    wnd.ShowScrollBar(SB_VERT, TRUE);
    EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), 251);
}

TEST_F(ScrollBarTest, AWindowStartsWithTheRangeOfTheBarsItWasCreatedWith) {
    struct Case {
        DWORD style;
        int bar;
        int expectedMax;
    } cases[] = {
        {0, SB_VERT, 0},
        {0, SB_HORZ, 0},
        {WS_VSCROLL, SB_VERT, 100},
        {WS_VSCROLL, SB_HORZ, 0},
        {WS_HSCROLL, SB_HORZ, 100},
        {WS_VSCROLL | WS_HSCROLL, SB_HORZ, 100},
    };
    for (const Case& c : cases) {
        // The extra style bits are present from creation, which is what gives a bar its initial
        // range of 0 to 100. A bar shown later, as in the fixture, starts at 0 to 0.
        HWND w = CreateWindowExA(0, RecordingClass(), "", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 120, 120, host, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        CWnd* other = CWnd::FromHandle(w);
        int minPos = -1, maxPos = -1;
        other->GetScrollRange(c.bar, &minPos, &maxPos);
        EXPECT_EQ(minPos, 0) << c.style << " bar " << c.bar;
        EXPECT_EQ(maxPos, c.expectedMax) << c.style << " bar " << c.bar;
        // No page has been set, so the limit equals the maximum.
        EXPECT_EQ(other->GetScrollLimit(c.bar), c.expectedMax) << c.style << " bar " << c.bar;
        // Scrolling goes only as far as the bar allows.
        other->SetScrollPos(c.bar, 30, TRUE);
        // A bar with range 0 to 100 reaches 30, while one with an empty range stays at 0.
        EXPECT_EQ(other->GetScrollPos(c.bar), std::min(30, c.expectedMax)) << c.style << " bar " << c.bar;
        DestroyWindow(w);
    }
}

TEST_F(ScrollBarTest, AHiddenBarStaysAtItsMinimumAndShowsWhereItsRangeAndPagePutIt) {
    // The minimum is negative so that a bar resting at its minimum can be told from one that
    // merely reads zero.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, -20, 400, 150, 0, 0};
    wnd.SetScrollInfo(SB_VERT, &info, TRUE);  // limit 251 once shown
    // Never shown: the limit is the minimum, and so is every position.
    EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), -20);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), -20);
    EXPECT_EQ(wnd.SetScrollPos(SB_VERT, 100, TRUE), -20);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), -20);
    SCROLLINFO read{};
    ASSERT_TRUE(wnd.GetScrollInfo(SB_VERT, &read, SIF_ALL));
    EXPECT_EQ(read.nMin, -20);
    EXPECT_EQ(read.nMax, 400);
    EXPECT_EQ(read.nPage, 150u);
    EXPECT_EQ(read.nPos, -20);
    EXPECT_EQ(read.nTrackPos, -20);

    wnd.ShowScrollBar(SB_VERT, TRUE);
    EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), 251);
    // This is the position both ways of hiding must bring back in the loop below.
    wnd.SetScrollPos(SB_VERT, 200, TRUE);

    // Hidden and shown again, by either call, the bar is back where it was.
    struct Hide {
        const char* how;
        void (*hide)(HWND, bool show);
    } hides[] = {
        {"ShowScrollBar", [](HWND w, bool show) { ShowScrollBar(w, SB_VERT, show); }},
        {"the window style", [](HWND w, bool show) {
             LONG style = GetWindowLongA(w, GWL_STYLE);
             // Changes only the WS_VSCROLL bit and writes the other style bits back as read.
             SetWindowLongA(w, GWL_STYLE, show ? (style | WS_VSCROLL) : (style & ~LONG(WS_VSCROLL)));
         }},
    };
    for (const Hide& h : hides) {
        SCOPED_TRACE(h.how);
        h.hide(view, false);
        EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), -20);
        EXPECT_EQ(wnd.GetScrollPos(SB_VERT), -20);
        h.hide(view, true);
        EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), 251);
        EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 200);
    }

    // Range and page set while hidden, then the bar shown, as the tree view
    // does it: the position is pulled in by the limit the bar shows with.
    struct Prepare {
        const char* what;
        SCROLLINFO info;
        int expectedPos;
    } prepares[] = {
        {"a range that still holds the position", {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 500, 100, 0, 0}, 200},
        {"a range that ends before it", {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 250, 100, 0, 0}, 151},
        {"a position of its own", {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 500, 100, 320, 0}, 320},
        {"a position beyond the range", {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 500, 100, 900, 0}, 401},
    };
    for (const Prepare& p : prepares) {
        SCOPED_TRACE(p.what);
        // Puts back the common starting state, so that no row depends on the one before. The bar
        // is shown at this point, after the hiding loop as well as after each round, and so
        // accepts the position 200.
        wnd.SetScrollInfo(SB_VERT, &info, TRUE);  // limit 251
        wnd.SetScrollPos(SB_VERT, 200, TRUE);
        wnd.ShowScrollBar(SB_VERT, FALSE);
        // A copy, because SetScrollInfo is given a pointer to a structure that is not const and
        // the table row is.
        SCROLLINFO prepared = p.info;
        wnd.SetScrollInfo(SB_VERT, &prepared, TRUE);
        EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 0);  // still hidden: at the minimum
        wnd.EnableScrollBarCtrl(SB_VERT, TRUE);
        EXPECT_EQ(wnd.GetScrollPos(SB_VERT), p.expectedPos);
    }
}

TEST_F(ScrollBarTest, TheDefaultHitTestTellsTheClientAreaFromTheBar) {
    wnd.ShowScrollBar(SB_VERT, TRUE);
    const int extent = GetSystemMetrics(SM_CXVSCROLL);
    // Takes client coordinates, which may lie outside the client area, and converts them because
    // WM_NCHITTEST expects screen coordinates.
    auto hit = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(view, &p);
        return SendMessageA(view, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    EXPECT_EQ(hit(0, 0), HTCLIENT);
    EXPECT_EQ(hit(200 - extent - 1, 149), HTCLIENT);
    // The bar covers the columns from 200 - extent to 199, so this is its first column and the
    // point tested before it is the last of the client area.
    EXPECT_EQ(hit(200 - extent, 0), HTVSCROLL);
    EXPECT_EQ(hit(199, 75), HTVSCROLL);
    EXPECT_EQ(hit(200, 75), HTNOWHERE);
    EXPECT_EQ(hit(-1, 75), HTNOWHERE);
}

TEST_F(ScrollBarTest, ClickingTheDownArrowSendsALineDownThenTheEnd) {
    SetRangeAndPage(0, 999, 150);
    wnd.ShowScrollBar(SB_VERT, TRUE);
    g_followScroll = true;
    g_recorded.clear();

    ClickScrollArrow(view, SB_VERT, true);
    std::vector<Recorded> scrolls = OfMessage(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINEDOWN);
    EXPECT_EQ(scrolls[0].lParam, 0);  // the window's own bar, not a control
    EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
    // One line of 10 from the recording handler. The closing SB_ENDSCROLL did not move it again.
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 10);

    g_recorded.clear();
    ClickScrollArrow(view, SB_VERT, false);
    scrolls = OfMessage(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINEUP);
    EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 0);
}

TEST_F(ScrollBarTest, PressingThePageAreaBelowTheThumbPagesDown) {
    SetRangeAndPage(0, 999, 150);
    wnd.ShowScrollBar(SB_VERT, TRUE);
    g_followScroll = true;
    g_recorded.clear();

    CRect page = ScrollBarPartRect(view, SB_VERT, ScrollPart::PageDown);
    ASSERT_FALSE(page.IsRectEmpty());
    // Close to the lower end of the page area, away from the thumb, which moves down as soon as
    // the handler pages.
    int x = (page.left + page.right) / 2, y = page.bottom - 2;
    MousePress(view, x, y);
    // The page message comes with the press itself, and the end message only with the release,
    // hence the count after each.
    ASSERT_EQ(OfMessage(WM_VSCROLL).size(), 1u);
    EXPECT_EQ(LOWORD(OfMessage(WM_VSCROLL)[0].wParam), SB_PAGEDOWN);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 150);
    MouseRelease(view, x, y);
    ASSERT_EQ(OfMessage(WM_VSCROLL).size(), 2u);
    EXPECT_EQ(LOWORD(OfMessage(WM_VSCROLL)[1].wParam), SB_ENDSCROLL);

    // The page area above the thumb now exists and pages up.
    g_recorded.clear();
    // Asked for only now, because the part rectangles follow the thumb, which has moved since the
    // first press.
    CRect above = ScrollBarPartRect(view, SB_VERT, ScrollPart::PageUp);
    ASSERT_FALSE(above.IsRectEmpty());
    MouseClick(view, (above.left + above.right) / 2, above.top + 1);
    ASSERT_EQ(OfMessage(WM_VSCROLL).size(), 2u);
    EXPECT_EQ(LOWORD(OfMessage(WM_VSCROLL)[0].wParam), SB_PAGEUP);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 0);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    SetRangeAndPage(0, 999, 150);
    wnd.ShowScrollBar(SB_VERT, TRUE);
    g_followScroll = true;
    g_recorded.clear();

    DragScrollThumb(view, SB_VERT, 40, 4);
    std::vector<Recorded> scrolls = OfMessage(WM_VSCROLL);
    // At least one tracking message, then the final position, then the end of scrolling.
    ASSERT_GE(scrolls.size(), 3u);
    int last = 0;
    // Covers all but the last two messages: with six, indexes 0 to 3. Adding to i, not subtracting
    // from the unsigned size, keeps the bound from wrapping.
    for (std::size_t i = 0; i + 2 < scrolls.size(); ++i) {
        EXPECT_EQ(LOWORD(scrolls[i].wParam), SB_THUMBTRACK);
        // The high word is enough in this test, as the limit of 850 fits in 16 bits.
        int pos = HIWORD(scrolls[i].wParam);
        EXPECT_GT(pos, last);
        last = pos;
    }
    Recorded thumbPosition = scrolls[scrolls.size() - 2];
    EXPECT_EQ(LOWORD(thumbPosition.wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(thumbPosition.wParam), last);
    EXPECT_EQ(LOWORD(scrolls.back().wParam), SB_ENDSCROLL);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), last);
    // The drag must stop short of the end, otherwise the position could have been produced by
    // clamping and not by tracking.
    EXPECT_LT(last, wnd.GetScrollLimit(SB_VERT));
}

TEST_F(ScrollBarTest, ThumbTrackingCarriesPositionsBeyondSixteenBits) {
    SetRangeAndPage(0, 1000000, 1000);  // limit 999001
    wnd.ShowScrollBar(SB_VERT, TRUE);
    g_followScroll = true;
    g_recorded.clear();

    DragScrollThumb(view, SB_VERT, 1000, 2);  // far past the end of the bar
    std::vector<Recorded> scrolls = OfMessage(WM_VSCROLL);
    ASSERT_GE(scrolls.size(), 3u);
    // The last three messages are the final tracking step, the position and the end, so this is
    // the tracking step with the thumb at the end of the bar.
    Recorded track = scrolls[scrolls.size() - 3];
    EXPECT_EQ(LOWORD(track.wParam), SB_THUMBTRACK);
    // 999001 less fifteen times 65536 is 15961, all that the message itself can carry.
    EXPECT_EQ(HIWORD(track.wParam), 999001 & 0xFFFF);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 999001);  // the handler read the 32-bit track position
}

// How far apart two colours are: the largest difference of one channel.
int ColourDistance(COLORREF a, COLORREF b) {
    auto channel = [](COLORREF c, int shift) { return int((c >> shift) & 0xFF); };
    int distance = 0;
    for (int shift : {0, 8, 16}) distance = std::max(distance, std::abs(channel(a, shift) - channel(b, shift)));
    return distance;
}

TEST_F(ScrollBarTest, TheThumbStandsOutFromTheTrack) {
    SetRangeAndPage(0, 999, 150);
    wnd.ShowScrollBar(SB_VERT, TRUE);
    // Well inside the limit of 850, so that there is track to sample on both sides of the thumb.
    wnd.SetScrollPos(SB_VERT, 300, TRUE);
    PumpEvents();
    CRect thumb = ScrollBarPartRect(view, SB_VERT, ScrollPart::Thumb);
    CRect above = ScrollBarPartRect(view, SB_VERT, ScrollPart::PageUp);
    CRect below = ScrollBarPartRect(view, SB_VERT, ScrollPart::PageDown);
    // Parts only a few pixels high would put the sampled centre on or next to an edge.
    ASSERT_GT(thumb.Height(), 4);
    ASSERT_GT(above.Height(), 4);
    ASSERT_GT(below.Height(), 4);
    const int x = (thumb.left + thumb.right) / 2;
    auto centre = [&](const CRect& r) { return ShownPixel(view, x, (r.top + r.bottom) / 2); };

    const COLORREF track = centre(below);
    // All bits set is GDI's value for no colour. Without this check two failed reads would count
    // as equal tracks in the next comparison.
    ASSERT_NE(track, 0xFFFFFFFFu);
    EXPECT_EQ(centre(above), track);
    EXPECT_GE(ColourDistance(centre(thumb), track), 40) << std::hex << centre(thumb) << " on " << track;
    // Held down for a drag, it still does.
    MousePress(view, x, (thumb.top + thumb.bottom) / 2);
    PumpEvents();
    EXPECT_GE(ColourDistance(centre(thumb), track), 40) << std::hex << centre(thumb) << " on " << track;
    // Ends the drag, so that the window is not torn down with the button held.
    MouseRelease(view, x, (thumb.top + thumb.bottom) / 2);
}

TEST_F(ScrollBarTest, TheBarDoesNotMoveThePositionItself) {
    SetRangeAndPage(0, 999, 150);
    wnd.ShowScrollBar(SB_VERT, TRUE);
    g_followScroll = false;  // the program ignores the messages

    ClickScrollArrow(view, SB_VERT, true);
    DragScrollThumb(view, SB_VERT, 30, 3);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 0);
    // Proves that the clicks and the drag reached the bar. Otherwise a position of 0 would say
    // nothing.
    EXPECT_FALSE(OfMessage(WM_VSCROLL).empty());
    SCROLLINFO info{};
    wnd.GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS);
    // With the drag over, the track position is the unchanged position again, not the place where
    // the thumb was let go.
    EXPECT_EQ(info.nTrackPos, 0);
}

TEST_F(ScrollBarTest, TheScreenShowsTheStyleDrawingOfTheBarAfterEachChange) {
    // The steps need a visible window that has no bar yet, which is how the fixture leaves it.
    // They build on one another, so the first failed assertion ends the run.
    scrollbarsteps::ExpectTheStyleDrawingAfterEachStep(view);
}

// What the tree view does: a paint that finds the content taller than the
// window shows the bar, which shrinks the client area (WM_SIZE arrives inside
// the paint), and asks for one more paint.
TEST(ScrollBarPaintTest, ShowingTheBarFromInsideAPaintGivesOneMorePaint) {
    // Static because the window procedure is a lambda without captures. Static values survive a
    // repeated run of the test, so they are set again below.
    static int paints, sizesDuringPaint;
    static bool painting;
    paints = sizesDuringPaint = 0;
    painting = false;
    WNDCLASSA cls{0, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      // Counts only sizes that arrive while the paint handler is on the stack, and
                      // still lets the default procedure have them.
                      if (m == WM_SIZE && painting) ++sizesDuringPaint;
                      if (m != WM_PAINT) return DefWindowProcA(w, m, wp, lp);
                      ++paints;
                      painting = true;
                      {
                          // The inner scope ends the paint through the destructor before the
                          // painting flag is cleared.
                          CPaintDC dc(CWnd::FromHandle(w));
                          RECT client;
                          GetClientRect(w, &client);
                          dc.FillSolidRect(&client, RGB(0, 128, 0));
                          // True in the first paint only. Without this condition each paint would
                          // invalidate the window again and the painting would not come to an end.
                          if (!(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL)) {
                              ShowScrollBar(w, SB_VERT, TRUE);
                              InvalidateRect(w, nullptr, TRUE);
                          }
                      }
                      painting = false;
                      return 0;
                  },
                  "WICKMERESELFSCROLLING"};
    RegisterClassA(&cls);
    // Taken after the class is registered, since the class stays registered when the counts are
    // compared.
    ResourceCounts start = GetResourceCounts();
    {
        ScopedHostWindow host(300, 200);
        HWND view = CreateWindowExA(0, cls.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, host, nullptr, nullptr, nullptr);
        PumpEvents();
        // One paint that found no bar, and the one it asked for.
        EXPECT_EQ(paints, 2);
        EXPECT_EQ(sizesDuringPaint, 1);
        RECT client;
        GetClientRect(view, &client);
        EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
        // The last client pixel before the bar, in the bottom row, must hold the fill colour after
        // the client area has shrunk.
        EXPECT_EQ(WindowPixel(view, client.right - 1, 149), RGB(0, 128, 0));
        DestroyWindow(view);
    }
    // Handles what the destroyed windows left in the queue before the counts are compared.
    PumpEvents();
    EXPECT_EQ(GetResourceCounts(), start);
}

}  // namespace
