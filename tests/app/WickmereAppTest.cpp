// The application object: one static instance that runs the main dialog and
// ends the program whatever the dialog's result.

#include "app/Resource.h"
#include "app/WickmereApp.h"
#include "platform/window/Icon.h"
#include "platform/window/Wnd.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/ScreenshotTesting.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(WickmereApp, TheStaticObjectIsTheApplicationWithItsResources) {
    CWinApp* app = AfxGetApp();
    ASSERT_NE(dynamic_cast<CWickmereApp*>(app), nullptr);
    EXPECT_NE(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)), nullptr);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST(WickmereApp, InitInstanceRunsTheMainDialogAndReturnsFalseWhateverItsResult) {
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    for (DialogKey key : {DialogKey::Enter, DialogKey::Escape}) {
        HWND shown = nullptr;
        HWND mainWindow = nullptr;
        ScopedDialogHook hook([&](DialogDriver& d) {
            shown = d.Hwnd();
            mainWindow = app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
            EXPECT_EQ(d.TemplateId(), IDD_MAIN_DIALOG);
            EXPECT_EQ(d.Caption(), "CBranchPane");
            d.PressKey(key);
        });
        EXPECT_FALSE(app->InitInstance());
        EXPECT_EQ(hook.shownCount(), 1);
        EXPECT_NE(shown, nullptr);
        EXPECT_EQ(mainWindow, shown);
        EXPECT_FALSE(IsWindow(shown));
        // The pointer does not outlive the dialog.
        EXPECT_EQ(app->m_pMainWnd, nullptr);
    }
}

TEST(WickmereApp, HelpCommandGoesToOnHelp) {
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->OnCmdMsg(ID_HELP));
    EXPECT_FALSE(app->OnCmdMsg(IDM_ABOUTBOX));
}

// The program without a display: the picture it saves is the main dialog
// as it shows once every paint has been made (the sample is wrapped for the
// width left beside the scroll bar that its height brings).
TEST(WickmereApp, TheScreenshotShowsTheMainDialogAfterAllItsPaints) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("wickmere-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    const std::string shot = (folder / "shot.png").string(), settled = (folder / "settled.png").string();
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    {
        ScopedScreenshotMode screenshot(shot);
        // The screenshot closes the dialog; a dialog it has not closed after
        // many rounds is cancelled.
        ScopedDialogHook hook([&](DialogDriver&) {
            for (int round = 0; round < 200 && !screenshot.saved(); ++round) PumpEvents(1);
        });
        EXPECT_FALSE(app->InitInstance());
        ASSERT_TRUE(screenshot.saved());
    }
    CRect client;
    {
        ScopedDialogHook hook([&](DialogDriver& d) {
            PumpEvents(50);
            ASSERT_TRUE(SaveWindowPng(d.Hwnd(), settled));
            RECT outer{};
            GetWindowRect(d.Hwnd(), &outer);
            POINT origin{0, 0};
            ClientToScreen(d.Hwnd(), &origin);
            GetClientRect(d.Hwnd(), &client);
            client.OffsetRect(origin.x - outer.left, origin.y - outer.top);
        });
        EXPECT_FALSE(app->InitInstance());
    }
    ASSERT_FALSE(client.IsRectEmpty());
    EXPECT_EQ(PngDifference(shot, settled, client), 0) << "see " << shot << " and " << settled;
    fs::remove_all(folder);
}

}  // namespace
