// The frame as the desktops people use show it: under the styles Debian
// ships (fusion, windows) and light and dark palettes, the caption shows
// whether its window is active and its buttons stay legible, and the size
// grip sits in its corner; a click on the frame leaves the keyboard where it
// was; with a window manager or a compositor the window system sizes and
// places maximised windows, and Move never takes the keys where the program
// cannot move its window.

#include "platform/frame/SystemMenu.h"
#include "platform/menu/Menu.h"
#include "platform/window/Keyboard.h"
#include "platform/window/Window.h"
#include "platform/testing/DesktopTesting.h"
#include "platform/testing/FrameTesting.h"
#include "platform/testing/MenuTesting.h"
#include "platform/testing/OffscreenSurface.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr DWORD kResizable = WS_OVERLAPPEDWINDOW;

struct Look {
    const char* name;
    const char* style;
    TestPalette palette;
};

void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }

std::string LookName(const ::testing::TestParamInfo<Look>& info) { return info.param.name; }

const Look kLooks[] = {
    {"FusionLight", "fusion", TestPalette::Light},
    {"FusionDark", "fusion", TestPalette::Dark},
    {"WindowsLight", "windows", TestPalette::Light},
    {"WindowsDark", "windows", TestPalette::Dark},
};

HWND MakeFramed(const char* title, int x, int y, DWORD style = kResizable) {
    HWND window = CreateWindowExA(0, TestHostClassName(), title, style, x, y, 320, 200, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    PumpEvents();
    return window;
}

COLORREF MostCommon(const std::vector<COLORREF>& pixels) {
    std::map<COLORREF, int> counts;
    for (COLORREF c : pixels) ++counts[c];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

class FrameLook : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override { m_look = std::make_unique<ScopedLook>(GetParam().style, GetParam().palette); }
    void TearDown() override {
        for (HWND w : m_windows)
            if (IsWindow(w)) DestroyWindow(w);
        PumpEvents();
        m_look.reset();
    }
    HWND Make(const char* title, int x, int y) {
        m_windows.push_back(MakeFramed(title, x, y));
        return m_windows.back();
    }

    // The caption less its buttons and icon, where the style draws its
    // active or inactive look.
    static std::vector<COLORREF> Caption(HWND window) { return ShownPixels(window, FramePartRect(window, HTCAPTION)); }

    std::unique_ptr<ScopedLook> m_look;
    std::vector<HWND> m_windows;
};

TEST_P(FrameLook, TheCaptionShowsWhetherItsWindowIsActiveAndFollowsActivation) {
    HWND first = Make("First", 20, 20);
    HWND second = Make("Second", 360, 240);
    ActivateOnScreen(first);
    PumpEvents();
    ASSERT_TRUE(IsActiveOnScreen(first));
    const std::vector<COLORREF> active = Caption(first);
    ActivateOnScreen(second);
    PumpEvents();
    ASSERT_FALSE(IsActiveOnScreen(first));
    const std::vector<COLORREF> inactive = Caption(first);
    ASSERT_EQ(active.size(), inactive.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < active.size(); ++i) differ += active[i] != inactive[i];
    EXPECT_GT(differ, active.size() / 4) << "the caption looks the same active and inactive";
    ActivateOnScreen(first);
    PumpEvents();
    EXPECT_EQ(Caption(first), active);
}

TEST_P(FrameLook, CaptionButtonGlyphsStandOutFromTheirButtonsActiveAndInactive) {
    HWND first = Make("First", 20, 20);
    HWND second = Make("Second", 360, 240);
    for (bool active : {true, false}) {
        ActivateOnScreen(active ? first : second);
        PumpEvents();
        for (LRESULT code : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE}) {
            SCOPED_TRACE(std::string(active ? "active " : "inactive ") + (code == HTCLOSE ? "close" : code == HTMAXBUTTON ? "maximise" : "minimise"));
            // The glyph sits inside the button's bevel.
            CRect button = FramePartRect(first, code);
            ASSERT_FALSE(button.IsRectEmpty());
            button.DeflateRect(button.Width() / 4, button.Height() / 4);
            const std::vector<COLORREF> pixels = ShownPixels(first, button);
            const COLORREF face = MostCommon(pixels);
            double best = 1.0;
            for (COLORREF c : pixels) best = std::max(best, ContrastRatio(c, face));
            EXPECT_GE(best, 4.5);
        }
    }
}

// The grip is drawn in its rectangle, its marks toward the lower-right
// corner, wherever the rectangle lies on the surface.
TEST_P(FrameLook, TheSizeGripIsDrawnInTheLowerRightCornerOfItsRectangle) {
    const COLORREF fill = RGB(255, 0, 255);
    OffscreenSurface surface(120, 90, fill);
    CRect grip(90, 60, 106, 76);
    ASSERT_TRUE(DrawFrameControl(surface.hdc(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP));
    const COLORREF face = surface.Pixel(grip.left, grip.top);
    int marks = 0, outside = 0, upperLeft = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            COLORREF c = surface.Pixel(x, y);
            if (!grip.PtInRect(CPoint(x, y))) {
                outside += c != fill;
                continue;
            }
            if (c == face) continue;
            ++marks;
            if ((x - grip.left) + (y - grip.top) < grip.Width() - 1) ++upperLeft;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(marks, 6);
    EXPECT_EQ(upperLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, FrameLook, ::testing::ValuesIn(kLooks), LookName);

}  // namespace

namespace {

class FrameWindow : public ::testing::Test {
protected:
    void TearDown() override {
        if (IsWindow(m_window)) DestroyWindow(m_window);
        PumpEvents();
    }
    HWND m_window = nullptr;
};

// As after the system menu or a dialog, the keys go on to the window that
// had them: the frame is not a place for the keyboard.
TEST_F(FrameWindow, AClickOnTheFrameLeavesTheKeyboardFocusWhereItWas) {
    const struct {
        const char* part;
        LRESULT code;
    } parts[] = {{"caption", HTCAPTION}, {"left border", HTLEFT}, {"bottom border", HTBOTTOM}, {"corner", HTBOTTOMRIGHT}, {"maximise button", HTMAXBUTTON}};
    m_window = MakeFramed("Focus", 40, 30);
    HWND child = CreateWindowExA(0, TestHostClassName(), "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, m_window, nullptr, nullptr, nullptr);
    ActivateOnScreen(m_window);
    for (const auto& part : parts) {
        SCOPED_TRACE(part.part);
        SetFocus(child);
        PumpEvents();
        ASSERT_EQ(GetFocus(), child);
        CPoint p = FramePartPoint(m_window, part.code);
        MouseClick(m_window, p.x, p.y);
        PumpEvents();
        EXPECT_EQ(GetFocus(), child);
        if (IsZoomed(m_window)) ShowWindow(m_window, SW_RESTORE);
    }
    // A click in the child still takes the focus there, from the window.
    SetFocus(m_window);
    MouseClick(child, 5, 5);
    PumpEvents();
    EXPECT_EQ(GetFocus(), child);
}

}  // namespace

namespace {

struct SizeSeen {
    WPARAM type;
    CRect outer;
};
std::vector<SizeSeen> g_sizes;
std::vector<WPARAM> g_childKeys;

LRESULT SizeRecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        RECT r{};
        GetWindowRect(window, &r);
        g_sizes.push_back({wParam, CRect(r)});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT KeyRecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) g_childKeys.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The three ways a user maximises and restores a window.
enum class Route { CaptionDoubleClick, Button, SystemMenu };
void Toggle(HWND window, Route route, bool maximise) {
    switch (route) {
    case Route::CaptionDoubleClick: {
        CPoint p = FramePartPoint(window, HTCAPTION);
        MouseDoubleClick(window, p.x, p.y);
        break;
    }
    case Route::Button: {
        CPoint p = FramePartPoint(window, HTMAXBUTTON);
        MouseClick(window, p.x, p.y);
        break;
    }
    case Route::SystemMenu: {
        const UINT id = maximise ? SC_MAXIMIZE : SC_RESTORE;
        ScopedMenuHook hook([id](MenuPopupDriver& popup) { popup.Click(popup.IndexOfId(id)); });
        SendTestKey(window, TestKey::AltSpace);
        break;
    }
    }
}

// Where a window manager runs it places and sizes a maximised window, and
// gives the normal rectangle back on restore; the program only asks for the
// state. A size set beside the request would be a normal window's: the
// manager leaves such a window at its old corner, and a Wayland compositor
// that still holds the window maximised ends the program for it.
TEST_F(FrameWindow, WithAWindowManagerMaximiseAndRestoreOnlyAskForTheState) {
    ScopedWindowSystem windowManager(true, true);
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const struct {
        const char* name;
        Route route;
    } routes[] = {{"caption double-click", Route::CaptionDoubleClick}, {"maximise and restore button", Route::Button}, {"system menu", Route::SystemMenu}};
    m_window = MakeFramed("Maximise", 140, 130);
    SetWindowProc(m_window, SizeRecordingProc);
    RECT r{};
    GetWindowRect(m_window, &r);
    const CRect normal(r);
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        g_sizes.clear();
        Toggle(m_window, route.route, true);
        PumpEvents();
        ASSERT_TRUE(IsZoomed(m_window));
        ASSERT_FALSE(g_sizes.empty());
        for (const SizeSeen& seen : g_sizes) EXPECT_EQ(seen.type, WPARAM(SIZE_MAXIMIZED)) << "a normal window sized to " << seen.outer.Width() << "x" << seen.outer.Height();
        GetWindowRect(m_window, &r);
        EXPECT_EQ(CRect(r), screen);

        g_sizes.clear();
        Toggle(m_window, route.route, false);
        PumpEvents();
        ASSERT_FALSE(IsZoomed(m_window));
        ASSERT_FALSE(g_sizes.empty());
        for (const SizeSeen& seen : g_sizes) EXPECT_EQ(seen.type, WPARAM(SIZE_RESTORED));
        EXPECT_TRUE(g_sizes.back().outer.Size() == normal.Size()) << "restored to " << g_sizes.back().outer.Width() << "x" << g_sizes.back().outer.Height();
        GetWindowRect(m_window, &r);
        EXPECT_EQ(CRect(r), normal);
    }
}

// Where only the compositor places windows (Wayland), Move cannot follow the
// arrow keys: the system menu greys it, and asked for all the same it leaves
// the keys to the window that has the focus.
TEST_F(FrameWindow, WhereOnlyTheCompositorPlacesWindowsMoveIsGreyedAndTheKeysGoOn) {
    ScopedWindowSystem compositor(true, false);
    m_window = MakeFramed("Move", 40, 30);
    HWND child = CreateWindowExA(0, TestHostClassName(), "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, m_window, nullptr, nullptr, nullptr);
    SetWindowProc(child, KeyRecordingProc);
    SetFocus(child);
    HMENU menu = GetSystemMenu(m_window, FALSE);
    UINT moveState = 0, sizeState = 0;
    {
        ScopedMenuHook hook([&](MenuPopupDriver& popup) {
            moveState = GetMenuState(menu, SC_MOVE, MF_BYCOMMAND);
            sizeState = GetMenuState(menu, SC_SIZE, MF_BYCOMMAND);
            popup.Close();
        });
        SendTestKey(child, TestKey::AltSpace);
        PumpEvents();
        EXPECT_EQ(hook.shownCount(), 1);
    }
    EXPECT_TRUE(moveState & MF_GRAYED);
    EXPECT_FALSE(sizeState & MF_GRAYED);

    g_childKeys.clear();
    SendMessageA(m_window, WM_SYSCOMMAND, SC_MOVE, 0);
    SendTestKey(child, TestKey::Right);
    SendTestKey(child, TestKey::Down);
    PumpEvents();
    EXPECT_EQ(g_childKeys, (std::vector<WPARAM>{VK_RIGHT, VK_DOWN}));
}

}  // namespace
