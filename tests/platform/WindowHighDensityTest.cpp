// On a high-density screen geometry stays in logical pixels while the
// backing image, and what is drawn into it, has the screen's pixel density.
#include "platform/gdi/DC.h"
#include "platform/window/PaintDC.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Wnd.h"
#include "platform/testing/WindowTesting.h"
#include "ScrollBarPictureSteps.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The toolkit reads the scale factor when it starts, before the tests run.
const bool g_scaled = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

LRESULT PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        CPaintDC dc(CWnd::FromHandle(window));
        RECT client;
        GetClientRect(window, &client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        dc.FillSolidRect(10, 10, 1, 1, RGB(255, 0, 0));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WindowHighDensityTest, GeometryIsLogicalAndTheBackingImageIsDense) {
    ASSERT_TRUE(g_scaled);
    ResourceCounts start = GetResourceCounts();
    {
        WNDCLASSA cls{0, PaintingProc, "WICKMEREDENSE"};
        RegisterClassA(&cls);
        ScopedHostWindow host(300, 200);
        HWND view = CreateWindowExA(0, cls.lpszClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 120, 80, host, nullptr, nullptr, nullptr);
        EXPECT_DOUBLE_EQ(WindowDevicePixelRatio(view), 2.0);
        RECT client;
        GetClientRect(view, &client);
        EXPECT_EQ(client.right, 120 - GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_EQ(client.bottom, 80);
        UpdateWindow(view);
        // One logical pixel covers four image pixels; the neighbours are untouched.
        EXPECT_EQ(WindowPixel(view, 10, 10), RGB(255, 0, 0));
        EXPECT_EQ(WindowPixel(view, 11, 10), RGB(255, 255, 255));
        EXPECT_EQ(WindowPixel(view, 9, 10), RGB(255, 255, 255));
        DestroyWindow(view);
    }
    PumpEvents();
    EXPECT_EQ(GetResourceCounts(), start);
}

TEST(WindowHighDensityTest, TheScreenShowsTheStyleDrawingOfTheBarAfterEachChange) {
    ASSERT_TRUE(g_scaled);
    ResourceCounts start = GetResourceCounts();
    {
        ScopedHostWindow host(300, 200);
        HWND view = CreateWindowExA(0, TestHostClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, host, nullptr, nullptr, nullptr);
        ASSERT_DOUBLE_EQ(WindowDevicePixelRatio(view), 2.0);
        scrollbarsteps::ExpectTheStyleDrawingAfterEachStep(view);
        DestroyWindow(view);
    }
    PumpEvents();
    EXPECT_EQ(GetResourceCounts(), start);
}

}  // namespace
