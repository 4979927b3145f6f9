// The screenshot mode waits for the paints of the program's windows, but
// not for ever.

#include "platform/window/Window.h"
#include "platform/testing/ScreenshotTesting.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Shows a window that invalidates itself in every paint and so never comes to rest, and checks
// that screenshot mode still saves its picture and closes it. The counter proves that the window
// really kept repainting.
int g_paints = 0;

// Every paint asks for another.
LRESULT RestlessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        ++g_paints;
        // Must follow EndPaint: BeginPaint validates the window, and only a fresh invalid area
        // brings the next WM_PAINT.
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(ScreenshotMode, AWindowThatNeverStopsPaintingIsSavedAfterAWhileAndClosed) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("wickmere-restless-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png"))
                                 .string();
    ScopedScreenshotMode screenshot(path);
    HWND window = CreateWindowExA(0, TestHostClassName(), "Restless", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Swapped in before the window is shown, so its first paint is restless already.
    SetWindowProc(window, RestlessProc);
    ShowWindow(window, SW_SHOW);
    // The bound of 1000 rounds ends the test even if no picture is ever saved.
    for (int round = 0; round < 1000 && !screenshot.saved(); ++round) PumpEvents(1);
    EXPECT_TRUE(screenshot.saved());
    EXPECT_GT(g_paints, 2);
    PumpEvents();
    EXPECT_FALSE(IsWindow(window));
    if (IsWindow(window)) DestroyWindow(window);
    std::filesystem::remove(path);
}

}  // namespace
