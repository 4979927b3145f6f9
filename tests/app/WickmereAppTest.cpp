// The application object: one static instance that runs the main dialog and
// ends the program whatever the dialog's result.

#include "app/Resource.h"
#include "app/WickmereApp.h"
#include "platform/window/Icon.h"
#include "platform/window/Wnd.h"
#include "platform/testing/DialogTesting.h"

#include <gtest/gtest.h>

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

}  // namespace
