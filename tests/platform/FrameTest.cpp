// The frame the platform draws around top-level windows: its parts answer
// the hit test, and pressing them moves, sizes, minimises, maximises and
// closes the window; the system menu opens from the icon and Alt+Space.

#include "platform/menu/Menu.h"
#include "platform/base/ResourceCounts.h"
#include "platform/frame/SystemMenu.h"
#include "platform/window/Window.h"
#include "platform/window/Icon.h"
#include "platform/testing/FrameTesting.h"
#include "platform/testing/MenuTesting.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Brings caption, system menu, sizing border and both the minimise and maximise buttons, so a
// window of this style has each frame part the tests ask for.
constexpr DWORD kResizable = WS_OVERLAPPEDWINDOW;
// The minimum is in outer pixels, frame included, and lies below the 400 x 300 that Make uses by
// default, so a drag has room to shrink the window before it stops.
constexpr int kMinWidth = 220;
constexpr int kMinHeight = 160;

// Holds what RecordingProc has seen and the switches that change its answers. It is global because
// a window procedure is given no test object. The lists grow until a test clears them or SetUp
// replaces the whole structure.
struct Recorded {
    std::vector<UINT> sysCommands;
    std::vector<WPARAM> sizeTypes;  // of every WM_SIZE
    int closes = 0;
    bool limitSize = false;
    bool refuseClose = false;  // WM_CLOSE is handled without destroying the window
    bool clientGrip = false;  // the client's lower-right 16 x 16 answers HTBOTTOMRIGHT
};
Recorded g_recorded;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        // The low four bits of a system command's wParam are used internally by the system, so
        // they are masked off: 0xF012 is recorded as 0xF010, SC_MOVE. The command then goes on to
        // the default processing, which carries it out.
        g_recorded.sysCommands.push_back(UINT(wParam & 0xFFF0));
        break;
    case WM_CLOSE:
        ++g_recorded.closes;
        // The close is counted before this return, so a refused one shows up in closes too.
        // Skipping the default processing is what keeps the window alive.
        if (g_recorded.refuseClose) return 0;
        break;
    case WM_SIZE:
        g_recorded.sizeTypes.push_back(wParam);
        break;
    case WM_GETMINMAXINFO:
        if (g_recorded.limitSize) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // Overwrites only the minimum; the other fields keep what the sender put there.
            info->ptMinTrackSize = {kMinWidth, kMinHeight};
            return 0;
        }
        break;
    case WM_NCHITTEST:
        if (g_recorded.clientGrip) {
            // The hit-test point arrives in screen coordinates. The macros keep the sign, which
            // matters for points left of or above the screen's origin.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(window, &p);
            RECT client;
            GetClientRect(window, &client);
            // In a client area of 300 x 200 the grip covers x 284 to 299 and y 184 to 199. The
            // upper limits matter because this message also arrives for points on the frame, which
            // must reach the default processing to get their own codes.
            if (p.x >= client.right - 16 && p.y >= client.bottom - 16 && p.x < client.right && p.y < client.bottom) return HTBOTTOMRIGHT;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Keeps one top-level window at a time in m_window, the window that Drag works on and TearDown
// destroys. A test that calls Make again must destroy the earlier window first, because Make
// simply overwrites the handle.
class Frame : public ::testing::Test {
protected:
    void SetUp() override { g_recorded = Recorded{}; }
    void TearDown() override {
        // Some tests close or destroy the window themselves, so the handle may already be dead
        // here.
        if (IsWindow(m_window)) DestroyWindow(m_window);
        PumpEvents();
    }

    // The corner 40, 30 and the default size are not free to change: the test for minimised
    // windows compares against both.
    HWND Make(DWORD style, int width = 400, int height = 300) {
        m_window = CreateWindowExA(0, TestHostClassName(), "Frame test", style, 40, 30, width, height, nullptr, nullptr, nullptr, nullptr);
        // The procedure is set only after creation, so messages sent while the window is being
        // created are not recorded and do not see the switches.
        SetWindowProc(m_window, RecordingProc);
        ShowWindow(m_window, SW_SHOW);
        PumpEvents();
        return m_window;
    }

    static RECT Outer(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        return r;
    }

    // Takes a client point, which for the frame means negative coordinates or ones past the client
    // size, and converts it because WM_NCHITTEST carries screen coordinates.
    static LRESULT HitAt(HWND window, CPoint client) {
        POINT p = client;
        ClientToScreen(window, &p);
        return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    }

    // Presses at a client point of m_window, moves by dx, dy in four steps and releases, then
    // handles the queue so that the caller can read the final rectangle at once.
    void Drag(CPoint from, int dx, int dy) {
        MousePress(m_window, from.x, from.y);
        // Client coordinates follow the window as it moves; the drag is
        // in screen terms, so it is taken from the pointer's start.
        POINT start = from;
        ClientToScreen(m_window, &start);
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target: a dx of
            // 37 gives 9, 18, 27 and 37.
            POINT now{start.x + dx * step / 4, start.y + dy * step / 4};
            // Converted afresh at each step, since the previous move may have shifted the client
            // origin.
            ScreenToClient(m_window, &now);
            MouseMove(m_window, now.x, now.y);
        }
        // The same point as the last move, so the release adds no distance of its own.
        POINT end{start.x + dx, start.y + dy};
        ScreenToClient(m_window, &end);
        MouseRelease(m_window, end.x, end.y);
        PumpEvents();
    }

    HWND m_window = nullptr;
};

TEST_F(Frame, ClientAreaIsTheWindowLessCaptionAndBorders) {
    HWND window = Make(kResizable);
    RECT outer = Outer(window), client{};
    GetClientRect(window, &client);
    int frame = GetSystemMetrics(SM_CXFRAME);
    // With a border of zero the sums below would hold even for a window without a frame.
    EXPECT_GT(frame, 0);
    EXPECT_EQ(outer.right - outer.left, client.right + 2 * frame);
    // The border counts twice, at top and bottom, but the caption only once.
    EXPECT_EQ(outer.bottom - outer.top, client.bottom + 2 * frame + GetSystemMetrics(SM_CYCAPTION));
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, outer.left + frame);
    EXPECT_EQ(origin.y, outer.top + frame + GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(Frame, EveryPartAnswersTheHitTest) {
    HWND window = Make(kResizable);
    for (LRESULT code : {HTCAPTION, HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE, HTLEFT, HTRIGHT, HTTOP, HTBOTTOM,
                         HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT}) {
        CRect part = FramePartRect(window, code);
        // An absent part has an empty rectangle, so this stops the test before it probes a point
        // that means nothing.
        ASSERT_FALSE(part.IsRectEmpty()) << "code " << code;
        EXPECT_EQ(HitAt(window, FramePartPoint(window, code)), code) << "code " << code;
    }
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(HitAt(window, CPoint(client.right / 2, client.bottom / 2)), HTCLIENT);
}

TEST_F(Frame, ButtonsFollowTheStyle) {
    // A modal-frame dialog: caption, close button, no icon, no sizing.
    HWND window = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    EXPECT_FALSE(FramePartRect(window, HTCLOSE).IsRectEmpty());
    EXPECT_TRUE(FramePartRect(window, HTMINBUTTON).IsRectEmpty());
    EXPECT_TRUE(FramePartRect(window, HTMAXBUTTON).IsRectEmpty());
    EXPECT_TRUE(FramePartRect(window, HTSYSMENU).IsRectEmpty());
    RECT outer = Outer(window), client{};
    GetClientRect(window, &client);
    int border = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(outer.right - outer.left, client.right + 2 * border);
    // Client x 0 begins just after the border, so -border is its outermost column; half the height
    // keeps the point away from the corners. The answer is HTBORDER, not HTLEFT, because this
    // frame cannot be sized.
    POINT edge{-border, client.bottom / 2};
    ClientToScreen(window, &edge);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTBORDER);

    // A plain pop-up has no frame at all.
    DestroyWindow(window);
    window = Make(WS_POPUP);
    RECT plain = Outer(window), plainClient{};
    GetClientRect(window, &plainClient);
    EXPECT_EQ(plain.right - plain.left, plainClient.right);
    EXPECT_EQ(plain.bottom - plain.top, plainClient.bottom);
}

TEST_F(Frame, DraggingTheCaptionMovesTheWindow) {
    HWND window = Make(kResizable);
    RECT before = Outer(window);
    Drag(FramePartPoint(window, HTCAPTION), 37, 23);
    RECT after = Outer(window);
    EXPECT_EQ(after.left - before.left, 37);
    EXPECT_EQ(after.top - before.top, 23);
    // An unchanged width tells a move from a sizing by the left edge.
    EXPECT_EQ(after.right - after.left, before.right - before.left);
}

TEST_F(Frame, DraggingBordersSizesWithinTheMinimumTrackSize) {
    // SetUp resets the switches but Make does not, so they can be set before the window exists.
    g_recorded.limitSize = true;
    HWND window = Make(kResizable, 400, 300);
    RECT before = Outer(window);

    Drag(FramePartPoint(window, HTBOTTOMRIGHT), 30, 20);
    RECT grown = Outer(window);
    EXPECT_EQ(grown.left, before.left);
    EXPECT_EQ(grown.top, before.top);
    EXPECT_EQ(grown.right - grown.left, (before.right - before.left) + 30);
    EXPECT_EQ(grown.bottom - grown.top, (before.bottom - before.top) + 20);

    // Far past the minimum: the window stops at it, in outer pixels, and
    // the dragged left edge stops while the right edge stays put.
    Drag(FramePartPoint(window, HTLEFT), 1000, 0);
    RECT shrunk = Outer(window);
    EXPECT_EQ(shrunk.right - shrunk.left, kMinWidth);
    EXPECT_EQ(shrunk.right, grown.right);
    // Here the height is 320, and the top edge stops after 320 - 160 = 160 pixels.
    Drag(FramePartPoint(window, HTTOP), 0, 1000);
    shrunk = Outer(window);
    EXPECT_EQ(shrunk.bottom - shrunk.top, kMinHeight);
    EXPECT_EQ(shrunk.bottom, grown.bottom);
}

TEST_F(Frame, AClientAreaThatAnswersBottomRightSizesTheWindow) {
    g_recorded.clientGrip = true;
    HWND window = Make(kResizable, 400, 300);
    RECT client;
    GetClientRect(window, &client);
    RECT before = Outer(window);
    // Five pixels inside the corner is within the 16 x 16 grip. The press lands in the client
    // area, and only the code returned by RecordingProc makes it size the window: 400 x 300
    // becomes 360 x 325.
    Drag(CPoint(client.right - 5, client.bottom - 5), -40, 25);
    RECT after = Outer(window);
    EXPECT_EQ(after.right - after.left, (before.right - before.left) - 40);
    EXPECT_EQ(after.bottom - after.top, (before.bottom - before.top) + 25);
}

TEST_F(Frame, CaptionButtonsSendTheirSystemCommands) {
    HWND window = Make(kResizable);
    // The point is looked up again after each change of state, because the button moves with the
    // window's size.
    CPoint max = FramePartPoint(window, HTMAXBUTTON);
    MouseClick(window, max.x, max.y);
    PumpEvents();
    EXPECT_TRUE(IsZoomed(window));
    // Maximised, the same button restores.
    max = FramePartPoint(window, HTMAXBUTTON);
    MouseClick(window, max.x, max.y);
    PumpEvents();
    EXPECT_FALSE(IsZoomed(window));

    // A press that leaves the button before the release does nothing.
    CPoint close = FramePartPoint(window, HTCLOSE);
    MousePress(window, close.x, close.y);
    CPoint caption = FramePartPoint(window, HTCAPTION);
    MouseMove(window, caption.x, caption.y);
    MouseRelease(window, caption.x, caption.y);
    PumpEvents();
    EXPECT_TRUE(IsWindow(window));

    CPoint min = FramePartPoint(window, HTMINBUTTON);
    MouseClick(window, min.x, min.y);
    PumpEvents();
    EXPECT_TRUE(IsIconic(window));
    // Restores directly, without a system command, so it adds no entry to the list checked below.
    ShowWindow(window, SW_RESTORE);

    close = FramePartPoint(window, HTCLOSE);
    MouseClick(window, close.x, close.y);
    PumpEvents();
    // The exact list also shows that the abandoned press on the close button sent nothing, neither
    // a close nor a move from the release over the caption.
    EXPECT_EQ(g_recorded.sysCommands, (std::vector<UINT>{SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE, SC_CLOSE}));
    EXPECT_EQ(g_recorded.closes, 1);
    // refuseClose is off, so WM_CLOSE reached the default processing, which destroys the window.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Frame, DoubleClickingTheCaptionMaximisesAndRestores) {
    HWND window = Make(kResizable);
    CPoint caption = FramePartPoint(window, HTCAPTION);
    MouseDoubleClick(window, caption.x, caption.y);
    PumpEvents();
    EXPECT_TRUE(IsZoomed(window));
    // Maximised, the frame has no border and the caption is wider, so the earlier point is not
    // reused.
    caption = FramePartPoint(window, HTCAPTION);
    MouseDoubleClick(window, caption.x, caption.y);
    PumpEvents();
    EXPECT_FALSE(IsZoomed(window));
}

TEST_F(Frame, SystemMenuOpensFromTheIconAndFromAltSpaceWithStatesGreyed) {
    HWND window = Make(kResizable);
    // This is the window's own copy of the menu. The hook below reads item states through the same
    // handle, so the test also shows that the menu popping up is this one.
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    // The 0 is the separator before Close.
    const std::vector<UINT> ids = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(menu), int(ids.size()));
    for (int i = 0; i < int(ids.size()); ++i) EXPECT_EQ(MenuItemId(menu, i), ids[std::size_t(i)]);

    std::vector<UINT> shownIds;
    std::vector<UINT> greyed;
    // Runs each time a menu pops up. The lists are cleared first, so the checks after each opening
    // see only the latest menu. They are captured by reference and so must be declared before the
    // hook.
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        shownIds.clear();
        greyed.clear();
        for (int i = 0; i < popup.ItemCount(); ++i) {
            shownIds.push_back(popup.ItemId(i));
            // The state is read while the menu is showing, so the greying has to be brought up to
            // date before it opens.
            if (GetMenuState(menu, popup.ItemId(i), MF_BYCOMMAND) & MF_GRAYED) greyed.push_back(popup.ItemId(i));
        }
        popup.Click(popup.IndexOfId(SC_MAXIMIZE));
    });
    CPoint icon = FramePartPoint(window, HTSYSMENU);
    MousePress(window, icon.x, icon.y);
    MouseRelease(window, icon.x, icon.y);
    PumpEvents();
    EXPECT_EQ(hook.shownCount(), 1);
    EXPECT_EQ(shownIds, ids);
    // A normal window has nothing to restore, and the other commands are available.
    EXPECT_EQ(greyed, (std::vector<UINT>{SC_RESTORE}));
    EXPECT_TRUE(IsZoomed(window));

    // Maximised: Restore is the only way back; Move, Size and Maximize are
    // greyed. The keyboard opens the same menu.
    SendTestKey(window, TestKey::AltSpace);
    PumpEvents();
    EXPECT_EQ(hook.shownCount(), 2);
    EXPECT_EQ(greyed, (std::vector<UINT>{SC_MOVE, SC_SIZE, SC_MAXIMIZE}));
    // Only the first entry is checked, the Maximize chosen in the menu opened with the mouse.
    EXPECT_EQ(g_recorded.sysCommands.front(), SC_MAXIMIZE);
}

TEST_F(Frame, MoveFromTheSystemMenuFollowsTheArrowsAndEscapePutsItBack) {
    HWND window = Make(kResizable);
    RECT before = Outer(window);
    // The call has to return with the keyboard move still under way, since the keys that steer it
    // are sent afterwards.
    SendMessageA(window, WM_SYSCOMMAND, SC_MOVE, 0);
    SendTestKey(window, TestKey::Right);
    SendTestKey(window, TestKey::Right);
    SendTestKey(window, TestKey::Down);
    SendTestKey(window, TestKey::Enter);
    RECT moved = Outer(window);
    // Each arrow key moves the window 8 pixels, so two presses of Right give 16 and one of Down
    // gives 8. Enter keeps the result.
    EXPECT_EQ(moved.left - before.left, 16);
    EXPECT_EQ(moved.top - before.top, 8);

    // Sizing works the same way, but Escape drops the change made by the arrow key.
    SendMessageA(window, WM_SYSCOMMAND, SC_SIZE, 0);
    SendTestKey(window, TestKey::Right);
    SendTestKey(window, TestKey::Escape);
    RECT back = Outer(window);
    EXPECT_EQ(back.right - back.left, before.right - before.left);
    // Compared with moved, not before: Escape undoes only the sizing, while the move confirmed
    // with Enter stays.
    EXPECT_EQ(back.left, moved.left);
}

TEST_F(Frame, SystemMenuGoesWithItsWindow) {
    // Taken before the window exists, so its menu copy must be gone as well for the counts to
    // match at the end.
    ResourceCounts start = GetResourceCounts();
    HWND window = Make(kResizable);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    // Repeated calls give the same handle, so changes made through it last until the menu is
    // reset.
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 0x10, "&About");
    // TRUE discards the changed menu and returns null. The next call with FALSE gives a standard
    // one again, so the count drops from 9 to 7. The old handle must not be used after this.
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(window, FALSE)), 7);
    DestroyWindow(window);
    PumpEvents();
    EXPECT_EQ(GetResourceCounts(), start);
}

// The offscreen screen has no panels, so its available area is all of it.
// Size and state change before the call returns, as they must where no
// window manager would ever change them.
TEST_F(Frame, MaximisingFillsTheScreenAtOnceAndRestoringPutsTheWindowBack) {
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Each row pairs a way to maximise with a way to restore. The lambdas capture nothing, which
    // is what lets them convert to plain function pointers.
    struct Way {
        const char* how;
        void (*maximise)(HWND);
        void (*restore)(HWND);
    } ways[] = {
        {"system commands", [](HWND w) { SendMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); },
         [](HWND w) { SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"ShowWindow", [](HWND w) { ShowWindow(w, SW_MAXIMIZE); }, [](HWND w) { ShowWindow(w, SW_RESTORE); }},
        {"ShowWindow, show normal", [](HWND w) { ShowWindow(w, SW_SHOWMAXIMIZED); }, [](HWND w) { ShowWindow(w, SW_SHOWNORMAL); }},
        {"caption buttons", [](HWND w) {
             CPoint p = FramePartPoint(w, HTMAXBUTTON);
             MouseClick(w, p.x, p.y);
         },
         [](HWND w) {
             // The button that maximised the window now restores it, so the same part is looked up
             // at its new place.
             CPoint p = FramePartPoint(w, HTMAXBUTTON);
             MouseClick(w, p.x, p.y);
         }},
    };
    HWND window = Make(kResizable);
    // Each round ends by checking that the window is back at this rectangle, so the next one
    // starts from the same state.
    const CRect normal(Outer(window));
    // If the window were already as wide as the screen, filling it would prove little.
    ASSERT_NE(normal.right - normal.left, screen.right);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        // Cleared so that the last entry can only come from the change under test.
        g_recorded.sizeTypes.clear();
        way.maximise(window);
        EXPECT_TRUE(IsZoomed(window));
        EXPECT_EQ(CRect(Outer(window)), screen);
        ASSERT_FALSE(g_recorded.sizeTypes.empty());
        // A change may send several WM_SIZE messages; the last one must carry the final state.
        EXPECT_EQ(g_recorded.sizeTypes.back(), WPARAM(SIZE_MAXIMIZED));
        // Maximised, the frame has no border: the client area is as wide as
        // the screen.
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, screen.right);
        // The same checks run again once the queue is empty, since a late event could still undo
        // the new state or size.
        PumpEvents();
        EXPECT_TRUE(IsZoomed(window));
        EXPECT_EQ(CRect(Outer(window)), screen);

        g_recorded.sizeTypes.clear();
        way.restore(window);
        EXPECT_FALSE(IsZoomed(window));
        EXPECT_EQ(CRect(Outer(window)), normal);
        ASSERT_FALSE(g_recorded.sizeTypes.empty());
        EXPECT_EQ(g_recorded.sizeTypes.back(), WPARAM(SIZE_RESTORED));
        PumpEvents();
        EXPECT_FALSE(IsZoomed(window));
        EXPECT_EQ(CRect(Outer(window)), normal);
    }
}

TEST_F(Frame, AWindowCreatedMaximisedFillsTheScreenAndRestoresToItsOwnRectangle) {
    // The rectangle given here does not show at first; it only says where the window goes when
    // restored. The handle is stored in m_window so that TearDown destroys it. RecordingProc is
    // not installed, so nothing is recorded.
    m_window = CreateWindowExA(0, TestHostClassName(), "Frame test", kResizable | WS_MAXIMIZE | WS_VISIBLE, 40, 30, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    EXPECT_TRUE(IsZoomed(m_window));
    EXPECT_EQ(CRect(Outer(m_window)), CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    ShowWindow(m_window, SW_RESTORE);
    // The right and bottom edges are 40 + 400 = 440 and 30 + 300 = 330.
    EXPECT_EQ(CRect(Outer(m_window)), CRect(40, 30, 440, 330));
}

// Offscreen there is no window manager, so the platform shows a minimised
// window itself: a small window, all caption, whose default paint draws the
// window's icon centred; restoring gives back the state it had.
TEST_F(Frame, MinimisedWithoutAWindowManagerItIsASmallWindowWithTheIconAndRestoresItsState) {
    const int iconSize = GetSystemMetrics(SM_CXICON);
    static const char* const red[] = {"RR", "RR"};
    // Each pixel of the art is the same, so the icon must be red right into its corners when drawn
    // at full size.
    const ICONIMAGEART art{2, 2, red};
    ASSERT_TRUE(AfxRegisterIcon(901, &art, 1));
    HICON icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCE(901));
    ASSERT_NE(icon, nullptr);
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised before" : "normal before");
        HWND window = Make(kResizable);
        // Large enough to cover the small client area, so the icon could not be seen if the child
        // still showed.
        HWND child = CreateWindowExA(0, TestHostClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, window, nullptr, nullptr, nullptr);
        SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        if (maximised) ShowWindow(window, SW_MAXIMIZE);
        // The rectangle just before minimising, which in the second round is the maximised one.
        const CRect before(Outer(window));
        g_recorded.sizeTypes.clear();

        MouseClick(window, FramePartPoint(window, HTMINBUTTON).x, FramePartPoint(window, HTMINBUTTON).y);
        PumpEvents();
        ASSERT_TRUE(IsIconic(window));
        // A minimised window does not count as zoomed, even when it will return to the maximised
        // state.
        EXPECT_FALSE(IsZoomed(window));
        ASSERT_FALSE(g_recorded.sizeTypes.empty());
        EXPECT_EQ(g_recorded.sizeTypes.back(), WPARAM(SIZE_MINIMIZED));
        CRect client;
        GetClientRect(window, &client);
        const CRect small(Outer(window));
        // The small window takes the corner of the normal position, so after maximising it sits at
        // Make's 40, 30 and not at the screen's corner.
        EXPECT_EQ(small.TopLeft(), maximised ? CPoint(40, 30) : before.TopLeft());
        EXPECT_LT(small.Width(), 2 * iconSize);
        EXPECT_GE(client.Width(), iconSize);
        EXPECT_GE(client.Height(), iconSize);
        EXPECT_TRUE(FramePartRect(window, HTCLOSE).IsRectEmpty());  // no caption
        // Two opposite corners and the centre all answer as caption, which is what lets a drag
        // from the middle move the window.
        for (CPoint p : {CPoint(1, 1), CPoint(client.right / 2, client.bottom / 2), CPoint(client.right - 1, client.bottom - 1)})
            EXPECT_EQ(HitAt(window, p), HTCAPTION);

        // The child's pixels do not show; the red icon does, centred.
        PaintNow(window);
        const COLORREF background = WindowPixel(window, 0, 0);
        // Adding 1 rounds an odd remainder up: a client width of 37 around an icon of 32 leaves 5,
        // and (5 + 1) / 2 = 3. An even remainder is not affected.
        const CPoint origin((client.Width() - iconSize + 1) / 2, (client.Height() - iconSize + 1) / 2);
        // The pixels just outside and just inside two opposite corners pin down both the place and
        // the size of the icon.
        EXPECT_EQ(WindowPixel(window, origin.x - 1, origin.y - 1), background);
        EXPECT_EQ(WindowPixel(window, origin.x, origin.y), RGB(255, 0, 0));
        EXPECT_EQ(WindowPixel(window, origin.x + iconSize - 1, origin.y + iconSize - 1), RGB(255, 0, 0));
        EXPECT_EQ(WindowPixel(window, origin.x + iconSize, origin.y + iconSize), background);

        // Dragging moves it; a click restores it.
        Drag(CPoint(client.right / 2, client.bottom / 2), 20, 10);
        // A press that turns into a drag must not count as the click that restores.
        EXPECT_TRUE(IsIconic(window));
        EXPECT_EQ(CRect(Outer(window)).TopLeft(), CPoint(small.left + 20, small.top + 10));
        MouseClick(window, client.right / 2, client.bottom / 2);
        PumpEvents();
        EXPECT_FALSE(IsIconic(window));
        EXPECT_EQ(IsZoomed(window), maximised ? TRUE : FALSE);
        // Only the size is compared, because the drag has moved the small window in between.
        EXPECT_EQ(CRect(Outer(window)).Size(), before.Size());
        EXPECT_TRUE(IsWindowVisible(child));
        if (maximised) {
            ShowWindow(window, SW_RESTORE);
            // The normal size has to survive both maximising and minimising.
            EXPECT_EQ(CRect(Outer(window)).Size(), CSize(400, 300));
        }
        // The next round's Make overwrites m_window, so this window has to go now.
        DestroyWindow(window);
    }
}

TEST_F(Frame, TheFocusWindowHasTheFocusAgainWhenTheMinimisedWindowIsRestored) {
    // The three ways out of the minimised state. Maximize goes straight from minimised to
    // maximised without passing through Restore, and must bring the focus back too.
    enum class Back { Click, Restore, Maximize };
    for (Back back : {Back::Click, Back::Restore, Back::Maximize}) {
        SCOPED_TRACE(int(back));
        HWND window = Make(kResizable);
        HWND child = CreateWindowExA(0, TestHostClassName(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, window, nullptr, nullptr, nullptr);
        // Set before minimising, so that the window has a focus child to remember.
        SetFocus(child);
        SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        PumpEvents();
        ASSERT_TRUE(IsIconic(window));
        if (back == Back::Click) {
            CRect client;
            GetClientRect(window, &client);
            MouseClick(window, client.right / 2, client.bottom / 2);
        } else {
            SendMessageA(window, WM_SYSCOMMAND, back == Back::Restore ? SC_RESTORE : SC_MAXIMIZE, 0);
        }
        PumpEvents();
        ASSERT_FALSE(IsIconic(window));
        EXPECT_EQ(GetFocus(), child);
        DestroyWindow(window);
    }
}

TEST_F(Frame, AltF4AsksTheWindowToCloseAsTheCloseButtonDoes) {
    HWND window = Make(kResizable);
    // The focus is in a child window; the key closes its top-level window.
    HWND child = CreateWindowExA(0, TestHostClassName(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, window, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    SetFocus(child);

    // Other keys with F4 do nothing.
    for (TestKey key : {TestKey::F4, TestKey::CtrlAltF4}) SendTestKey(child, key);
    PumpEvents();
    // Neither F4 alone nor Ctrl+Alt+F4 may turn into a system command.
    EXPECT_TRUE(g_recorded.sysCommands.empty());

    // A program that handles WM_CLOSE itself keeps its window.
    g_recorded.refuseClose = true;
    SendTestKey(child, TestKey::AltF4);
    PumpEvents();
    // The child does not use RecordingProc, so this entry shows that a key sent to the child
    // reached the top-level window as a command.
    EXPECT_EQ(g_recorded.sysCommands, std::vector<UINT>{SC_CLOSE});
    EXPECT_EQ(g_recorded.closes, 1);
    ASSERT_TRUE(IsWindow(window));

    // The default processing destroys it.
    g_recorded.refuseClose = false;
    SendTestKey(child, TestKey::AltF4);
    PumpEvents();
    // Nothing was cleared after the refused attempt, so both presses are in the list.
    EXPECT_EQ(g_recorded.sysCommands, (std::vector<UINT>{SC_CLOSE, SC_CLOSE}));
    EXPECT_EQ(g_recorded.closes, 2);
    EXPECT_FALSE(IsWindow(window));
    // Destroying a window destroys its children with it.
    EXPECT_FALSE(IsWindow(child));
}

}  // namespace
