// Modal dialogs built from templates: geometry at the font's base units,
// placement, the modal loop and its results, the keyboard interface, data
// exchange and the controls' text.
#include "platform/dialog/Button.h"
#include "platform/dialog/Dialog.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/dialog/Edit.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Keyboard.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/FrameTesting.h"
#include "platform/testing/KeyTesting.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT IDD_TEST_TEXT = 9101;     // like the node-text dialog
constexpr UINT IDD_TEST_NODEFAULT = 9102;
constexpr UINT IDD_TEST_PLACED = 9103;
// RegisterTemplates leaves this id out on purpose of the missing-template test, so it must stay
// unregistered.
constexpr UINT IDD_TEST_MISSING = 9199;
constexpr int IDC_TEXT = 1001;
constexpr int IDC_EXTRA = 1234;
constexpr int IDC_LABEL = 1002;

// Runs before every test. The tables are static, so the pointers handed over stay valid for the
// rest of the program and repeated calls pass the same ones.
void RegisterTemplates() {
    // Positions and sizes are in dialog units, not pixels. The order matters: OK comes first and
    // is therefore the first tab stop, which the focus test relies on.
    static const DLGITEMTEMPLATEDATA textItems[] = {
        {IDOK, "BUTTON", "OK", 73, 70, 50, 14, 0x50010001, 0},
        {IDCANCEL, "BUTTON", "Cancel", 130, 70, 50, 14, 0x50010000, 0},
        {IDC_TEXT, "EDIT", "", 7, 7, 173, 58, 0x50810004, 0},
    };
    static const DLGTEMPLATEDATA text = {"Enter Node Text", 0, 0, 187, 91, 0x80C800C0, 0,
                                         "MS Sans Serif", 8, 0, FALSE, 1, textItems, 3};
    AfxRegisterDialogTemplate(IDD_TEST_TEXT, &text);

    // Has neither a default button nor controls with the ids IDOK and IDCANCEL, so Enter and
    // Escape must work without a button to press. Its edit shares IDC_TEXT with the first template
    // but is a single line.
    static const DLGITEMTEMPLATEDATA plainItems[] = {
        {IDC_LABEL, "STATIC", "Label", 4, 4, 60, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0},
        {IDC_EXTRA, "BUTTON", "Extra", 4, 20, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        {IDC_TEXT, "EDIT", "single", 4, 40, 80, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0},
    };
    static const DLGTEMPLATEDATA plain = {"No default", 0, 0, 100, 60, 0x80C800C0, 0,
                                          "MS Sans Serif", 8, 0, FALSE, 1, plainItems, 3};
    AfxRegisterDialogTemplate(IDD_TEST_NODEFAULT, &plain);

    // The origin is not 0, 0, which is what keeps this dialog from being centred. It has no items,
    // hence the null list with a count of zero.
    static const DLGTEMPLATEDATA placed = {"Placed", 20, 10, 40, 30, 0x80C800C0, 0,
                                           "MS Sans Serif", 8, 0, FALSE, 1, nullptr, 0};
    AfxRegisterDialogTemplate(IDD_TEST_PLACED, &placed);
}

// A node-text-like dialog: the edit is attached by data exchange, filled at
// initialisation and read on OK.
class CTextDlg : public CDialog {
public:
    // Another template may be given as long as it has an edit with the id IDC_TEXT, which the data
    // exchange attaches to.
    explicit CTextDlg(CWnd* parent = nullptr, UINT id = IDD_TEST_TEXT) : CDialog(id, parent) {}
    // Carries the text both ways: put into the edit at initialisation, and overwritten from it
    // only when the dialog ends through OnOK.
    CString m_strText;
    CEdit m_editText;
    // When false, OnInitDialog returns TRUE early and m_strText is not put into the edit either.
    bool m_focusEdit = true;
    int m_exchanges = 0;
    // This and the next flag start at the values the test rejects, so an OnInitDialog that never
    // ran would fail it.
    bool m_visibleAtInit = true;
    bool m_controlsAtInit = false;

protected:
    // Reached from CDialog::OnInitDialog and again from any UpdateData call, so it must tolerate
    // an edit that is already attached.
    void DoDataExchange(CDataExchange* dx) override {
        ++m_exchanges;
        DDX_Control(dx, IDC_TEXT, m_editText);
    }
    // The two observations come before the base call, to catch the state on entry. The base call
    // then runs the data exchange, and only after it does m_editText have a window to fill or
    // focus.
    BOOL OnInitDialog() override {
        m_visibleAtInit = IsWindowVisible();
        m_controlsAtInit = GetDlgItem(IDOK) && GetDlgItem(IDCANCEL) && GetDlgItem(IDC_TEXT);
        CDialog::OnInitDialog();
        if (!m_focusEdit) return TRUE;
        m_editText.SetWindowText(m_strText);
        m_editText.SetFocus();
        // FALSE says the focus has been set here; TRUE would let the platform move it to the first
        // tab stop.
        return FALSE;
    }
    // The text is read before the base call ends the dialog, while the edit still has its window.
    // Cancelling does not pass here, so m_strText then keeps its old value.
    void OnOK() override {
        m_editText.GetWindowText(m_strText);
        CDialog::OnOK();
    }
};

// A member that counts the WM_SETTEXT it receives and passes them on.
class CRecordingEdit : public CEdit {
public:
    int setTexts = 0;
    LRESULT OnSetText(WPARAM, LPARAM) {
        ++setTexts;
        // Hands the message being handled, with its original parameters, to the edit's former
        // procedure. Without this the text would be counted but never set.
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingEdit, CEdit)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    // Templates are registered before the count is taken, so anything registration itself uses is
    // not charged to the test.
    void SetUp() override {
        RegisterTemplates();
        m_before = GetResourceCounts();
    }
    // The test body has returned, so its dialogs, hosts and hooks are already destroyed. Pumping
    // lets leftover messages finish before the counts are compared.
    void TearDown() override {
        PumpEvents();
        EXPECT_EQ(GetResourceCounts(), m_before);
    }
    ResourceCounts m_before;
};

// In screen coordinates and with the frame included, unlike the client rectangles the driver's
// ControlRect results are compared with.
CRect WindowRectOf(HWND window) {
    CRect r;
    GetWindowRect(window, &r);
    return r;
}

}  // namespace

TEST_F(DialogTest, ControlsAreBuiltAtTheFontsBaseUnits) {
    // Fixes the base units, so the pixel numbers below do not depend on the fonts installed.
    ScopedFixedTextMetrics metrics(6, 13);
    CTextDlg dlg;
    CRect client, ok, cancel, edit;
    CString okText, cancelText;
    DWORD editStyle = 0;
    // The hook runs inside DoModal, while the windows exist. Values are copied out here because
    // the handles are gone once DoModal returns.
    ScopedDialogHook hook([&](DialogDriver& d) {
        GetClientRect(d.Hwnd(), &client);
        ok = d.ControlRect(IDOK);
        cancel = d.ControlRect(IDCANCEL);
        edit = d.ControlRect(IDC_TEXT);
        okText = d.ControlText(IDOK);
        cancelText = d.ControlText(IDCANCEL);
        editStyle = DWORD(GetWindowLongA(d.Control(IDC_TEXT), GWL_STYLE));
        EXPECT_EQ(d.Caption(), CString("Enter Node Text"));
        EXPECT_EQ(d.TemplateId(), IDD_TEST_TEXT);
    });
    // The hook does not close the dialog; one left open is cancelled, so this call still returns.
    dlg.DoModal();
    EXPECT_EQ(hook.shownCount(), 1);
    // 187 x 91 units at 6 x 13: the template size is the client size.
    EXPECT_EQ(client, CRect(0, 0, 281, 148));
    // Horizontal units are multiplied by 6/4 and vertical ones by 13/8, then rounded: left 73
    // gives 109.5, so 110; top 70 gives 113.75, so 114; width 50 gives 75 and height 14 gives
    // 22.75, so 23.
    EXPECT_EQ(ok, CRect(110, 114, 185, 137));
    EXPECT_EQ(cancel, CRect(195, 114, 270, 137));
    // Position and size are rounded separately. Left 7 gives 10.5, so 11, and width 173 gives
    // 259.5, so 260, which puts the right edge at 271. Rounding the edge at 180 units instead
    // would give 270.
    EXPECT_EQ(edit, CRect(11, 11, 271, 105));
    EXPECT_EQ(okText, CString("OK"));
    EXPECT_EQ(cancelText, CString("Cancel"));
    // The style must come through from the template unchanged.
    EXPECT_EQ(editStyle, 0x50810004u);
}

TEST_F(DialogTest, ControlsUseTheTemplateFont) {
    LOGFONTA button{}, label{};
    CDialog dlg(IDD_TEST_NODEFAULT);
    ScopedDialogHook hook([&](DialogDriver& d) {
        EXPECT_TRUE(d.ControlFont(IDC_EXTRA, &button));
        EXPECT_TRUE(d.ControlFont(IDC_LABEL, &label));
    });
    dlg.DoModal();
    // "MS Sans Serif" is shown in Liberation Sans, at 8 points.
    EXPECT_STREQ(button.lfFaceName, "Liberation Sans");
    EXPECT_STREQ(label.lfFaceName, "Liberation Sans");
    EXPECT_EQ(button.lfHeight, label.lfHeight);
    // A negative height means character height without internal leading. Eight points at 96 dots
    // per inch are 8 * 96 / 72 = 10.67 pixels, so about -11; the range leaves a pixel either way
    // for rounding.
    EXPECT_LE(button.lfHeight, -10);
    EXPECT_GE(button.lfHeight, -12);
}

TEST_F(DialogTest, TemplateAtOriginIsCentredOverItsOwnerOrTheScreen) {
    CRect alone;
    {
        CDialog dlg(IDD_TEST_TEXT);
        ScopedDialogHook hook([&](DialogDriver& d) { alone = WindowRectOf(d.Hwnd()); });
        dlg.DoModal();
    }
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Centres are compared with a tolerance of one pixel, because halving an odd width or height
    // drops half a pixel.
    EXPECT_NEAR(alone.left + alone.Width() / 2, screenWidth / 2, 1);
    EXPECT_NEAR(alone.top + alone.Height() / 2, screenHeight / 2, 1);

    ScopedHostWindow host(500, 400);
    // Moves the owner to a known spot whose centre, near 290, 230, differs from that of an
    // ordinary screen, so centring over the wrong one would show.
    MoveWindow(host, 40, 30, 500, 400, TRUE);
    // Read back rather than assumed, so the comparison holds wherever the window really ended up.
    CRect owner = WindowRectOf(host), over;
    CDialog dlg(IDD_TEST_TEXT, CWnd::FromHandle(host));
    ScopedDialogHook hook([&](DialogDriver& d) { over = WindowRectOf(d.Hwnd()); });
    dlg.DoModal();
    EXPECT_NEAR(over.left + over.Width() / 2, owner.left + owner.Width() / 2, 1);
    EXPECT_NEAR(over.top + over.Height() / 2, owner.top + owner.Height() / 2, 1);
}

TEST_F(DialogTest, TemplateElsewhereIsPlacedFromTheOwnersClientOrigin) {
    ScopedFixedTextMetrics metrics(6, 13);
    ScopedHostWindow host(500, 400);
    MoveWindow(host, 40, 30, 500, 400, TRUE);
    POINT origin{0, 0};
    // Gives the client corner in screen coordinates. It lies inside any frame and caption, so
    // measuring from the window's own corner could be off by their size.
    ClientToScreen(host, &origin);
    CRect placed;
    CDialog dlg(IDD_TEST_PLACED, CWnd::FromHandle(host));
    ScopedDialogHook hook([&](DialogDriver& d) { placed = WindowRectOf(d.Hwnd()); });
    dlg.DoModal();
    // 20, 10 units at 6 x 13.
    EXPECT_EQ(placed.left, origin.x + 30);
    EXPECT_EQ(placed.top, origin.y + 16);
}

TEST_F(DialogTest, ResultsOfTheWaysToEndADialog) {
    struct Case {
        const char* what;
        std::function<void(DialogDriver&)> act;
        INT_PTR result;
    } cases[] = {
        {"Enter in the edit presses the default button", [](DialogDriver& d) { d.PressKey(DialogKey::Enter); }, IDOK},
        {"Escape cancels", [](DialogDriver& d) { d.PressKey(DialogKey::Escape); }, IDCANCEL},
        {"the close box cancels", [](DialogDriver& d) { d.Close(); }, IDCANCEL},
        {"Alt+F4 in the edit cancels",
         [](DialogDriver& d) {
             // The keystroke goes through the test key helper and not the driver, so the queue has
             // to be pumped by hand before asking whether the dialog closed.
             SendTestKey(d.Hwnd(), TestKey::AltF4);
             d.Pump();
             EXPECT_FALSE(d.IsOpen());
         },
         IDCANCEL},
        {"clicking OK", [](DialogDriver& d) { d.Click(IDOK); }, IDOK},
        {"clicking Cancel", [](DialogDriver& d) { d.Click(IDCANCEL); }, IDCANCEL},
        {"Enter on the focused Cancel button presses it",
         [](DialogDriver& d) {
             // Moves the focus off the edit, so Enter must press the focused button. If the
             // default button won instead, the result would be IDOK.
             SetFocus(d.Control(IDCANCEL));
             d.PressKey(DialogKey::Enter);
         },
         IDCANCEL},
        {"a dialog left open by the hook is cancelled", [](DialogDriver&) {}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextDlg dlg;
        // A new dialog and hook for each case, so no focus or text carries over from the way the
        // last one ended.
        ScopedDialogHook hook([&](DialogDriver& d) {
            EXPECT_TRUE(d.IsOpen());
            c.act(d);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        // Once DoModal returns, the object must have let go of its window, whichever way it ended.
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    }
}

TEST_F(DialogTest, EnterWithoutADefaultButtonSendsIdOk) {
    // From the single-line edit and the static, which leave Enter to the
    // dialog, and from the dialog itself.
    for (int focus : {IDC_TEXT, IDC_LABEL, 0}) {
        SCOPED_TRACE(focus);
        CDialog dlg(IDD_TEST_NODEFAULT);
        ScopedDialogHook hook([&](DialogDriver& d) {
            // Zero stands for the dialog window itself, since it is no control's id here.
            SetFocus(focus ? d.Control(focus) : d.Hwnd());
            d.PressKey(DialogKey::Enter);
        });
        // The template has no control with this id, so the result can only come from the dialog's
        // own handling of Enter.
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(DialogTest, InitialisationComesBeforeShowingAndSetsTheFocus) {
    {
        // TRUE from OnInitDialog: the platform focuses the first tab stop.
        CTextDlg dlg;
        // Makes OnInitDialog return TRUE and leave the focus alone.
        dlg.m_focusEdit = false;
        HWND focus = nullptr, ok = nullptr;
        ScopedDialogHook hook([&](DialogDriver& d) {
            focus = d.Focus();
            ok = d.Control(IDOK);
        });
        dlg.DoModal();
        // Initialisation must find the controls built but the dialog still hidden, so filling them
        // in does not flicker on screen.
        EXPECT_FALSE(dlg.m_visibleAtInit);
        EXPECT_TRUE(dlg.m_controlsAtInit);
        // OK is the first item of the template with a tab stop.
        EXPECT_EQ(focus, ok);
    }
    {
        // FALSE: the focus stays where the dialog put it.
        CTextDlg dlg;
        HWND focus = nullptr, edit = nullptr;
        ScopedDialogHook hook([&](DialogDriver& d) {
            focus = d.Focus();
            edit = d.Control(IDC_TEXT);
        });
        dlg.DoModal();
        EXPECT_EQ(focus, edit);
    }
}

TEST_F(DialogTest, EndDialogDuringInitialisationNeverShowsTheDialog) {
    class CEndsAtOnce : public CDialog {
    public:
        CEndsAtOnce() : CDialog(IDD_TEST_TEXT) {}
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            // Ends the dialog before its modal loop has shown anything. The value must still come
            // out of DoModal, and the TRUE returned afterwards must not bring the window up.
            EndDialog(42);
            return TRUE;
        }
    } dlg;
    ScopedDialogHook hook([](DialogDriver&) {});
    EXPECT_EQ(dlg.DoModal(), 42);
    // The hook counts dialogs that were shown, so zero proves this one never was.
    EXPECT_EQ(hook.shownCount(), 0);
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
    CDialog dlg(IDD_TEST_MISSING);
    ScopedDialogHook hook([](DialogDriver&) {});
    // With no template there is no window to run: the failure is a result of its own, distinct
    // from IDOK and IDCANCEL, and the hook is not called.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(hook.shownCount(), 0);
}

TEST_F(DialogTest, OtherWindowsTakeNoInputWhileTheDialogRuns) {
    // Static because a lambda used as a window procedure cannot capture. The separate assignment
    // resets it if the test runs more than once in a process.
    static int clicks = 0;
    clicks = 0;
    ScopedHostWindow host(200, 150, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_LBUTTONDOWN) ++clicks;
        return DefWindowProcA(w, m, wp, lp);
    });
    // A control click: it proves that clicks at this point reach the host, without which the
    // unchanged count below would mean nothing.
    SystemMouseClick(host, 20, 20);
    ASSERT_EQ(clicks, 1);
    // No owner is given, so the host must be shut out merely for being another window of the
    // program.
    CDialog dlg(IDD_TEST_TEXT);
    ScopedDialogHook hook([&](DialogDriver& d) {
        SystemMouseClick(host, 20, 20);
        // Gives the click time to arrive while the dialog is still up; otherwise it might be
        // delivered only after the host is enabled again.
        d.Pump();
    });
    dlg.DoModal();
    EXPECT_EQ(clicks, 1);
    // The host takes input again once the dialog is gone, so the count goes from 1 to 2.
    SystemMouseClick(host, 20, 20);
    EXPECT_EQ(clicks, 2);
}

TEST_F(DialogTest, ItShowsWhereTheFocusIsFromTheStartUnlessAClickOpenedIt) {
    ScopedHostWindow host(200, 150);
    struct Case {
        const char* last;
        std::function<void()> input;
        bool cuesShown;
    } cases[] = {
        {"a key", [&] { KeyClick(host, VK_SHIFT); KeyClick(host, 'A'); }, true},
        {"a click", [&] { SystemMouseClick(host, 20, 20); }, false},
        {"a key after the click", [&] { KeyClick(host, 'A'); }, true},
    };
    // The rows depend on their order: each dialog looks at the last input before it, and the third
    // shows that a key brings the cues back after the click in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        c.input();
        PumpEvents();
        // Stays -1 if the hook never runs, which the assertion after DoModal catches before the
        // bits are looked at.
        LRESULT state = -1;
        CDialog dlg(IDD_TEST_TEXT);
        ScopedDialogHook hook([&](DialogDriver& d) { state = SendMessageA(d.Hwnd(), WM_QUERYUISTATE, 0, 0); });
        dlg.DoModal();
        ASSERT_NE(state, -1);
        // The flag means hidden, so cues are shown when the bit is clear.
        EXPECT_EQ((state & UISF_HIDEFOCUS) == 0, c.cuesShown);
    }
}

TEST_F(DialogTest, ClosedItGivesTheKeysBackToItsOwner) {
    ScopedHostWindow host(200, 150);
    ActivateOnScreen(host);
    ASSERT_TRUE(IsActiveOnScreen(host));
    // Both ways of closing are tried, as confirming and cancelling must each return activation to
    // the owner.
    for (DialogKey key : {DialogKey::Enter, DialogKey::Escape}) {
        CTextDlg dlg(CWnd::FromHandle(host));
        bool dialogActive = false;
        ScopedDialogHook hook([&](DialogDriver& d) {
            // Activation arrives through events, so they are pumped before asking who is active.
            d.Pump();
            dialogActive = IsActiveOnScreen(d.Hwnd());
            d.PressKey(key);
        });
        dlg.DoModal();
        PumpEvents();
        EXPECT_TRUE(dialogActive);
        EXPECT_TRUE(IsActiveOnScreen(host));
    }
}

TEST_F(DialogTest, TextTypedIntoTheEditIsReadOnOk) {
    CTextDlg dlg;
    dlg.m_strText = "start";
    CString shown;
    ScopedDialogHook hook([&](DialogDriver& d) {
        // Read before typing, to check that OnInitDialog had already filled the edit when the
        // dialog appeared.
        shown = d.ControlText(IDC_TEXT);
        d.TypeText(IDC_TEXT, " and more");
        d.PressKey(DialogKey::Enter);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, CString("start"));
    // Enter confirmed the dialog rather than breaking the line.
    EXPECT_EQ(dlg.m_strText, CString("start and more"));
}

TEST_F(DialogTest, CancelKeepsTheGivenText) {
    CTextDlg dlg;
    dlg.m_strText = "keep";
    ScopedDialogHook hook([&](DialogDriver& d) {
        // The edit's content does change here; only the copy in m_strText must not, because Escape
        // bypasses OnOK.
        d.TypeText(IDC_TEXT, "xyz");
        d.PressKey(DialogKey::Escape);
    });
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strText, CString("keep"));
}

// The modified flag of a multi-line and of a single-line edit: clear when a
// text is set, set by typing and pasting (a pasted character the code page
// lacks before labels became UTF-8 included), and as SetModify puts it.
TEST_F(DialogTest, UserChangesSetTheEditsModifiedFlag) {
    // The first template gives the multi-line edit and the second the single-line one.
    for (UINT templateId : {IDD_TEST_TEXT, IDD_TEST_NODEFAULT}) {
        SCOPED_TRACE(templateId);
        CTextDlg dlg(nullptr, templateId);
        dlg.m_strText = "start";
        // One entry for each step, compared as a whole at the end, so a failure prints the entire
        // sequence.
        std::vector<BOOL> seen;
        ScopedDialogHook hook([&](DialogDriver& d) {
            seen.push_back(dlg.m_editText.GetModify());
            d.TypeText(IDC_TEXT, "a");
            seen.push_back(dlg.m_editText.GetModify());
            // Setting text from code must clear the flag that typing has just set, since it is not
            // a change by the user.
            dlg.m_editText.SetWindowText("set");
            seen.push_back(dlg.m_editText.GetModify());
            d.PasteText(IDC_TEXT, "\xCE\xA9");  // omega
            seen.push_back(dlg.m_editText.GetModify());
            // The two direct calls follow the paste, so FALSE and then TRUE each differ from the
            // state before and neither can pass by doing nothing.
            dlg.m_editText.SetModify(FALSE);
            seen.push_back(dlg.m_editText.GetModify());
            dlg.m_editText.SetModify(TRUE);
            seen.push_back(dlg.m_editText.GetModify());
            d.PressKey(DialogKey::Escape);
        });
        dlg.DoModal();
        EXPECT_EQ(seen, (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE, FALSE, TRUE}));
    }
}

TEST_F(DialogTest, EditTextIsUtf8) {
    // Some texts are split into adjacent literals because a hex escape takes in every hex digit
    // after it: a "b" or "c" directly behind one would become part of the escape instead of a
    // letter.
    struct Case {
        const char* what;
        std::string initial;
        const char* typed;        // UTF-8
        const char* pasted;       // UTF-8
        bool ctrlEnter;
        // Conversion hangs on whether the user changed the text. Typing into "caf\xE9 " turns the
        // old byte E9 into C3 A9 along with the new characters, while the untouched text keeps its
        // E9 as it was.
        std::string expected;
    } cases[] = {
        {"Windows-1252 bytes read as their letters, and come back as UTF-8 once typed into", "caf\xE9 ",
         "\xE2\x82\xAC\xC5\x93", nullptr, false, "caf\xC3\xA9 \xE2\x82\xAC\xC5\x93"},
        {"typed characters in any script are kept", "", "a\xE2\x86\x92" "b\xF0\x9F\x98\x80" "c", nullptr, false,
         "a\xE2\x86\x92" "b\xF0\x9F\x98\x80" "c"},
        {"pasted ones too", "x", nullptr, "\xE6\x97\xA5\xE6\x9C\xAC-\xC3\xA9", false, "x\xE6\x97\xA5\xE6\x9C\xAC-\xC3\xA9"},
        {"a text nobody changed reads back byte for byte", "caf\xE9 \xC3 \xFF", nullptr, nullptr, false, "caf\xE9 \xC3 \xFF"},
        {"line breaks read back as CR LF", "one\r\ntwo", nullptr, nullptr, false, "one\r\ntwo"},
        {"Ctrl+Enter breaks the line", "ab", nullptr, nullptr, true, "ab\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextDlg dlg;
        dlg.m_strText = CString(c.initial);
        ScopedDialogHook hook([&](DialogDriver& d) {
            // Null means the step is left out. With no step at all the edit stays unmodified,
            // which is the byte-for-byte case.
            if (c.typed) d.TypeText(IDC_TEXT, c.typed);
            if (c.pasted) d.PasteText(IDC_TEXT, c.pasted);
            if (c.ctrlEnter) d.PressKey(DialogKey::CtrlEnter);
            // Plain Enter confirms, even in the multi-line edit, so only the Ctrl+Enter before it
            // may add a line break.
            d.PressKey(DialogKey::Enter);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(std::string(dlg.m_strText.GetString(), std::size_t(dlg.m_strText.GetLength())), c.expected);
    }
}

TEST_F(DialogTest, MultiLineEditWrapsAtItsWidth) {
    CTextDlg dlg;
    dlg.m_strText = "short";
    int shortLines = 0, longLines = 0;
    ScopedDialogHook hook([&](DialogDriver& d) {
        d.Pump();
        shortLines = d.EditLineCount(IDC_TEXT);
        // Replaces the text through the window, while the dialog is showing, so the lines must be
        // broken anew at the existing width.
        SetWindowTextA(d.Control(IDC_TEXT),
                       "a label long enough to need several lines in an edit that is only a few words wide");
        d.Pump();
        longLines = d.EditLineCount(IDC_TEXT);
    });
    dlg.DoModal();
    EXPECT_EQ(shortLines, 1);
    // Only a lower bound, since the exact number of lines depends on the font in use.
    EXPECT_GE(longLines, 2);
}

TEST_F(DialogTest, DataExchangeSubclassesTheControlOnce) {
    class CExchangeDlg : public CDialog {
    public:
        CExchangeDlg() : CDialog(IDD_TEST_TEXT) {}
        CRecordingEdit m_edit;
        CEdit m_other;
        HWND attachedAtInit = nullptr;
        // Runs once at initialisation and again from UpdateData in the hook, so the same member
        // meets the same control twice.
        void DoDataExchange(CDataExchange* dx) override {
            DDX_Control(dx, IDC_TEXT, m_edit);
            DDX_Control(dx, 4242, m_other);  // no such control: left alone
        }
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            // Taken right after the base call, to show that the attachment is already made when a
            // derived OnInitDialog goes on.
            attachedAtInit = m_edit.GetSafeHwnd();
            return TRUE;
        }
    } dlg;

    HWND edit = nullptr;
    CString text;
    ScopedDialogHook hook([&](DialogDriver& d) {
        edit = d.Control(IDC_TEXT);
        // Looks up only objects attached to the handle and makes no temporary one, so equality
        // means the member itself owns the window.
        EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dlg.m_edit);
        // A second exchange keeps the attachment and the edit's own procedure.
        dlg.UpdateData(TRUE);
        EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dlg.m_edit);
        // Compared as a difference, because texts set earlier may have been counted already.
        int before = dlg.m_edit.setTexts;
        SetWindowTextA(edit, "through the member");
        // Exactly one more: zero would mean the member's handler was bypassed, and two that the
        // message passed through it twice.
        EXPECT_EQ(dlg.m_edit.setTexts, before + 1);
        text = d.ControlText(IDC_TEXT);
    });
    dlg.DoModal();
    EXPECT_NE(edit, nullptr);
    EXPECT_EQ(dlg.attachedAtInit, edit);
    EXPECT_EQ(dlg.m_other.GetSafeHwnd(), nullptr);
    EXPECT_EQ(text, CString("through the member"));
    // The window went with the dialog; the member is free again.
    EXPECT_EQ(dlg.m_edit.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, ButtonClickSendsCommandWithItsIdAndHandle) {
    class CCommandDlg : public CDialog {
    public:
        CCommandDlg() : CDialog(IDD_TEST_NODEFAULT) {}
        std::vector<std::pair<WPARAM, LPARAM>> commands;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
            // Recorded before the base class handles it, so the entry exists even for a command
            // that ends the dialog.
            commands.emplace_back(wParam, lParam);
            return CDialog::OnCommand(wParam, lParam);
        }
    } dlg;
    HWND button = nullptr;
    ScopedDialogHook hook([&](DialogDriver& d) {
        button = d.Control(IDC_EXTRA);
        d.Click(IDC_EXTRA);
        EXPECT_TRUE(d.IsOpen());  // not OK or Cancel: nothing ends
        d.Click(IDC_EXTRA);
    });
    dlg.DoModal();
    // A lower bound, as the hook's two clicks are certain but ending the dialog may add commands.
    // The checks look at the first entry.
    ASSERT_GE(dlg.commands.size(), 2u);
    EXPECT_EQ(LOWORD(dlg.commands[0].first), IDC_EXTRA);
    EXPECT_EQ(HIWORD(dlg.commands[0].first), BN_CLICKED);
    EXPECT_EQ(reinterpret_cast<HWND>(dlg.commands[0].second), button);
}

TEST_F(DialogTest, DialogsNestAndCanBeSavedAsPng) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "wickmere-dialog-test";
    std::filesystem::create_directories(dir);
    std::string outerPng = (dir / "outer.png").string();
    CRect outerRect, innerRect;
    INT_PTR innerResult = 0;
    CTextDlg outer;
    outer.m_strText = "outer";
    // One hook serves both dialogs and is entered a second time while its first call is still
    // running: the outer call starts the inner dialog, whose showing calls it again. The template
    // id tells the two apart.
    ScopedDialogHook hook([&](DialogDriver& d) {
        if (d.TemplateId() == IDD_TEST_NODEFAULT) {
            innerRect = WindowRectOf(d.Hwnd());
            d.PressKey(DialogKey::Escape);
            return;
        }
        outerRect = WindowRectOf(d.Hwnd());
        EXPECT_TRUE(d.SavePng(outerPng));
        // The outer dialog is the owner, which is what the inner one is centred over.
        CDialog inner(IDD_TEST_NODEFAULT, &d.Dialog());
        innerResult = inner.DoModal();
        // Escape in the inner dialog must end that one alone; the outer still has to take its own
        // Enter.
        EXPECT_TRUE(d.IsOpen());
        d.PressKey(DialogKey::Enter);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(hook.shownCount(), 2);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_NEAR(innerRect.left + innerRect.Width() / 2, outerRect.left + outerRect.Width() / 2, 1);
    EXPECT_GT(std::filesystem::file_size(outerPng), 0u);
    // Clears the directory for the next run, after the file's size has been checked.
    std::filesystem::remove_all(dir);
}

TEST_F(DialogTest, AModalDialogCanRunTwice) {
    CTextDlg dlg;
    for (int round = 0; round < 2; ++round) {
        // A different text each round, so a value left from the first run could not pass for the
        // second.
        dlg.m_strText = round == 0 ? "first" : "second";
        CString seen;
        ScopedDialogHook hook([&](DialogDriver& d) {
            seen = d.ControlText(IDC_TEXT);
            d.PressKey(DialogKey::Enter);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // OnOK has written the edit's text back by now. Nothing was typed, so it must equal both
        // the text given and the one seen on screen.
        EXPECT_EQ(seen, dlg.m_strText);
    }
}
