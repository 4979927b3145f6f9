// Message tables and CWnd dispatch: rows of a class and of its bases, command
// rows by id, default processing reaching the procedure a window had before it
// was subclassed, and the wrappers of window handles.
#include "platform/base/ResourceCounts.h"
#include "platform/window/Static.h"
#include "platform/window/Wnd.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends messages to two small window classes and reads back which handler answered. Handlers such
// as OnSize write a line through Log into the vector that the fixture publishes as g_log, and the
// text names the class whose row was used. Other tests follow a handle instead: its wrapper, its
// procedure before and after subclassing, and the order of destruction. The fixture compares
// resource counts from before and after, so whatever a test creates must be gone by TearDown.
std::vector<std::string>* g_log = nullptr;

// Entries are dropped while no fixture has set g_log, so a handler may run outside a test's span.
void Log(const std::string& entry) {
    if (g_log) g_log->push_back(entry);
}

class CBaseWnd : public CWnd {
public:
    // Default passes the message on to the window's earlier procedure, so logging does not replace
    // its own handling.
    void OnSize(UINT /*type*/, int cx, int cy) {
        Log("base size " + std::to_string(cx) + "x" + std::to_string(cy));
        Default();
    }
    void OnLButtonUp(UINT, CPoint point) { Log("base up " + std::to_string(point.x) + "," + std::to_string(point.y)); }
    void OnBaseCommand() { Log("base command"); }
    void OnOverridden() { Log("base overridden"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_COMMAND(100, OnBaseCommand)
    ON_COMMAND(101, OnOverridden)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    void OnLButtonUp(UINT, CPoint point) { Log("derived up " + std::to_string(point.x) + "," + std::to_string(point.y)); }
    void OnDerivedCommand() { Log("derived command"); }
    // Named differently from the base's OnOverridden on purpose of the lookup: it is the row for
    // id 101 that overrides, not a C++ name or a virtual call.
    void OnOverridden2() { Log("derived overridden"); }
    // Default answers with the message's original parameters, so the point is not needed.
    // HTTRANSPARENT is -1 and is logged as "hit -1".
    LRESULT OnNcHitTest(CPoint) {
        LRESULT code = Default();
        Log("hit " + std::to_string(code));
        return code;
    }
    LRESULT OnUser(WPARAM wParam, LPARAM lParam) { return LRESULT(wParam + lParam); }
    DECLARE_MESSAGE_MAP()
};

// The second argument links to the table searched next. Command 101 stops here, while 100 finds no
// row and goes on to CBaseWnd.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_WM_LBUTTONUP()
    ON_WM_NCHITTEST()
    ON_COMMAND(102, OnDerivedCommand)
    ON_COMMAND(101, OnOverridden2)
    ON_MESSAGE(WM_USER + 5, OnUser)
END_MESSAGE_MAP()

class MessageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        start = GetResourceCounts();
    }
    void TearDown() override {
        // Cleared before events are pumped, so that late messages write nothing into the log.
        // Pumping comes before the count so that what queued events release is not counted.
        g_log = nullptr;
        PumpEvents();
        EXPECT_EQ(GetResourceCounts(), start);
    }
    std::vector<std::string> log;
    ResourceCounts start;
};

TEST_F(MessageTableTest, RowsOfTheClassComeBeforeThoseOfItsBases) {
    ScopedHostWindow host(200, 100);
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, host, 7));
    // Creating the window can already send WM_SIZE, which OnSize logs.
    log.clear();

    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(11, 12));
    EXPECT_EQ(log, (std::vector<std::string>{"derived up 3,4", "base size 11x12"}));
}

TEST_F(MessageTableTest, CommandRowsMatchTheIdInTheLowWord) {
    ScopedHostWindow host(200, 100);
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 50, 40, host, 7));
    log.clear();

    // MAKEWPARAM(102, 0x300) is 0x03000066; only the low word, 0x66 or 102, is matched.
    struct Case {
        WPARAM wParam;
        const char* expected;
    } cases[] = {
        {100, "base command"},
        {MAKEWPARAM(102, 0), "derived command"},
        {MAKEWPARAM(102, 0x300), "derived command"},  // a notification code in the high word
        {101, "derived overridden"},                   // the derived table is searched first
    };
    for (const Case& c : cases) {
        log.clear();
        wnd.SendMessage(WM_COMMAND, c.wParam, 0);
        EXPECT_EQ(log, std::vector<std::string>{c.expected}) << c.wParam;
    }
    log.clear();
    // With no row for 555 in either table, the message falls through to default processing and
    // yields 0.
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, 555, 0), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageTableTest, DefaultReachesTheOwnProcedureOfASubclassedStatic) {
    ScopedHostWindow host(200, 100);
    // Created without a C++ object, so it already has the static's procedure when wnd takes it
    // over. For a child window the menu argument is its id.
    HWND child = CreateWindowExA(0, "STATIC", "Tree", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, host, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    {
        CDerivedWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(child));
        EXPECT_EQ(CWnd::FromHandlePermanent(child), &wnd);
        EXPECT_EQ(CWnd::FromHandle(child), &wnd);

        // The static's own procedure answers the hit test transparently.
        POINT p{20, 20};
        // Hit tests take screen coordinates. The point (20, 20) of the host lies inside the child,
        // which spans 10 to 60 across and 10 to 50 down.
        ClientToScreen(host, &p);
        EXPECT_EQ(SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTTRANSPARENT);
        EXPECT_EQ(log, std::vector<std::string>{"hit -1"});

        // Bypassing the table and the static: an ordinary window's answer.
        EXPECT_EQ(DefWindowProcA(child, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCLIENT);

        // No row: the static's procedure, which keeps the text.
        EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), 4);
        CString text;
        wnd.GetWindowText(text);
        EXPECT_EQ(text, "Tree");
        EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 30, 12), 42);
    }
    // The object is gone; the window keeps working with its own procedure.
    EXPECT_TRUE(IsWindow(child));
    EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
    log.clear();
    // The answer is the same as before but nothing is logged, which shows that the destroyed
    // object's table is out of the path.
    EXPECT_EQ(SendMessageA(child, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_TRUE(log.empty());
    DestroyWindow(child);
}

TEST_F(MessageTableTest, UnhandledMessagesOfAPlainWindowGoToDefWindowProc) {
    ScopedHostWindow host(200, 100);
    CBaseWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestHostClassName(), "Plain", WS_CHILD | WS_VISIBLE, 0, 0, 60, 30, host, 3));
    EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), 5);
    wnd.SetWindowText("Changed");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "Changed");
    POINT p{5, 5};
    ClientToScreen(wnd, &p);
    EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCLIENT);
}

// Repeated lookups, GetDlgItem included, must give the same pointer, and the permanent lookup must
// not find it. Once the window is destroyed, its handle yields null and not a new wrapper, so the
// pointer must not be used again.
TEST_F(MessageTableTest, TemporaryWrappersLiveAsLongAsTheirWindow) {
    ScopedHostWindow host(200, 100);
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, host, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    CWnd* temporary = CWnd::FromHandle(child);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CWnd::FromHandle(child), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
    EXPECT_EQ(temporary->m_hWnd, child);
    EXPECT_EQ(temporary->GetDlgCtrlID(), 5);
    EXPECT_EQ(CWnd::FromHandle(host)->GetDlgItem(5), temporary);
    DestroyWindow(child);
    EXPECT_EQ(CWnd::FromHandle(child), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(MessageTableTest, AnObjectDestroysTheWindowItCreatedAndTheWindowsItHolds) {
    ResourceCounts before = GetResourceCounts();
    HWND created = nullptr, grandChild = nullptr;
    {
        ScopedHostWindow host(200, 100);
        EXPECT_EQ(GetResourceCounts().windows, before.windows + 1);
        CBaseWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 30, host, 3));
        // Copied out because wnd is gone when the handles are checked.
        created = wnd.m_hWnd;
        grandChild = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, wnd, nullptr, nullptr, nullptr);
        // Three more than before: the host, wnd's window and its child. At the closing brace wnd
        // is destroyed before the host, being declared later.
        EXPECT_EQ(GetResourceCounts().windows, before.windows + 3);
    }
    EXPECT_FALSE(IsWindow(created));
    EXPECT_FALSE(IsWindow(grandChild));
    EXPECT_EQ(GetResourceCounts().windows, before.windows);
}

TEST_F(MessageTableTest, DestroyingAParentSendsWmDestroyToItFirstThenToItsChildren) {
    // A lambda used as a window procedure cannot capture, so it reaches the local vector through
    // this static pointer, set afresh on each run.
    static std::vector<HWND>* order;
    std::vector<HWND> seen;
    order = &seen;
    WNDCLASSA cls{0, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      if (m == WM_DESTROY) order->push_back(w);
                      return DefWindowProcA(w, m, wp, lp);
                  },
                  "WICKMEREDESTROYORDER"};
    ASSERT_TRUE(RegisterClassA(&cls));
    HWND parent = CreateWindowExA(0, cls.lpszClassName, "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND a = CreateWindowExA(0, cls.lpszClassName, "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    // A child of a, not of parent, so the expected order goes down through two levels.
    HWND b = CreateWindowExA(0, cls.lpszClassName, "", WS_CHILD, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(seen, (std::vector<HWND>{parent, a, b}));
    EXPECT_FALSE(DestroyWindow(parent));
}

}  // namespace
