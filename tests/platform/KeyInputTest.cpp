// Keys as a user gives them: the key and character messages the focus
// window hears, with their virtual-key codes and lParam bits; the focus
// messages; the keyboard's context menu; focus cues shown once a key is
// pressed; and the dialog manager's Tab, arrows, Enter and Escape.
#include "platform/dialog/Dialog.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/window/Wnd.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/KeyTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what two sibling child windows hear and compares it with lists written by hand.
// RecordingProc appends the messages of interest to g_heard, passes them on to DefWindowProcA, and
// answers WM_GETDLGCODE from g_dialogCode. The KeyInput fixture creates the windows, focuses the
// first and only then empties the record. The dialog test puts the same procedure on the static
// controls of a template and presses keys from a hook while DoModal runs. Both globals outlive a
// test, so they are set anew before they are relied on.
struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Lets whole vectors of Heard go into EXPECT_EQ; the lParam bits must match as well as the
    // key.
    bool operator==(const Heard&) const = default;
};

// Shared by every window that uses RecordingProc. An entry does not say which window heard it, so
// tests tell windows apart by order or by GetFocus.
std::vector<Heard> g_heard;
LRESULT g_dialogCode = 0;

// The modifier filter skips focus, context-menu and UI-state messages because their wParam is a
// handle or flags, not a key code, and could equal VK_SHIFT by chance.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CONTEXTMENU:
    case WM_UPDATEUISTATE:
        // The modifier keys' own presses come and go around the key.
        if (message != WM_SETFOCUS && message != WM_KILLFOCUS && message != WM_UPDATEUISTATE && message != WM_CONTEXTMENU &&
            (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_MENU))
            break;
        // A focus message carries the other window's handle, which changes from run to run, so 0
        // is stored instead.
        g_heard.push_back({message, message == WM_SETFOCUS || message == WM_KILLFOCUS ? 0 : wParam, lParam});
        break;
    case WM_GETDLGCODE:
        return g_dialogCode;
    default:
        break;
    }
    // Recorded messages still need default processing: in Win32 that is where Shift+F10 and the
    // release of the Menu key turn into WM_CONTEXTMENU.
    return DefWindowProcA(window, message, wParam, lParam);
}

// A class name can be registered only once, hence the static flag. If registration fails the flag
// stays false and the next call tries again.
const char* RecordingClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA cls{0, RecordingProc, "WICKMEREKEYRECORDER"};
        registered = RegisterClassA(&cls) != 0;
    }
    return "WICKMEREKEYRECORDER";
}

constexpr LPARAM kDown = 1;                                     // one press
// Bit 30 says the key was down before, bit 31 that it is being released. Going through DWORD makes
// this 0xC0000001 with no sign extension into a 64-bit LPARAM.
constexpr LPARAM kUp = LPARAM(DWORD(1u | 1u << 30 | 1u << 31));  // its release
constexpr LPARAM kExtended = 1 << 24;
// Set while Alt is held. F10 alone is a system key without this bit, as the table below expects.
constexpr LPARAM kAlt = 1 << 29;

class KeyInput : public ::testing::Test {
protected:
    void SetUp() override {
        child = CreateWindowExA(0, RecordingClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, host, nullptr, nullptr, nullptr);
        other = CreateWindowExA(0, RecordingClass(), "", WS_CHILD | WS_VISIBLE, 50, 0, 50, 50, host, nullptr, nullptr, nullptr);
        SetFocus(child);
        // Must follow SetFocus, whose own WM_SETFOCUS would otherwise head each test's record.
        g_heard.clear();
        g_dialogCode = 0;
    }
    void TearDown() override {
        DestroyWindow(child);
        DestroyWindow(other);
    }
    // Drops the focus-cue updates, which the first real key press sends ahead of its own messages;
    // focus messages stay in.
    std::vector<Heard> KeyMessages() const {
        std::vector<Heard> keys;
        for (const Heard& h : g_heard)
            if (h.message != WM_UPDATEUISTATE) keys.push_back(h);
        return keys;
    }

    // Built before SetUp and destroyed after TearDown, so the parent outlives both children.
    ScopedHostWindow host{100, 50};
    HWND child = nullptr;
    HWND other = nullptr;
};

// WM_CHAR repeats the lParam of the press, and keys that type nothing have no entry between press
// and release.
TEST_F(KeyInput, KeysBecomeKeyAndCharacterMessagesForTheFocusWindow) {
    struct Case {
        const char* what;
        UINT key;
        UINT modifiers;
        std::vector<Heard> heard;
    } cases[] = {
        {"a letter", 'A', 0, {{WM_KEYDOWN, 'A', kDown}, {WM_CHAR, 'a', kDown}, {WM_KEYUP, 'A', kUp}}},
        {"a capital", 'B', TEST_SHIFT, {{WM_KEYDOWN, 'B', kDown}, {WM_CHAR, 'B', kDown}, {WM_KEYUP, 'B', kUp}}},
        {"a digit", '7', 0, {{WM_KEYDOWN, '7', kDown}, {WM_CHAR, '7', kDown}, {WM_KEYUP, '7', kUp}}},
        {"an arrow is extended", VK_DOWN, 0, {{WM_KEYDOWN, VK_DOWN, kDown | kExtended}, {WM_KEYUP, VK_DOWN, kUp | kExtended}}},
        {"Home", VK_HOME, 0, {{WM_KEYDOWN, VK_HOME, kDown | kExtended}, {WM_KEYUP, VK_HOME, kUp | kExtended}}},
        {"Delete types nothing", VK_DELETE, 0, {{WM_KEYDOWN, VK_DELETE, kDown | kExtended}, {WM_KEYUP, VK_DELETE, kUp | kExtended}}},
        {"F2", VK_F2, 0, {{WM_KEYDOWN, VK_F2, kDown}, {WM_KEYUP, VK_F2, kUp}}},
        {"the space", VK_SPACE, 0, {{WM_KEYDOWN, VK_SPACE, kDown}, {WM_CHAR, ' ', kDown}, {WM_KEYUP, VK_SPACE, kUp}}},
        {"Enter", VK_RETURN, 0, {{WM_KEYDOWN, VK_RETURN, kDown}, {WM_CHAR, '\r', kDown}, {WM_KEYUP, VK_RETURN, kUp}}},
        {"keypad asterisk", VK_MULTIPLY, TEST_KEYPAD,
         {{WM_KEYDOWN, VK_MULTIPLY, kDown}, {WM_CHAR, '*', kDown}, {WM_KEYUP, VK_MULTIPLY, kUp}}},
        {"Alt and a letter", 'X', TEST_ALT,
         {{WM_SYSKEYDOWN, 'X', kDown | kAlt}, {WM_SYSCHAR, 'x', kDown | kAlt}, {WM_SYSKEYUP, 'X', kUp | kAlt}}},
        {"F10 is a system key", VK_F10, 0, {{WM_SYSKEYDOWN, VK_F10, kDown}, {WM_SYSKEYUP, VK_F10, kUp}}},
        {"Shift+F10 asks for the context menu",
         VK_F10,
         TEST_SHIFT,
         {{WM_SYSKEYDOWN, VK_F10, kDown}, {WM_CONTEXTMENU, 0, CONTEXTMENU_FROM_KEYBOARD}, {WM_SYSKEYUP, VK_F10, kUp}}},
        {"the Menu key asks on release",
         VK_APPS,
         0,
         {{WM_KEYDOWN, VK_APPS, kDown | kExtended}, {WM_KEYUP, VK_APPS, kUp | kExtended}, {WM_CONTEXTMENU, 0, CONTEXTMENU_FROM_KEYBOARD}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_heard.clear();
        KeyClick(host, c.key, c.modifiers);
        std::vector<Heard> expected = c.heard;
        // The table holds 0 where WM_CONTEXTMENU carries a window handle; the focused child's is
        // filled in here.
        for (Heard& h : expected)
            if (h.message == WM_CONTEXTMENU) h.wParam = reinterpret_cast<WPARAM>(child);
        EXPECT_EQ(KeyMessages(), expected);
    }
}

// Five characters of 2, 3, 1, 2 and 3 bytes must give eleven WM_CHAR messages, in byte order.
TEST_F(KeyInput, TypedCharactersArriveAsTheBytesOfTheirUtf8Form) {
    TypeKeys(host, "\xC3\xA9\xE2\x82\xAC" "z\xCE\xA9\xE4\xB8\xAD");
    std::vector<WPARAM> chars;
    for (const Heard& h : KeyMessages())
        if (h.message == WM_CHAR) chars.push_back(h.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xC3, 0xA9, 0xE2, 0x82, 0xAC, 'z', 0xCE, 0xA9, 0xE4, 0xB8, 0xAD}));
}

TEST_F(KeyInput, FocusMovesWithMessagesAndKeysFollowIt) {
    SetFocus(other);
    EXPECT_EQ(KeyMessages(), (std::vector<Heard>{{WM_KILLFOCUS, 0, 0}, {WM_SETFOCUS, 0, 0}}));
    EXPECT_EQ(GetFocus(), other);
    g_heard.clear();
    // The key is given to the child's widget; it reaches the focus window.
    KeyClick(child, VK_LEFT);
    EXPECT_EQ(GetFocus(), other);
    // An arrow types no character, so the two are the press and the release.
    EXPECT_EQ(KeyMessages().size(), 2u);
}

TEST_F(KeyInput, FocusCuesAreHiddenUntilAKeyIsPressed) {
    EXPECT_TRUE(SendMessageA(child, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    EXPECT_TRUE(SendMessageA(host, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    KeyClick(host, VK_SHIFT);  // a modifier alone does not count
    EXPECT_TRUE(SendMessageA(child, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    KeyClick(host, VK_DOWN);
    EXPECT_FALSE(SendMessageA(child, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    EXPECT_FALSE(SendMessageA(host, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    // The record runs since SetUp and so covers the Shift press too. RecordingProc drops Shift's
    // own messages, which is why an update can be the first entry.
    int updates = 0;
    for (const Heard& h : g_heard)
        updates += h.message == WM_UPDATEUISTATE && h.wParam == MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
    EXPECT_EQ(updates, 2);  // each child once, before the key itself
    EXPECT_EQ(g_heard.front().message, WM_UPDATEUISTATE);
    // Further keys change nothing.
    g_heard.clear();
    KeyClick(host, VK_UP);
    // The sizes agree only if no WM_UPDATEUISTATE was recorded, since that is all KeyMessages
    // leaves out.
    EXPECT_EQ(KeyMessages().size(), g_heard.size());
}

// A dialog of painted controls: A (tab stop, group), B (no tab stop), C (tab
// stop, group), and OK, the default button.
constexpr UINT IDD_KEYS = 9301;
constexpr int IDC_A = 101, IDC_B = 102, IDC_C = 103;

class CKeysDlg : public CDialog {
public:
    CKeysDlg() : CDialog(IDD_KEYS) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The statics now report keys and answer WM_GETDLGCODE with the current case's claims. OK
        // keeps its own procedure, so it still works as the default button.
        for (int id : {IDC_A, IDC_B, IDC_C}) SetWindowProc(::GetDlgItem(m_hWnd, id), RecordingProc);
        return TRUE;
    }
};

void RegisterKeysTemplate() {
    // WS_GROUP starts a new group at A, C and OK, so A and B form one group and the other two
    // stand alone. The arrow cases depend on this.
    static const DLGITEMTEMPLATEDATA items[] = {
        {IDC_A, "STATIC", "A", 4, 4, 30, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0},
        {IDC_B, "STATIC", "B", 4, 16, 30, 10, WS_CHILD | WS_VISIBLE, 0},
        {IDC_C, "STATIC", "C", 4, 28, 30, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0},
        {IDOK, "BUTTON", "OK", 40, 4, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    };
    static const DLGTEMPLATEDATA keys = {"Keys", 0, 0, 90, 44, 0x80C800C0, 0, "MS Sans Serif", 8, 0, FALSE, 1, items, 4};
    AfxRegisterDialogTemplate(IDD_KEYS, &keys);
}

// Rows that leave the dialog open also expect IDCANCEL, so it is focusAfter, 0 against a control
// id, that tells Escape's row from them.
TEST(DialogKeys, TabArrowsEnterAndEscapeUnlessTheFocusControlClaimsThem) {
    RegisterKeysTemplate();
    struct Case {
        const char* what;
        int from;
        UINT key;
        UINT modifiers;
        LRESULT claims;
        int focusAfter;  // 0: the dialog has ended
        INT_PTR result;
        bool heardKey;
    } cases[] = {
        {"Tab skips a control without a tab stop", IDC_A, VK_TAB, 0, 0, IDC_C, IDCANCEL, false},
        {"Tab wraps around", IDOK, VK_TAB, 0, 0, IDC_A, IDCANCEL, false},
        {"Shift+Tab goes back", IDC_C, VK_TAB, TEST_SHIFT, 0, IDC_A, IDCANCEL, false},
        {"a control that wants Tab hears it", IDC_A, VK_TAB, 0, DLGC_WANTTAB, IDC_A, IDCANCEL, true},
        {"Down moves within the group", IDC_A, VK_DOWN, 0, 0, IDC_B, IDCANCEL, false},
        {"Up wraps within the group", IDC_A, VK_UP, 0, 0, IDC_B, IDCANCEL, false},
        {"Right in a group of one stays", IDC_C, VK_RIGHT, 0, 0, IDC_C, IDCANCEL, false},
        {"a control that wants arrows hears them", IDC_A, VK_DOWN, 0, DLGC_WANTARROWS, IDC_A, IDCANCEL, true},
        {"Enter presses the default button", IDC_A, VK_RETURN, 0, DLGC_WANTARROWS | DLGC_WANTCHARS, 0, IDOK, false},
        {"Escape cancels", IDC_C, VK_ESCAPE, 0, DLGC_WANTCHARS, 0, IDCANCEL, false},
        {"a control that wants all keys hears Enter", IDC_A, VK_RETURN, 0, DLGC_WANTALLKEYS, IDC_A, IDCANCEL, true},
        {"other keys go to the control", IDC_B, VK_F2, 0, 0, IDC_B, IDCANCEL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_dialogCode = c.claims;
        // No row expects -1, so a hook that never ran fails the comparison.
        int focusAfter = -1;
        bool heard = false;
        CKeysDlg dlg;
        // Installed before DoModal, which does not return until the dialog has ended; the key has
        // to be pressed from inside it.
        ScopedDialogHook hook([&](DialogDriver& d) {
            SetFocus(d.Control(c.from));
            g_heard.clear();
            KeyClick(d.Hwnd(), c.key, c.modifiers);
            for (const Heard& h : g_heard)
                heard = heard || h.message == WM_KEYDOWN;
            focusAfter = d.IsOpen() ? GetDlgCtrlID(GetFocus()) : 0;
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(focusAfter, c.focusAfter);
        EXPECT_EQ(heard, c.heardKey);
    }
    g_dialogCode = 0;
}

}  // namespace
