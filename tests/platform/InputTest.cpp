// Mouse input as a user gives it: hit testing (client area, transparent
// statics), right-button release and the context menu, wheel steps gathered
// into messages of 120 units.
#include "platform/window/Wnd.h"
#include "platform/testing/MessageRecorder.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Recorded = RecordedMessage;
// Shared by all windows of a test, because a window procedure is a plain function without access
// to the fixture. The fixture empties it before each test.
MessageLog<> g_recorded;

// Keeps creation, painting and other traffic out of the log, so that tests can compare exact
// message counts.
bool IsInteresting(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_NCLBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before default processing, which may send a message on to the parent. The log
    // therefore shows the child's entry first.
    if (IsInteresting(message)) g_recorded.Record({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* RecordingClass() { return RecordingWindowClass("WICKMEREINPUTRECORDER", RecordingProc); }

// A static that, like the tree view, hit-tests as an ordinary window.
class COpaqueStatic : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Skips CWnd::WindowProc for the hit test only. That call would lead on to the static's
        // own procedure, whose answer lets the click through to the parent.
        if (message == WM_NCHITTEST) return DefWindowProcA(m_hWnd, message, wParam, lParam);
        if (IsInteresting(message)) g_recorded.Record({m_hWnd, message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

POINT Screen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

class InputTest : public ::testing::Test {
protected:
    // The host's client area holds the child at 20,30; several expected coordinates are derived
    // from that offset.
    void SetUp() override {
        g_recorded.clear();
        host = CreateWindowExA(0, RecordingClass(), "", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(host, SW_SHOW);
        child = CreateWindowExA(0, RecordingClass(), "", WS_CHILD | WS_VISIBLE, 20, 30, 100, 80, host, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        // Drops whatever creating and showing the windows may have logged.
        g_recorded.clear();
    }
    void TearDown() override {
        // Destroying the host destroys its children too, so the child needs no call of its own.
        DestroyWindow(host);
        PumpEvents();
    }
    std::vector<Recorded> Of(HWND window) const { return g_recorded.To(window); }
    HWND host = nullptr;
    HWND child = nullptr;
};

TEST_F(InputTest, ClicksInTheClientAreaCarryClientCoordinates) {
    MouseClick(child, 5, 6);
    std::vector<Recorded> got = Of(child);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[0].wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(got[0].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(got[1].message, WM_LBUTTONUP);
    // The key state describes the moment after the event: the button is already up, so its flag is
    // gone.
    EXPECT_EQ(got[1].wParam, WPARAM(0));
    EXPECT_EQ(got[1].lParam, MAKELPARAM(5, 6));
    EXPECT_TRUE(Of(host).empty());
}

TEST_F(InputTest, AReleaseGoesToTheWindowUnderThePointer) {
    MousePress(child, 5, 6);
    MouseRelease(child, -10, -10);  // dragged off the child onto its parent
    ASSERT_EQ(Of(child).size(), 1u);
    EXPECT_EQ(Of(child)[0].message, WM_LBUTTONDOWN);
    ASSERT_EQ(Of(host).size(), 1u);
    EXPECT_EQ(Of(host)[0].message, WM_LBUTTONUP);
    // The child's point -10,-10 plus its position 20,30 gives 10,20 in the host.
    EXPECT_EQ(Of(host)[0].lParam, MAKELPARAM(10, 20));
}

TEST_F(InputTest, AStaticIsTransparentSoItsParentGetsTheClick) {
    HWND label = CreateWindowExA(0, "STATIC", "Label", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, child, nullptr, nullptr, nullptr);
    MouseClick(label, 3, 4);
    std::vector<Recorded> got = Of(child);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    // The label's offset 10,10 plus the point 3,4.
    EXPECT_EQ(got[0].lParam, MAKELPARAM(13, 14));  // in the parent's client coordinates

    // A subclassed static that hit-tests by DefWindowProcA takes it itself.
    g_recorded.clear();
    COpaqueStatic opaque;
    ASSERT_TRUE(opaque.SubclassWindow(label));
    MouseClick(label, 3, 4);
    ASSERT_EQ(Of(label).size(), 2u);
    EXPECT_EQ(Of(label)[1].message, WM_LBUTTONUP);
    EXPECT_EQ(Of(label)[1].lParam, MAKELPARAM(3, 4));
    EXPECT_TRUE(Of(child).empty());
    // The window outlives `opaque`, so it must get its old procedure back before the object goes
    // out of scope.
    opaque.UnsubclassWindow();
}

TEST_F(InputTest, AClickOnTheBarIsNonClientAndCarriesTheScreenPoint) {
    ShowScrollBar(child, SB_VERT, TRUE);
    RECT client;
    GetClientRect(child, &client);
    // Showing the bar narrows the client area, so the rectangle is read afterwards; two pixels
    // past its right edge lie on the bar.
    MousePress(child, client.right + 2, 40);
    std::vector<Recorded> got = Of(child);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(got[0].wParam, WPARAM(HTVSCROLL));
    POINT p = Screen(child, client.right + 2, 40);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(p.x, p.y));
    // Ends the press, so that no button is still held when the window is destroyed.
    MouseRelease(child, client.right + 2, 40);
}

TEST_F(InputTest, TheRightButtonsReleaseIsFollowedByTheContextMenuMessage) {
    MouseClick(child, 7, 8, TestButton::Right);
    std::vector<Recorded> got = Of(child);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(got[0].wParam, WPARAM(MK_RBUTTON));
    EXPECT_EQ(got[1].message, WM_RBUTTONUP);
    EXPECT_EQ(got[1].lParam, MAKELPARAM(7, 8));
    EXPECT_EQ(got[2].message, WM_CONTEXTMENU);
    EXPECT_EQ(got[2].wParam, reinterpret_cast<WPARAM>(child));
    POINT p = Screen(child, 7, 8);
    // Unlike the button messages, the context menu message carries screen coordinates.
    EXPECT_EQ(got[2].lParam, MAKELPARAM(p.x, p.y));
    // The child's default processing hands the context menu to its parent.
    std::vector<Recorded> up = Of(host);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, WM_CONTEXTMENU);
    // wParam still names the child, which tells the parent where the click took place.
    EXPECT_EQ(up[0].wParam, reinterpret_cast<WPARAM>(child));
}

TEST_F(InputTest, ADoubleClickGivesTwoReleases) {
    MouseDoubleClick(child, 4, 4);
    std::vector<UINT> messages;
    for (const Recorded& r : Of(child)) messages.push_back(r.message);
    // The second press arrives as a double-click message in place of a second WM_LBUTTONDOWN, so
    // code that counts presses must handle both.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

// Steps add up until they reach 120, and each full 120 sends one message. For 100, 100, 40 the sum
// reaches 200, sends one and keeps 80; 40 more makes 120 and sends the second. For 60, -60, -60
// the change of direction discards the first 60, and the other two make -120.
TEST_F(InputTest, WheelStepsAreGatheredIntoNotches) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        std::vector<int> expectedDeltas;
    } cases[] = {
        {"one notch", {120}, {120}},
        {"one notch towards the user", {-120}, {-120}},
        {"eight fine steps", {15, 15, 15, 15, 15, 15, 15, 15}, {120}},
        {"seven fine steps", {15, 15, 15, 15, 15, 15, 15}, {}},
        {"two notches at once", {240}, {120, 120}},
        {"a turn back drops what was gathered", {60, -60, -60}, {-120}},
        {"fine steps past a notch keep the rest", {100, 100, 40}, {120, 120}},
    };
    for (const Case& c : cases) {
        // A fresh window starts with nothing gathered.
        HWND w = CreateWindowExA(0, RecordingClass(), "", WS_CHILD | WS_VISIBLE, 150, 30, 100, 80, host, nullptr, nullptr, nullptr);
        // Also removes what the previous case logged for the host, whose count is compared below.
        g_recorded.clear();
        for (int step : c.steps) MouseWheel(w, 10, 12, step, TEST_SHIFT);
        std::vector<int> deltas;
        for (const Recorded& r : Of(w)) {
            ASSERT_EQ(r.message, WM_MOUSEWHEEL);
            // The delta is the signed high word of wParam, so a turn towards the user comes out
            // negative.
            deltas.push_back(GET_WHEEL_DELTA_WPARAM(r.wParam));
            EXPECT_EQ(LOWORD(r.wParam), MK_SHIFT) << c.name;
            POINT p = Screen(w, 10, 12);
            EXPECT_EQ(r.lParam, MAKELPARAM(p.x, p.y)) << c.name;
        }
        EXPECT_EQ(deltas, c.expectedDeltas) << c.name;
        // What the child does not use goes on to the parent.
        EXPECT_EQ(Of(host).size(), c.expectedDeltas.size()) << c.name;
        // Removes the window so that the next case can place its own at the same spot.
        DestroyWindow(w);
    }
}

}  // namespace
