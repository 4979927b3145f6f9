// The node-text dialog: its template, what it opens with, how it is
// confirmed and cancelled, and the edit's keys.

#include "tests/treeview/ContextMenuTestHarness.h"
#include "treeview/NodeTextDlg.h"

#include "platform/dialog/DialogTemplate.h"
#include "platform/base/ResourceCounts.h"
#include "platform/app/WinApp.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/ScriptSamples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace ctxtest;

TEST(NodeTextTemplate, IsTheDialogTheUserSees) {
    CNodeTextDlg dialog;  // registers the template
    CDialogTemplate t;
    ASSERT_TRUE(AfxGetDialogTemplate(IDD_NODE_TEXT, &t));
    EXPECT_EQ(IDD_NODE_TEXT, 129u);
    EXPECT_EQ(dialog.GetTemplateId(), IDD_NODE_TEXT);
    EXPECT_EQ(t.caption, "Enter Node Text");
    EXPECT_EQ(CRect(t.x, t.y, t.x + t.cx, t.y + t.cy), CRect(0, 0, 187, 91));
    EXPECT_EQ(t.style, DWORD(0x80C800C0));
    EXPECT_EQ(t.exStyle, DWORD(0));
    EXPECT_EQ(t.fontFace, "MS Sans Serif");
    EXPECT_EQ(t.pointSize, 8);

    struct Item {
        int id;
        const char* className;
        const char* text;
        CRect rect;
        DWORD style;
    };
    const Item expected[] = {
        {IDOK, "BUTTON", "OK", CRect(73, 70, 123, 84), 0x50010001},
        {IDCANCEL, "BUTTON", "Cancel", CRect(130, 70, 180, 84), 0x50010000},
        {int(IDC_NODE_TEXT), "EDIT", "", CRect(7, 7, 180, 65), 0x50810004},
    };
    ASSERT_EQ(t.items.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CDialogTemplateItem& item = t.items[i];
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.className, expected[i].className);
        EXPECT_EQ(item.text, expected[i].text);
        EXPECT_EQ(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), expected[i].rect);
        EXPECT_EQ(item.style, expected[i].style);
        EXPECT_EQ(item.exStyle, DWORD(0));
    }
    EXPECT_EQ(IDC_NODE_TEXT, 1001u);
}

// EditNodeText on `text` with `user` at the dialog; its result.
int Edit(CString& text, const std::function<void(DialogDriver&)>& user) {
    CBranchPane pane;
    ScopedDialogHook hook(user);
    const int result = pane.EditNodeText(text);
    EXPECT_EQ(hook.shownCount(), 1);
    return result;
}

TEST(NodeTextDialog, OpensWithTheTextInTheFocusedEditAndEnterConfirms) {
    CString text = "Start";
    std::string opened;
    bool editFocused = false;
    CString caption;
    const int result = Edit(text, [&](DialogDriver& dialog) {
        opened = dialog.ControlText(IDC_NODE_TEXT).str();
        editFocused = dialog.Focus() == dialog.Control(IDC_NODE_TEXT);
        caption = dialog.Caption();
        dialog.TypeText(IDC_NODE_TEXT, " and more");
        dialog.PressKey(DialogKey::Enter);
    });
    EXPECT_EQ(opened, "Start");
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(caption, "Enter Node Text");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, "Start and more");
}

TEST(NodeTextDialog, TheOkButtonConfirmsAndAnEmptyTextIsAccepted) {
    CString text = "Gone";
    const int result = Edit(text, [](DialogDriver& dialog) {
        SetWindowTextA(dialog.Control(IDC_NODE_TEXT), "");
        dialog.Click(IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text, "");
}

TEST(NodeTextDialog, EveryWayOfCancellingLeavesTheTextAlone) {
    const std::pair<const char*, std::function<void(DialogDriver&)>> ways[] = {
        {"Escape", [](DialogDriver& d) { d.PressKey(DialogKey::Escape); }},
        {"Cancel button", [](DialogDriver& d) { d.Click(IDCANCEL); }},
        {"close box", [](DialogDriver& d) { d.Close(); }},
    };
    for (const auto& way : ways) {
        const auto& cancel = way.second;
        SCOPED_TRACE(way.first);
        CString text = "Kept";
        const int result = Edit(text, [&](DialogDriver& dialog) {
            dialog.TypeText(IDC_NODE_TEXT, " typed");
            cancel(dialog);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(text, "Kept");
    }
}

TEST(NodeTextDialog, EnterEndsTheDialogWhileControlEnterBreaksTheLine) {
    CString text;
    Edit(text, [](DialogDriver& dialog) {
        dialog.TypeText(IDC_NODE_TEXT, "first");
        dialog.PressKey(DialogKey::CtrlEnter);
        dialog.TypeText(IDC_NODE_TEXT, "second");
        dialog.PressKey(DialogKey::Enter);
    });
    EXPECT_EQ(text, "first\r\nsecond");
}

TEST(NodeTextDialog, LongTextWrapsAtTheEditsWidth) {
    CString text;
    int lines = 0;
    Edit(text, [&](DialogDriver& dialog) {
        dialog.TypeText(IDC_NODE_TEXT, "a label of many words that cannot fit on one line of the edit however wide its font is");
        lines = dialog.EditLineCount(IDC_NODE_TEXT);
        dialog.PressKey(DialogKey::Enter);
    });
    EXPECT_GT(lines, 1);
    EXPECT_EQ(text.Find('\n'), -1);
}

TEST(NodeTextDialog, TypingIntoAWindows1252LabelGivesUtf8) {
    CString text = "caf\xE9";
    std::string opened;
    Edit(text, [&](DialogDriver& dialog) {
        opened = dialog.ControlText(IDC_NODE_TEXT).str();
        dialog.TypeText(IDC_NODE_TEXT, " \xC3\xBC \xCE\xA9");  // u-umlaut, then omega
        dialog.PressKey(DialogKey::Enter);
    });
    EXPECT_EQ(opened, "caf\xE9");  // read, the label is not rewritten
    EXPECT_EQ(text, "caf\xC3\xA9 \xC3\xBC \xCE\xA9");
}

// Every script reaches the label as typed or pasted, on an empty label or
// after one, with Ctrl+Enter's line break; a label nobody changed comes
// back byte for byte, whatever it holds.
TEST(NodeTextDialog, LabelsInEveryScriptRoundTrip) {
    for (const ScriptSample& sample : kScriptSamples) {
        SCOPED_TRACE(sample.name);
        CString unchanged(sample.text);
        Edit(unchanged, [](DialogDriver& dialog) { dialog.PressKey(DialogKey::Enter); });
        EXPECT_EQ(unchanged, CString(sample.text));
        if (!sample.typable)
            continue;
        CString typed = "x";
        Edit(typed, [&](DialogDriver& dialog) {
            dialog.TypeText(IDC_NODE_TEXT, sample.text);
            dialog.PressKey(DialogKey::CtrlEnter);
            dialog.TypeText(IDC_NODE_TEXT, sample.text);
            dialog.PressKey(DialogKey::Enter);
        });
        EXPECT_EQ(typed, "x" + CString(sample.text) + "\r\n" + CString(sample.text));
        CString pasted;
        Edit(pasted, [&](DialogDriver& dialog) {
            dialog.PasteText(IDC_NODE_TEXT, sample.text);
            dialog.PressKey(DialogKey::Enter);
        });
        EXPECT_EQ(pasted, CString(sample.text));
    }
}

// A label that OK gives back without the user having typed must be the
// label as it was, whatever line breaks or bytes it holds; the edit itself
// would hand line breaks back as CR LF.
TEST(NodeTextDialog, OkWithoutTypingGivesTheLabelBackByteForByte) {
    std::string everyByte;
    for (int b = 0x01; b <= 0xFF; ++b)
        everyByte += char(b);
    std::string long_;
    const char* const breaks[] = {"\r", "\n", "\r\n", "\n\n\n"};
    for (int i = 0; long_.size() < (1u << 20); ++i)
        long_ += std::string("a few words of a long label") + breaks[i % 4];
    long_.resize(1u << 20);
    const std::pair<const char*, std::string> labels[] = {
        {"lone CR", "\r"},
        {"lone LF", "\n"},
        {"CR between words", "one\rtwo"},
        {"LF run", "\n\n\n"},
        {"CR LF run", "a\r\n\r\n\r\nb"},
        {"every byte 0x01-0xFF", everyByte},
        {"embedded NUL", std::string("abc\0def", 7)},
        {"1 MiB with every kind of break", long_},
        {"1 MiB without a blank", std::string(1u << 20, 'x')},
    };
    for (const auto& [name, label] : labels) {
        SCOPED_TRACE(name);
        CString text{std::string(label)};
        const int result = Edit(text, [](DialogDriver& dialog) { dialog.Click(IDOK); });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(text.GetLength(), int(label.size()));
        EXPECT_TRUE(text.str() == label);
    }
}

// Once the user has typed, what the edit shows is stored, its line breaks as
// CR LF; a NUL of the label is shown and kept like any other character.
TEST(NodeTextDialog, TypedTextIsStoredAsTheEditShowsIt) {
    struct Case {
        const char* name;
        std::string label;
        std::string stored;
    } cases[] = {
        {"LF", "one\ntwo", "one\r\ntwo!"},
        {"lone CR", "one\rtwo", "one\r\ntwo!"},
        {"embedded NUL", std::string("abc\0def", 7), std::string("abc\0def!", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString text{std::string(c.label)};
        std::string opened;
        Edit(text, [&](DialogDriver& dialog) {
            opened = dialog.ControlText(IDC_NODE_TEXT).str();
            dialog.TypeText(IDC_NODE_TEXT, "!");
            dialog.Click(IDOK);
        });
        EXPECT_EQ(opened.size(), c.stored.size() - 1);
        EXPECT_EQ(text.str(), c.stored);
    }
}

// Long lines wrap at blanks, and a word too long for a line is broken where
// it has to be. A label with runs without a blank so long that looking ahead
// for the next blank at every line would take minutes wraps anywhere
// instead, so that its first line is filled right after the word before.
TEST(NodeTextDialog, LinesWrapAtBlanksUnlessAnUnbrokenRunIsVeryLong) {
    const auto probe = [](std::size_t run) { return "ab " + std::string(run, 'x') + " cd"; };
    struct Case {
        const char* name;
        std::string opened;
        bool replace;        // the paste goes over the whole text, else at its end
        std::string pasted;  // nothing when empty
        bool anywhere;
    } cases[] = {
        {"words", "ab words of an ordinary label, several lines long once wrapped at the width of the edit", false, "", false},
        {"a run of 200", probe(200), false, "", false},
        {"a run of 64 KiB", probe(64u << 10), false, "", true},
        {"a run of 64 KiB pasted", "", false, probe(64u << 10), true},
        {"a run of 64 KiB replaced by words", probe(64u << 10), true, probe(200), false},
        {"a run of 8,000 made 16,000 by a paste", "ab " + std::string(8000, 'x'), false, std::string(8000, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString text{std::string(c.opened)};
        std::vector<CString> lines;
        Edit(text, [&](DialogDriver& dialog) {
            if (c.replace)
                dialog.PressKey(DialogKey::SelectAll);
            if (!c.pasted.empty())
                dialog.PasteText(IDC_NODE_TEXT, c.pasted);
            dialog.Pump();
            lines = dialog.EditLines(IDC_NODE_TEXT);
        });
        ASSERT_GT(lines.size(), 1u);
        if (c.anywhere) {
            EXPECT_EQ(lines[0].Left(4), "ab x");
            continue;
        }
        // Every line but the last ends at a blank, or lies inside the run.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i].str();
            EXPECT_TRUE(line.back() == ' ' || line.find_first_not_of('x') == std::string::npos) << i << ": " << line;
        }
    }
}

// While the dialog is open the tree view takes no clicks, so the node
// chosen by the right click cannot change or go before the command ends.
TEST(NodeTextDialog, TheViewTakesNoClicksWhileTheDialogIsOpen) {
    PaneHost host;
    CTreeNode* node = host.Add(HTOPNODE, "Node");
    host.Add(node, "Child");
    ScopedDialogHook hook([&](DialogDriver& dialog) {
        SystemMouseClick(host.view, PaneHost::Centre(node).x, PaneHost::Centre(node).y);
        dialog.Pump();
        dialog.TypeText(IDC_NODE_TEXT, "New");
        dialog.PressKey(DialogKey::Enter);
    });
    host.Choose(PaneHost::Centre(node), ID_INSERT_CHILD);
    EXPECT_EQ(hook.shownCount(), 1);
    EXPECT_TRUE(node->bOpen);
    EXPECT_EQ(node->pChild->csLabel, "New");
    // Once the dialog has gone the same click reaches the view.
    SystemMouseClick(host.view, PaneHost::Centre(node).x, PaneHost::Centre(node).y);
    host.Settle();
    EXPECT_FALSE(node->bOpen);
}

TEST(NodeTextDialog, NothingIsLeftBehind) {
    CBranchPane pane;
    const ResourceCounts before = GetResourceCounts();
    for (int i = 0; i < 20; ++i) {
        CString text = "text";
        ScopedDialogHook hook([i](DialogDriver& dialog) { dialog.PressKey(i % 2 ? DialogKey::Enter : DialogKey::Escape); });
        pane.EditNodeText(text);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

// EditNodeText gives the dialog no parent: the application's main window
// becomes its owner, and the template's position 0,0 centres it there.
TEST(NodeTextDialog, BelongsToTheMainWindowAndIsCentredOverIt) {
    CWinApp app;
    ScopedHostWindow mainWindow(400, 300);
    app.m_pMainWnd = CWnd::FromHandle(mainWindow);
    CString text;
    HWND owner = nullptr;
    CRect dialogRect, mainRect;
    Edit(text, [&](DialogDriver& dialog) {
        owner = GetParent(dialog.Hwnd());
        GetWindowRect(dialog.Hwnd(), &dialogRect);
        GetWindowRect(mainWindow, &mainRect);
    });
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(owner, mainWindow.hwnd());
    EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2.0, (mainRect.left + mainRect.right) / 2.0, 1.0);
    EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2.0, (mainRect.top + mainRect.bottom) / 2.0, 1.0);
}

// Saves the open dialog for a look by eye; to $WICKMERE_SCREENSHOT_DIR when
// that is set.
TEST(NodeTextDialog, TheOpenDialogCanBeSaved) {
    const char* wanted = std::getenv("WICKMERE_SCREENSHOT_DIR");
    const std::filesystem::path dir = wanted ? std::filesystem::path(wanted) : std::filesystem::temp_directory_path() / ("wickmere-nodetext-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "node-text-dialog.png";
    CString text = "A label long enough to wrap over more than one line of the edit, as labels of the tree often do";
    bool saved = false;
    Edit(text, [&](DialogDriver& dialog) { saved = dialog.SavePng(file.string()); });
    EXPECT_TRUE(saved);
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    if (!wanted) std::filesystem::remove_all(dir);
}

}  // namespace
