// The dialog controls as plain windows: the classes exist from the start,
// a button's click reaches its parent as a command, and an edit's text
// crosses the toolkit boundary as Windows-1252.
#include "platform/dialog/Button.h"
#include "platform/dialog/Edit.h"
#include "platform/base/ResourceCounts.h"
#include "platform/testing/WindowTesting.h"
#include "platform/window/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// HostProc appends to this at file scope because a window procedure is handed no test object to
// store into. A test clears it before the input it wants to count.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;

// Records each command and still passes it on, so the host behaves as a plain window would.
LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) g_commands.emplace_back(wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string TextOf(HWND window) {
    CString text;
    CWnd::FromHandle(window)->GetWindowText(text);
    // Built from pointer and length: the pointer alone would stop at the first NUL, and the
    // counted-text test needs the bytes behind it.
    return std::string(text.GetString(), std::size_t(text.GetLength()));
}

}  // namespace

// Runs first in this program, before anything has made a dialog.
TEST(DialogControlsTest, ControlClassesExistWithoutADialog) {
    // Taken before the host exists. The inner scope destroys the host and its child controls with
    // it, so the count at the end should be back at this value.
    ResourceCounts before = GetResourceCounts();
    {
        ScopedHostWindow host(200, 100);
        // Window class names match without regard to case: "button" finds the class too, and
        // GetClassNameA then reports the registered spelling, "BUTTON".
        for (const char* name : {"BUTTON", "EDIT", "LISTBOX", "#32770", "button"}) {
            HWND control = CreateWindowExA(0, name, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, host, nullptr, nullptr, nullptr);
            EXPECT_NE(control, nullptr) << name;
            char cls[32] = "";
            GetClassNameA(control, cls, 32);
            EXPECT_EQ(std::string(cls), name == std::string("button") ? "BUTTON" : name);
        }
    }
    PumpEvents();
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(DialogControlsTest, ButtonClickSendsTheCommandToItsParent) {
    ScopedHostWindow host(200, 100, HostProc);
    CButton button;
    ASSERT_TRUE(button.Create("&Press", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 90, 34), CWnd::FromHandle(host), 77));
    EXPECT_EQ(button.GetButtonStyle(), BS_DEFPUSHBUTTON);
    // Changes the style of the live button, so the read-back below must follow the window and not
    // the style given to Create.
    button.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(button.GetButtonStyle(), BS_PUSHBUTTON);
    EXPECT_EQ(TextOf(button), "&Press");
    // Drops whatever arrived before the click, so that the count of one stands for the click
    // alone.
    g_commands.clear();
    MouseClick(button, 20, 10);
    ASSERT_EQ(g_commands.size(), 1u);
    // The id is the low word and the notification the high word. BN_CLICKED is 0, so the value is
    // simply 77, and the button's handle in lParam marks the sender as a control.
    EXPECT_EQ(g_commands[0].first, MAKEWPARAM(77, BN_CLICKED));
    EXPECT_EQ(reinterpret_cast<HWND>(g_commands[0].second), button.GetSafeHwnd());
}

TEST(DialogControlsTest, TheFocusedButtonLooksOtherThanTheDefaultButtonOnceFocusCuesShow) {
    ScopedHostWindow host(200, 100);
    CButton ok, cancel;
    ASSERT_TRUE(ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(10, 10, 90, 34), CWnd::FromHandle(host), 1));
    ASSERT_TRUE(cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(100, 10, 180, 34), CWnd::FromHandle(host), 2));
    // A few rows near the top of OK, where a focus rectangle inside it runs.
    auto look = [&] {
        // Pending paints must run first, or the pixels would still show the state before the focus
        // change.
        PumpEvents();
        std::vector<COLORREF> pixels;
        for (int y = 2; y < 8; ++y)
            for (int x = 0; x < 80; ++x) pixels.push_back(ShownPixel(ok, x, y));
        return pixels;
    };
    SetFocus(cancel);
    const std::vector<COLORREF> asDefault = look();
    SetFocus(ok);
    const std::vector<COLORREF> focusedCuesHidden = look();
    // Clearing the hide flag makes the cues visible. The host's default procedure spreads the
    // change to its children while OK keeps the focus, so only the cue differs from the picture
    // before.
    SendMessageA(host, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    const std::vector<COLORREF> focused = look();
    EXPECT_EQ(focusedCuesHidden, asDefault);
    EXPECT_NE(focused, asDefault);
}

TEST(DialogControlsTest, EditTextRoundTrips) {
    ScopedHostWindow host(200, 100);
    CEdit single, multi;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), CWnd::FromHandle(host), 1));
    ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 30, 100, 90), CWnd::FromHandle(host), 2));
    struct Case { std::string set; std::string single; std::string multi; } cases[] = {
        {"plain", "plain", "plain"},
        {"\x80 \xA0 \xE9 \xFF", "\x80 \xA0 \xE9 \xFF", "\x80 \xA0 \xE9 \xFF"},  // euro, no-break space, letters
        {"two\r\nlines", "two\r\nlines", "two\r\nlines"},
        {"", "", ""},
    };
    // The same two edits take each text in turn, so the final empty one also proves that setting
    // replaces the earlier text.
    for (const Case& c : cases) {
        single.SetWindowText(c.set.c_str());
        multi.SetWindowText(c.set.c_str());
        EXPECT_EQ(TextOf(multi), c.multi);
        // Length counts Windows-1252 bytes: the second case has four characters and three spaces,
        // so 7, where UTF-8 would need 12.
        EXPECT_EQ(multi.GetWindowTextLength(), int(c.multi.size()));
        if (c.set.find('\n') == std::string::npos) {
            EXPECT_EQ(TextOf(single), c.single);
        }
    }
    // A buffer too small gets what fits, ended by NUL.
    multi.SetWindowText("abcdef");
    // Filled beforehand so that leftovers would show. Four bytes hold three characters and the
    // NUL, and the returned count leaves the NUL out.
    char small[4] = "zzz";
    EXPECT_EQ(GetWindowTextA(multi, small, 4), 3);
    EXPECT_STREQ(small, "abc");
}

// A CString goes into an edit whole, NULs included; a C string ends at its
// first NUL as C strings do.
TEST(DialogControlsTest, EditTakesACountedTextWhole) {
    ScopedHostWindow host(200, 100);
    CEdit single, multi;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), CWnd::FromHandle(host), 1));
    ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 30, 100, 90), CWnd::FromHandle(host), 2));
    // The explicit 7 covers three letters, the NUL and three more letters; without it the string
    // would end after "abc".
    const std::string counted("abc\0def", 7);
    for (CEdit* edit : {&single, &multi}) {
        edit->SetWindowText(CString(counted));
        EXPECT_EQ(TextOf(*edit), counted);
        EXPECT_EQ(edit->GetWindowTextLength(), 7);
        // Set over the longer counted text, so reading "abc" also shows that nothing of the old
        // tail remains.
        edit->SetWindowText(counted.c_str());
        EXPECT_EQ(TextOf(*edit), "abc");
    }
}
