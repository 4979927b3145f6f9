/*
 * Pins down how an application object registers itself and dispatches commands: the first one
 * built is what AfxGetApp returns until it is destroyed, and OnCmdMsg looks a command up in the
 * message map and returns whether it found a handler.
 */
#include "platform/app/WinApp.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kHelp = 0xE146;
constexpr UINT kOther = 0x1234;

// An application whose table maps the help command to CWinApp::OnHelp, as
// the program's does, and one more command to a handler that counts.
class CTestApp : public CWinApp {
public:
    int otherCalls = 0;
    void OnOther() { ++otherCalls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(kHelp, CWinApp::OnHelp)
    ON_COMMAND(kOther, OnOther)
END_MESSAGE_MAP()

TEST(WinApp, TheFirstApplicationObjectIsTheApplication) {
    // Holds only while no application object is alive in the process, so a global one linked into
    // this test binary would fail it.
    ASSERT_EQ(AfxGetApp(), nullptr);
    {
        CTestApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        {
            CWinApp second;
            EXPECT_EQ(AfxGetApp(), &app);
        }
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_NE(app.m_hInstance, nullptr);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(WinApp, CommandsRunThroughTheTableAndItsBase) {
    CTestApp app;
    EXPECT_TRUE(app.OnCmdMsg(kHelp));
    EXPECT_TRUE(app.OnCmdMsg(kOther));
    EXPECT_TRUE(app.OnCmdMsg(kOther));
    EXPECT_EQ(app.otherCalls, 2);
    EXPECT_FALSE(app.OnCmdMsg(kOther + 1));

    CWinApp plain;
    // CWinApp has OnHelp but no table entry for kHelp; a derived class must map it.
    EXPECT_FALSE(plain.OnCmdMsg(kHelp));
}

TEST(WinApp, DefaultsChangeNothing) {
    CWinApp app;
    EXPECT_TRUE(app.Enable3dControls());
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(app.ExitInstance(), 0);
    app.OnHelp();
}

}  // namespace
