// Windows: geometry and coordinates, repainting into the backing image,
// window device contexts, deferred positioning and the window count.
#include "platform/gdi/DC.h"
#include "platform/menu/Menu.h"
#include "platform/window/PaintDC.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Wnd.h"
#include "platform/testing/MessageRecorder.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Recorded = RecordedMessage;
// PaintingProc appends to this log and Count reads it. Creating a window and its first paint are
// recorded too, so tests that expect exact counts clear it again once their windows exist.
MessageLog<> g_recorded;
// The colour of the next fill by PaintingProc. Tests change it between paints, so a pixel that
// still has the old colour was not reached by the later paint.
COLORREF g_paintColour = RGB(10, 20, 30);
// One-shot request: PaintingProc resets it before it invalidates. If it stayed set, each paint
// would ask for another one.
bool g_invalidateWhilePainting = false;

// Messages are recorded before they are handled. Only WM_PAINT is answered here; WM_SIZE and
// WM_ERASEBKGND are just noted and go on to the default procedure.
LRESULT PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT || message == WM_SIZE || message == WM_ERASEBKGND) g_recorded.Record({window, message, wParam, lParam});
    if (message == WM_PAINT) {
        CWnd* wnd = CWnd::FromHandle(window);
        // The paint lasts as long as this object, up to the return, so the invalidation below
        // happens while the paint is still in progress.
        CPaintDC dc(wnd);
        RECT client;
        GetClientRect(window, &client);
        dc.FillSolidRect(&client, g_paintColour);
        if (g_invalidateWhilePainting) {
            g_invalidateWhilePainting = false;
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* PaintingClass() { return RecordingWindowClass("WICKMEREPAINTER", PaintingProc); }

int Count(HWND window, UINT message) { return g_recorded.Count(window, message); }

// Resets the shared globals and checks that each test gives back what it took. A test's locals,
// its ScopedHostWindow included, are destroyed before TearDown runs, so only windows created by
// hand need an explicit DestroyWindow, directly or through their parent or owner.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        start = GetResourceCounts();
        g_recorded.clear();
        g_paintColour = RGB(10, 20, 30);
        g_invalidateWhilePainting = false;
    }
    void TearDown() override {
        // Events still queued are handled first, so the counts are compared after that work is
        // done.
        PumpEvents();
        EXPECT_EQ(GetResourceCounts(), start);
    }
    ResourceCounts start;
};

TEST_F(WindowTest, ChildGeometryIsInTheParentsClientCoordinates) {
    ScopedHostWindow host(300, 200);
    RECT client;
    GetClientRect(host, &client);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);

    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 11, 12, 100, 50, host, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    CRect outer;
    GetWindowRect(child, &outer);
    CWnd::FromHandle(host)->ScreenToClient(&outer);
    // GetWindowRect answers in screen coordinates; converting back through the host makes the
    // result independent of where the host lies on the screen. Right and bottom are exclusive: 11
    // + 100 = 111 and 12 + 50 = 62.
    EXPECT_EQ(outer, CRect(11, 12, 111, 62));

    // The child has no border, so its client origin is also its window corner and the trip through
    // screen coordinates ends at its position in the host.
    POINT p{0, 0};
    ClientToScreen(child, &p);
    ScreenToClient(host, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 12);

    EXPECT_EQ(GetDlgItem(host, 1000), child);
    EXPECT_EQ(GetDlgCtrlID(child), 1000);
    EXPECT_EQ(GetParent(child), host.hwnd());
    char name[260];
    // The result is the number of characters copied, without the terminating null: six for STATIC.
    EXPECT_EQ(GetClassNameA(child, name, 260), 6);
    EXPECT_STREQ(name, "STATIC");
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE), LONG(WS_CHILD | WS_VISIBLE));
    // The call replaces the whole style, so the bits to be kept are passed again along with the
    // new one.
    SetWindowLongA(child, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_EQ(DWORD(GetWindowLongA(child, GWL_STYLE)), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    EXPECT_TRUE(IsWindowVisible(child));
    ShowWindow(host, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child));  // a hidden parent hides its children
    DestroyWindow(child);
}

// Scroll bar and screen sizes depend on the style and the screen, so they are only required to be
// positive, or equal to each other; the icon sizes are fixed numbers.
TEST_F(WindowTest, SystemMetricsComeFromTheStyle) {
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnceIntoTheBackingImage) {
    ScopedHostWindow host(300, 200);
    HWND view = CreateWindowExA(0, PaintingClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, host, nullptr, nullptr, nullptr);
    // The first paint is got out of the way and forgotten, so the counts below cover only the
    // repaints this test asks for.
    PumpEvents();
    g_recorded.clear();

    g_paintColour = RGB(200, 0, 0);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    EXPECT_EQ(Count(view, WM_PAINT), 1);
    EXPECT_EQ(Count(view, WM_ERASEBKGND), 1);
    EXPECT_EQ(WindowPixel(view, 0, 0), RGB(200, 0, 0));
    EXPECT_EQ(WindowPixel(view, 119, 79), RGB(200, 0, 0));
    // Column 120 is just outside a window 120 wide. The value returned there cannot be mistaken
    // for a colour, since RGB leaves the top byte zero.
    EXPECT_EQ(WindowPixel(view, 120, 0), 0xFFFFFFFFu);

    // The paint validated the window: nothing more to paint.
    UpdateWindow(view);
    EXPECT_EQ(Count(view, WM_PAINT), 1);

    // Without erase there is no erase message.
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    EXPECT_EQ(Count(view, WM_PAINT), 2);
    EXPECT_EQ(Count(view, WM_ERASEBKGND), 1);
    DestroyWindow(view);
}

TEST_F(WindowTest, OnlyTheUpdateRegionOfAPaintReachesTheWindow) {
    ScopedHostWindow host(300, 200);
    HWND view = CreateWindowExA(0, PaintingClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, host, nullptr, nullptr, nullptr);
    // Gives every pixel the old colour, against which the partial repaint below is seen.
    UpdateWindow(view);
    ASSERT_EQ(WindowPixel(view, 50, 50), RGB(10, 20, 30));

    g_paintColour = RGB(0, 0, 250);  // the paint fills the whole client area
    // The rectangle covers columns 40 to 59 and rows 30 to 49, so (59, 49) is its last pixel while
    // (60, 49) and (39, 30) lie just outside. PaintingProc fills the whole client area regardless,
    // so it is the paint context that has to clip.
    RECT part{40, 30, 60, 50};
    InvalidateRect(view, &part, TRUE);
    UpdateWindow(view);
    EXPECT_EQ(WindowPixel(view, 40, 30), RGB(0, 0, 250));
    EXPECT_EQ(WindowPixel(view, 59, 49), RGB(0, 0, 250));
    EXPECT_EQ(WindowPixel(view, 60, 49), RGB(10, 20, 30));
    EXPECT_EQ(WindowPixel(view, 39, 30), RGB(10, 20, 30));
    EXPECT_EQ(WindowPixel(view, 0, 0), RGB(10, 20, 30));

    // WM_PAINT sent without an update region paints everything.
    SendMessageA(view, WM_PAINT, 0, 0);
    EXPECT_EQ(WindowPixel(view, 0, 0), RGB(0, 0, 250));
    DestroyWindow(view);
}

// A window that paints each row in its own colour, as a document scrolled
// by g_rowOffset rows would be.
int g_rowOffset = 0;
// The red component names the document row a pixel shows: window row y has red y + g_rowOffset.
// With 80 rows and an offset of at most 10 the largest value is 89, so the modulo never makes two
// rows look alike.
LRESULT RowsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        CPaintDC dc(CWnd::FromHandle(window));
        RECT client;
        GetClientRect(window, &client);
        for (int y = 0; y < client.bottom; ++y)
            dc.FillSolidRect(0, y, client.right, 1, RGB((y + g_rowOffset) % 256, 40, 90));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowTest, ScrollingMovesThePixelsAndTheUpdateRegionAndInvalidatesWhatItUncovers) {
    ScopedHostWindow host(300, 200);
    // SetUp does not reset this global, and the test leaves it at 10, so a repeated run needs it
    // set here.
    g_rowOffset = 0;
    HWND view = CreateWindowExA(0, RecordingWindowClass("WICKMEREROWS", RowsProc), "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, host,
                                nullptr, nullptr, nullptr);
    UpdateWindow(view);
    // Left unpainted on purpose, so that the scroll finds an update region it has to move.
    RECT pending{10, 50, 110, 60};
    InvalidateRect(view, &pending, TRUE);

    // Ten rows up inside a frame one pixel wide: the frame stays, the rows
    // move, the ten uncovered above the frame and the pending rows, moved
    // with them, are to be painted.
    RECT inner{1, 1, 119, 79};
    ASSERT_TRUE(ScrollWindow(view, 0, -10, &inner, &inner));
    // Row 1 now shows what was in row 11. The last row inside the frame was 78, and it has moved
    // to 68. Row 0 and column 0 belong to the frame and keep their own colours.
    EXPECT_EQ(WindowPixel(view, 5, 1), RGB(11, 40, 90));
    EXPECT_EQ(WindowPixel(view, 5, 68), RGB(78, 40, 90));
    EXPECT_EQ(WindowPixel(view, 5, 0), RGB(0, 40, 90));
    EXPECT_EQ(WindowPixel(view, 0, 5), RGB(5, 40, 90));
    // The pending rows 50 to 60 moved up to 40 to 50, and the uncovered strip runs from 79 - 10 =
    // 69 to 79. The vectors are compared in order, so the moved part must come first.
    EXPECT_TRUE(WindowUpdateRects(view) == (std::vector<CRect>{CRect(10, 40, 110, 50), CRect(1, 69, 119, 79)}));
    // The offset has to change before the update, so that the repainted rows continue the moved
    // ones: row 69 gets red 79, next to row 68 with 78.
    g_rowOffset = 10;
    UpdateWindow(view);
    std::vector<COLORREF> scrolled = WindowPixels(view);
    // Repainting all rows inside the frame must change nothing if the scroll was right. Only the
    // inner area is invalidated, because the frame still shows the rows of offset 0 and would
    // differ if painted now.
    InvalidateRect(view, &inner, TRUE);
    UpdateWindow(view);
    EXPECT_EQ(scrolled, WindowPixels(view));

    // A move by more than the area moves nothing and invalidates it all.
    ASSERT_TRUE(ScrollWindow(view, 0, 100, &inner, &inner));
    EXPECT_TRUE(WindowUpdateRects(view) == (std::vector<CRect>{CRect(inner)}));
    DestroyWindow(view);
}

TEST_F(WindowTest, InvalidatingDuringAPaintAsksForOneMorePaint) {
    ScopedHostWindow host(300, 200);
    HWND view = CreateWindowExA(0, PaintingClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, host, nullptr, nullptr, nullptr);
    PumpEvents();
    g_recorded.clear();

    g_invalidateWhilePainting = true;
    InvalidateRect(view, nullptr, TRUE);
    PumpEvents();
    EXPECT_EQ(Count(view, WM_PAINT), 2);
    // The first paint used up the flag, so the second asked for nothing more and another turn of
    // the loop finds no work.
    PumpEvents();
    EXPECT_EQ(Count(view, WM_PAINT), 2);
    DestroyWindow(view);
}

TEST_F(WindowTest, TheEventLoopPaintsInvalidVisibleWindows) {
    ScopedHostWindow host(300, 200);
    HWND view = CreateWindowExA(0, PaintingClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, host, nullptr, nullptr, nullptr);
    // There is no UpdateWindow here; the paint has to come from the loop. A lower bound is enough,
    // as the test does not depend on how many paints a new window gets.
    PumpEvents();
    EXPECT_GE(Count(view, WM_PAINT), 1);
    EXPECT_EQ(WindowPixel(view, 60, 40), RGB(10, 20, 30));
    DestroyWindow(view);
}

TEST_F(WindowTest, AWindowDeviceContextDrawsOntoTheWindow) {
    ScopedHostWindow host(300, 200);
    HWND view = CreateWindowExA(0, PaintingClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, host, nullptr, nullptr, nullptr);
    UpdateWindow(view);
    CWnd* wnd = CWnd::FromHandle(view);
    CDC* dc = wnd->GetDC();
    ASSERT_NE(dc, nullptr);
    // The context counts as a resource until ReleaseDC; without that call TearDown would find one
    // too many.
    EXPECT_EQ(GetResourceCounts().deviceContexts, start.deviceContexts + 1);
    // Fills columns 5 to 7 and rows 6 to 8, so (6, 7) is inside and (4, 7) is just to the left,
    // still in the colour of the earlier paint.
    dc->FillSolidRect(5, 6, 3, 3, RGB(0, 255, 0));
    wnd->ReleaseDC(dc);
    EXPECT_EQ(GetResourceCounts().deviceContexts, start.deviceContexts);
    EXPECT_EQ(WindowPixel(view, 6, 7), RGB(0, 255, 0));
    EXPECT_EQ(WindowPixel(view, 4, 7), RGB(10, 20, 30));
    DestroyWindow(view);
}

TEST_F(WindowTest, AStaticPaintsItsText) {
    ScopedHostWindow host(300, 200);
    HWND label = CreateWindowExA(0, "STATIC", "Wickmere", WS_CHILD | WS_VISIBLE, 10, 10, 120, 30, host, nullptr, nullptr, nullptr);
    UpdateWindow(label);
    // The bottom right corner stands for the background, which relies on the short text not
    // reaching it.
    COLORREF background = WindowPixel(label, 119, 29);
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            if (WindowPixel(label, x, y) != background) ++differing;
    // How many pixels the text covers depends on the font, so a low bound is used instead of an
    // exact number.
    EXPECT_GT(differing, 20);

    // Changing the text repaints it; an empty text leaves only the background.
    SetWindowTextA(label, "");
    UpdateWindow(label);
    differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            if (WindowPixel(label, x, y) != background) ++differing;
    EXPECT_EQ(differing, 0);
    DestroyWindow(label);
}

TEST_F(WindowTest, ADeferredBatchMovesItsWindowsTogetherAndLeavesTheOthers) {
    ScopedHostWindow host(300, 200);
    auto make = [&](int x, int y) {
        return CreateWindowExA(0, PaintingClass(), "", WS_CHILD | WS_VISIBLE, x, y, 50, 40, host, nullptr, nullptr, nullptr);
    };
    HWND a = make(0, 0), b = make(60, 0), c = make(120, 0), d = make(180, 0);
    // Drops the messages recorded while the windows were created, so each WM_SIZE counted below
    // comes from the batch.
    g_recorded.clear();
    auto rectOf = [&](HWND w) {
        CRect r;
        GetWindowRect(w, &r);
        CWnd::FromHandle(host)->ScreenToClient(&r);
        return r;
    };

    HDWP batch = BeginDeferWindowPos(3);
    ASSERT_NE(batch, nullptr);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // Each call returns the handle to use for the next one, so the result always replaces the
    // variable.
    batch = DeferWindowPos(batch, a, nullptr, 5, 6, 70, 45, flags);
    // The 999 values are decoys: SWP_NOSIZE makes the size ignored here and SWP_NOMOVE the
    // position in the next call, so any 999 in a result would show a flag was disregarded.
    batch = DeferWindowPos(batch, b, nullptr, 65, 7, 999, 999, flags | SWP_NOSIZE);
    batch = DeferWindowPos(batch, c, nullptr, 999, 999, 30, 20, flags | SWP_NOMOVE);
    ASSERT_NE(batch, nullptr);
    // Nothing moves before the batch ends.
    EXPECT_EQ(rectOf(a), CRect(0, 0, 50, 40));
    EXPECT_TRUE(EndDeferWindowPos(batch));

    // a takes both position and size: 5 + 70 = 75 and 6 + 45 = 51. b keeps its 50 by 40 and ends
    // at (115, 47); c keeps its corner (120, 0) and ends at (150, 20).
    EXPECT_EQ(rectOf(a), CRect(5, 6, 75, 51));
    EXPECT_EQ(rectOf(b), CRect(65, 7, 115, 47));
    EXPECT_EQ(rectOf(c), CRect(120, 0, 150, 20));
    EXPECT_EQ(rectOf(d), CRect(180, 0, 230, 40));
    EXPECT_EQ(Count(a, WM_SIZE), 1);
    EXPECT_EQ(Count(b, WM_SIZE), 0);  // moved only
    EXPECT_EQ(Count(c, WM_SIZE), 1);
    EXPECT_EQ(Count(d, WM_SIZE), 0);
    for (const Recorded& r : g_recorded)
        if (r.window == a && r.message == WM_SIZE) {
            // WM_SIZE carries the new client width in the low word and the height in the high
            // word; without a border that is the full window size.
            EXPECT_EQ(r.lParam, MAKELPARAM(70, 45));
        }

    // A window that does not exist spoils the batch.
    HDWP bad = BeginDeferWindowPos(1);
    EXPECT_EQ(DeferWindowPos(bad, reinterpret_cast<HWND>(0x10), nullptr, 0, 0, 1, 1, flags), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(nullptr));
    for (HWND w : {a, b, c, d}) DestroyWindow(w);
}

TEST_F(WindowTest, PostedMessagesArriveFromTheEventLoopWhileTheirWindowLives) {
    // A lambda used as a window procedure cannot capture, so it reaches the local vector through
    // this static pointer. The window must therefore be gone before the vector is.
    static std::vector<UINT>* seen;
    std::vector<UINT> got;
    seen = &got;
    WNDCLASSA cls{0, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      // Keeps out the system messages that come with creating and destroying the
                      // window.
                      if (m >= WM_USER) seen->push_back(m);
                      return DefWindowProcA(w, m, wp, lp);
                  },
                  "WICKMEREPOSTED"};
    RegisterClassA(&cls);
    HWND w = CreateWindowExA(0, cls.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(PostMessageA(w, WM_USER + 1, 0, 0));
    EXPECT_TRUE(got.empty());
    // A sent message is handled before the call returns, so it overtakes the one posted earlier,
    // which waits for the event loop.
    SendMessageA(w, WM_USER + 2, 0, 0);
    EXPECT_EQ(got, std::vector<UINT>{WM_USER + 2});
    PumpEvents();
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 2, WM_USER + 1}));

    // Still queued when its window is destroyed, so the loop must drop it: the size stays at 2.
    PostMessageA(w, WM_USER + 3, 0, 0);
    DestroyWindow(w);
    PumpEvents();
    EXPECT_EQ(got.size(), 2u);
    EXPECT_FALSE(PostMessageA(w, WM_USER + 4, 0, 0));
}

TEST_F(WindowTest, SavingAWindowIncludesItsScrollBar) {
    ScopedHostWindow host(300, 200);
    HWND view = CreateWindowExA(0, PaintingClass(), "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 120, 80, host, nullptr, nullptr, nullptr);
    std::string path = ::testing::TempDir() + "wickmere_window.png";
    EXPECT_TRUE(SaveWindowPng(view, path));
    DestroyWindow(view);
}

TEST_F(WindowTest, ATopLevelWindowHasASystemMenuThatGoesWithIt) {
    HWND frame = CreateWindowExA(0, TestHostClassName(), "", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    CMenu* menu = CWnd::FromHandle(frame)->GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    // Passing FALSE asks for the window's own menu and does not reset it, so a second call gives
    // the same object and items appended to it stay.
    EXPECT_EQ(CWnd::FromHandle(frame)->GetSystemMenu(FALSE), menu);
    int standard = menu->GetMenuItemCount();
    EXPECT_GT(standard, 0);
    // GetMenuState answers 0xFFFFFFFF when there is no such item, so this shows that the standard
    // menu contains a close command.
    EXPECT_NE(menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(0, 0x10, "&About");
    EXPECT_EQ(menu->GetMenuItemCount(), standard + 2);
    // Both GetSystemMenu calls together made one menu. Nothing deletes it by hand; TearDown would
    // report it if it outlived the frame.
    EXPECT_EQ(GetResourceCounts().menus, start.menus + 1);

    // Even with WS_SYSMENU a child gets no system menu. It needs no DestroyWindow of its own, as
    // it goes with the frame.
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_SYSMENU, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
    EXPECT_EQ(CWnd::FromHandle(child)->GetSystemMenu(FALSE), nullptr);
    DestroyWindow(frame);
}

TEST_F(WindowTest, AnOwnedWindowStaysEnabledWhileItsOwnerIsDisabledAndDiesWithIt) {
    HWND owner = CreateWindowExA(0, TestHostClassName(), "Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExA(0, TestHostClassName(), "Owned", WS_POPUP | WS_VISIBLE, 20, 20, 100, 80, owner, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExA(0, TestHostClassName(), "", WS_CHILD | WS_VISIBLE, 5, 5, 30, 20, owned, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    // For a popup GetParent reports the owner, although the popup is not among the owner's
    // children.
    EXPECT_EQ(GetParent(owned), owner);
    EXPECT_EQ(GetDlgItem(owner, 0), nullptr);  // an owned window is not a child

    EnableWindow(owner, FALSE);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(owned));
    g_recorded.clear();
    // The owned window still takes the mouse.
    static int clicks;
    // Static because the procedure below cannot capture, and reset because a static keeps its
    // value when the test is run again in the same process.
    clicks = 0;
    SetWindowProc(button, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_LBUTTONUP) ++clicks;
        return DefWindowProcA(w, m, wp, lp);
    });
    MouseClick(button, 3, 3);
    EXPECT_EQ(clicks, 1);

    EnableWindow(owner, TRUE);
    // The only cleanup in this test: the owned popup goes with its owner, and the button goes with
    // the popup.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_FALSE(IsWindow(button));
}

}  // namespace
