// The eleven commands of the tree view's context menu, each chosen with the
// mouse from a real right-click menu and its dialog answered as a user
// would: what changes in the tree and the view, what the dialogs start
// from, and when the view repaints.

#include "tests/treeview/ContextMenuTestHarness.h"

#include "platform/gdi/DC.h"
#include "platform/dialog/FileDialog.h"
#include "platform/testing/BitmapFiles.h"
#include "platform/testing/CommonDialogAnswers.h"
#include "platform/testing/FileDialogExpectations.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/SoundRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace ctxtest;

// The user at the node-text dialog: notes the text it opened with, then
// types `typed` (after clearing the edit, if asked) and presses Enter, or
// presses Escape.
class NodeTextUser {
public:
    enum Action { Confirm, Cancel };
    NodeTextUser(Action action, std::string typed = "", bool clearFirst = false)
        : m_hook([this, action, typed, clearFirst](DialogDriver& dialog) {
              opened.push_back(dialog.ControlText(IDC_NODE_TEXT).str());
              if (action == Cancel) {
                  dialog.PressKey(DialogKey::Escape);
                  return;
              }
              if (clearFirst) SetWindowTextA(dialog.Control(IDC_NODE_TEXT), "");
              dialog.TypeText(IDC_NODE_TEXT, typed);
              dialog.PressKey(DialogKey::Enter);
          }) {}
    int shown() const { return m_hook.shownCount(); }
    std::vector<std::string> opened;

private:
    ScopedDialogHook m_hook;
};

std::vector<std::string> Labels(const CTreeNode* first) {
    std::vector<std::string> labels;
    for (const CTreeNode* n = first; n; n = n->pSibling) labels.push_back(n->csLabel.str());
    return labels;
}

// A tree of two top-level nodes, the first with two children:
//   First / (One, Two), Second
class Commands : public testing::Test {
protected:
    void SetUp() override {
        second = host.Add(HTOPNODE, "Second");
        first = host.Add(HTOPNODE, "First");
        two = host.Add(first, "Two");
        one = host.Add(first, "One");
        host.StartCounting();
    }
    // A command chosen on `node` (nullptr: beside every node).
    void ChooseOn(CTreeNode* node, UINT id) {
        host.StartCounting();
        host.Choose(node ? PaneHost::Centre(node) : BesideEveryNode(), id);
    }

    PaneHost host;
    CTreeNode *first = nullptr, *one = nullptr, *two = nullptr, *second = nullptr;
};

TEST_F(Commands, InsertChildTypedAndConfirmedWithEnterBecomesTheFirstChild) {
    NodeTextUser user(NodeTextUser::Confirm, "New child");
    ChooseOn(first, ID_INSERT_CHILD);

    EXPECT_EQ(user.shown(), 1);
    EXPECT_EQ(user.opened, std::vector<std::string>{""});
    EXPECT_EQ(Labels(first->pChild), (std::vector<std::string>{"New child", "One", "Two"}));
    EXPECT_TRUE(first->pChild->bUseDefaultTextColor);
    EXPECT_EQ(host.pane.m_pSelected, nullptr);
    EXPECT_GE(host.pane.paints, 1);
    // The next paint laid the new node out.
    EXPECT_FALSE(IsRectEmpty(&first->pChild->rNode));
}

TEST_F(Commands, InsertChildOffTheNodesAddsTheFirstTopLevelNode) {
    NodeTextUser user(NodeTextUser::Confirm, "Newest");
    ChooseOn(nullptr, ID_INSERT_CHILD);
    EXPECT_EQ(Labels(host.pane.m_pTopNode->pChild), (std::vector<std::string>{"Newest", "First", "Second"}));
    EXPECT_EQ(host.pane.m_pTopNode->pChild->pParent, host.pane.m_pTopNode);
    EXPECT_GE(host.pane.paints, 1);
}

TEST(CommandsOnAnEmptyView, InsertChildAddsTheOnlyNode) {
    PaneHost host;
    NodeTextUser user(NodeTextUser::Confirm, "Only");
    host.Choose(BesideEveryNode(), ID_INSERT_CHILD);
    ASSERT_NE(host.pane.m_pTopNode->pChild, nullptr);
    EXPECT_EQ(Labels(host.pane.m_pTopNode->pChild), std::vector<std::string>{"Only"});
    EXPECT_FALSE(IsRectEmpty(&host.pane.m_pTopNode->pChild->rNode));
}

TEST_F(Commands, InsertChildOnAClosedNodeStaysHiddenUntilTheNodeIsOpened) {
    MouseClick(host.view, PaneHost::Centre(first).x, PaneHost::Centre(first).y);  // closes it
    host.Settle();
    ASSERT_FALSE(first->bOpen);
    const RECT secondBefore = second->rNode;
    NodeTextUser user(NodeTextUser::Confirm, "Hidden");
    ChooseOn(first, ID_INSERT_CHILD);

    ASSERT_EQ(Labels(first->pChild).front(), "Hidden");
    EXPECT_FALSE(first->bOpen);
    EXPECT_TRUE(IsRectEmpty(&first->pChild->rNode));
    // Nothing new was drawn between First and Second.
    EXPECT_TRUE(EqualRect(&second->rNode, &secondBefore));
    EXPECT_GE(host.pane.paints, 1);
}

TEST_F(Commands, CancelledNodeTextInsertsNothingAndDoesNotRepaint) {
    for (UINT id : {ID_INSERT_CHILD, ID_INSERT_SIBLING}) {
        SCOPED_TRACE(id);
        NodeTextUser user(NodeTextUser::Cancel);
        ChooseOn(one, id);
        EXPECT_EQ(user.shown(), 1);
        EXPECT_EQ(one->pChild, nullptr);
        EXPECT_EQ(Labels(first->pChild), (std::vector<std::string>{"One", "Two"}));
        EXPECT_EQ(host.pane.m_pSelected, one);
        EXPECT_EQ(host.pane.paints, 0);
    }
}

TEST_F(Commands, InsertSiblingFollowsTheNodeUnderItsParent) {
    {
        NodeTextUser user(NodeTextUser::Confirm, "After first");
        ChooseOn(first, ID_INSERT_SIBLING);
        EXPECT_EQ(Labels(host.pane.m_pTopNode->pChild), (std::vector<std::string>{"First", "After first", "Second"}));
        EXPECT_EQ(first->pSibling->pParent, host.pane.m_pTopNode);
        EXPECT_EQ(host.pane.m_pSelected, nullptr);
        EXPECT_GE(host.pane.paints, 1);
    }
    {
        // An empty text is a node with an empty label.
        NodeTextUser user(NodeTextUser::Confirm, "");
        ChooseOn(one, ID_INSERT_SIBLING);
        EXPECT_EQ(Labels(first->pChild), (std::vector<std::string>{"One", "", "Two"}));
        EXPECT_EQ(one->pSibling->pParent, first);
    }
}

TEST_F(Commands, DeleteNodeRemovesItsSubtreeWithoutAsking) {
    NodeTextUser user(NodeTextUser::Cancel);
    ScopedCommonDialogAnswers answers;
    ChooseOn(first, ID_DELETE_NODE);
    EXPECT_EQ(user.shown(), 0);
    EXPECT_EQ(answers.unanswered(), 0);
    EXPECT_EQ(Labels(host.pane.m_pTopNode->pChild), std::vector<std::string>{"Second"});
    EXPECT_EQ(host.pane.m_pSelected, nullptr);
    EXPECT_GE(host.pane.paints, 1);
    // Second moved up into the place of the deleted subtree.
    EXPECT_EQ(second->rNode.top, host.pane.m_iPadding);
}

TEST_F(Commands, ModifyNodeTextOpensWithTheLabelAndRenamesOnOk) {
    {
        NodeTextUser user(NodeTextUser::Confirm, "Renamed", true);
        ChooseOn(two, ID_MODIFY_NODE_TEXT);
        EXPECT_EQ(user.opened, std::vector<std::string>{"Two"});
        EXPECT_EQ(two->csLabel, "Renamed");
        EXPECT_EQ(host.pane.m_pSelected, nullptr);
        EXPECT_GE(host.pane.paints, 1);
    }
    {
        // Typing goes on after the text the edit opened with.
        NodeTextUser user(NodeTextUser::Confirm, " again");
        ChooseOn(two, ID_MODIFY_NODE_TEXT);
        EXPECT_EQ(two->csLabel, "Renamed again");
    }
    {
        NodeTextUser user(NodeTextUser::Confirm, "", true);
        ChooseOn(two, ID_MODIFY_NODE_TEXT);
        EXPECT_EQ(two->csLabel, "");
    }
}

TEST_F(Commands, ModifyNodeTextCancelledChangesNothingAndDoesNotRepaint) {
    NodeTextUser user(NodeTextUser::Cancel);
    ChooseOn(two, ID_MODIFY_NODE_TEXT);
    EXPECT_EQ(user.opened, std::vector<std::string>{"Two"});
    EXPECT_EQ(two->csLabel, "Two");
    EXPECT_EQ(host.pane.m_pSelected, two);
    EXPECT_EQ(host.pane.paints, 0);
}

TEST_F(Commands, ChangeNodeColorStartsAtTheDefaultAndTheNodeKeepsItsOwnColour) {
    ScopedCommonDialogAnswers answers;
    answers.acceptColor(RGB(200, 0, 0));
    ChooseOn(one, ID_CHANGE_NODE_COLOR);

    ASSERT_EQ(answers.colorDialogs().size(), 1u);
    EXPECT_EQ(answers.colorDialogs()[0].initialColor, host.pane.m_crDefaultTextColor);
    EXPECT_EQ(answers.colorDialogs()[0].flags, DWORD(0x102));
    EXPECT_EQ(answers.colorDialogs()[0].parent, nullptr);
    EXPECT_FALSE(one->bUseDefaultTextColor);
    EXPECT_EQ(one->crText, RGB(200, 0, 0));
    EXPECT_EQ(host.pane.m_pSelected, nullptr);
    EXPECT_GE(host.pane.paints, 1);

    // A later default colour leaves the node alone.
    answers.acceptColor(RGB(0, 0, 200));
    ChooseOn(nullptr, ID_SET_DEFAULT_COLOR);
    EXPECT_EQ(host.pane.m_crDefaultTextColor, RGB(0, 0, 200));
    EXPECT_EQ(one->crText, RGB(200, 0, 0));
    EXPECT_FALSE(one->bUseDefaultTextColor);

    // A node with its own colour starts the dialog there.
    answers.cancelColor();
    ChooseOn(one, ID_CHANGE_NODE_COLOR);
    ASSERT_EQ(answers.colorDialogs().size(), 3u);
    EXPECT_EQ(answers.colorDialogs()[2].initialColor, RGB(200, 0, 0));
}

TEST_F(Commands, ChangeNodeColorCancelledKeepsTheColourButForgetsTheNode) {
    ScopedCommonDialogAnswers answers;
    answers.cancelColor();
    ChooseOn(two, ID_CHANGE_NODE_COLOR);
    EXPECT_EQ(answers.colorDialogs().size(), 1u);
    EXPECT_TRUE(two->bUseDefaultTextColor);
    EXPECT_EQ(host.pane.m_pSelected, nullptr);
    EXPECT_EQ(host.pane.paints, 0);
}

TEST_F(Commands, ToggleConnectingLinesTwiceReturnsWithARepaintEachTime) {
    ASSERT_TRUE(host.pane.m_bShowLines);
    ChooseOn(first, ID_TOGGLE_LINES);
    EXPECT_FALSE(host.pane.m_bShowLines);
    EXPECT_GE(host.pane.paints, 1);
    ChooseOn(nullptr, ID_TOGGLE_LINES);
    EXPECT_TRUE(host.pane.m_bShowLines);
    EXPECT_GE(host.pane.paints, 1);
    // Neither use touched the node chosen by the right click.
    EXPECT_EQ(host.pane.m_pSelected, nullptr);
}

TEST_F(Commands, TheTwoViewColoursStartFromTheirValuesAndChangeOnOkOnly) {
    struct Case {
        UINT id;
        COLORREF CBranchPane::*member;
    };
    for (const Case& c : {Case{ID_SET_LINES_COLOR, &CBranchPane::m_crConnectingLines}, Case{ID_SET_DEFAULT_COLOR, &CBranchPane::m_crDefaultTextColor}}) {
        SCOPED_TRACE(c.id);
        const COLORREF start = host.pane.*c.member;
        ScopedCommonDialogAnswers answers;
        answers.cancelColor();
        ChooseOn(first, c.id);
        EXPECT_EQ(host.pane.*c.member, start);
        EXPECT_EQ(host.pane.paints, 0);

        answers.acceptColor(RGB(1, 2, 3));
        ChooseOn(first, c.id);
        EXPECT_EQ(host.pane.*c.member, RGB(1, 2, 3));
        EXPECT_GE(host.pane.paints, 1);

        // Both times the dialog started from the colour as it was.
        ASSERT_EQ(answers.colorDialogs().size(), 2u);
        for (const ColorDialogCall& call : answers.colorDialogs()) {
            EXPECT_EQ(call.initialColor, start);
            EXPECT_EQ(call.flags, DWORD(0x102));
            EXPECT_EQ(call.parent, nullptr);
        }
        // The node chosen by the right click stays chosen.
        EXPECT_EQ(host.pane.m_pSelected, first);
    }
}

TEST_F(Commands, SetFontTakesWholePointsAndOnlyTheBoldWeightAsBold) {
    struct Case {
        int tenths;
        LONG weight;
        BOOL italic;
        int points;
        LONG expectedWeight;
    };
    const Case cases[] = {
        {105, 400, FALSE, 10, 0},
        {120, 600, FALSE, 12, 0},
        {90, 800, TRUE, 9, 0},
        {140, 700, TRUE, 14, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tenths);
        const LOGFONTA before = host.pane.m_lf;
        ScopedCommonDialogAnswers answers;
        answers.acceptFont("Liberation Serif", c.tenths, c.weight, c.italic);
        ChooseOn(nullptr, ID_SET_FONT);

        ASSERT_EQ(answers.fontDialogs().size(), 1u);
        const FontDialogCall& call = answers.fontDialogs()[0];
        EXPECT_TRUE(call.hasInitialFont);
        EXPECT_EQ(std::memcmp(&call.initialFont, &before, sizeof before), 0);
        EXPECT_EQ(call.flags, DWORD(0x41));
        EXPECT_FALSE(call.hasPrinterDC);
        EXPECT_EQ(call.parent, nullptr);

        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        LOGFONTA expected;
        CBranchPane::BuildLogFont(expected, c.points, c.expectedWeight == 700, c.italic, "Liberation Serif", dpi);
        EXPECT_EQ(host.pane.m_lf.lfHeight, expected.lfHeight);
        EXPECT_EQ(host.pane.m_lf.lfWeight, c.expectedWeight);
        EXPECT_EQ(host.pane.m_lf.lfItalic, c.italic ? 1 : 0);
        EXPECT_STREQ(host.pane.m_lf.lfFaceName, "Liberation Serif");
        EXPECT_GE(host.pane.paints, 1);
    }
}

TEST_F(Commands, SetFontCancelledChangesNothing) {
    const LOGFONTA before = host.pane.m_lf;
    const HGDIOBJ font = host.pane.m_Font.m_hObject;
    ScopedCommonDialogAnswers answers;
    answers.cancelFont();
    ChooseOn(nullptr, ID_SET_FONT);
    EXPECT_EQ(answers.fontDialogs().size(), 1u);
    EXPECT_EQ(std::memcmp(&host.pane.m_lf, &before, sizeof before), 0);
    EXPECT_EQ(host.pane.m_Font.m_hObject, font);
    EXPECT_EQ(host.pane.paints, 0);
}

// The menu's rows are measured in the view's font, so a bigger font makes
// taller rows from the next right click on.
TEST_F(Commands, TheNextMenuUsesTheNewFont) {
    auto expectedRowHeight = [&] {
        HDC dc = GetDC(host.view);
        CDC* measure = CDC::FromHandle(dc);
        CFont* old = measure->SelectObject(&host.pane.m_Font);
        SIZE extent{};
        GetTextExtentPoint32A(measure->m_hAttribDC, "Set Connecting Lines Color", 26, &extent);
        measure->SelectObject(old);
        ReleaseDC(host.view, dc);
        return int(extent.cy) + 8;
    };
    const int smallRows = host.RightClick(BesideEveryNode()).items[0].rect.Height();
    EXPECT_EQ(smallRows, expectedRowHeight());

    ScopedCommonDialogAnswers answers;
    answers.acceptFont("Liberation Sans", 200);
    ChooseOn(nullptr, ID_SET_FONT);
    const int bigRows = host.RightClick(BesideEveryNode()).items[0].rect.Height();
    EXPECT_EQ(bigRows, expectedRowHeight());
    EXPECT_GT(bigRows, smallRows + 8);
}

// A Windows bitmap file of one colour, 24 bits per pixel.
void WriteBitmapFile(const std::filesystem::path& path, int width, int height) {
    WriteSolidBmp(path.string(), width, height, RGB(0x80, 0x80, 0x80));
}

TEST_F(Commands, SetBackgroundBitmapLoadsTheChosenFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("wickmere-commands-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path picture = dir / "picture.bmp";
    WriteBitmapFile(picture, 8, 6);

    ScopedCommonDialogAnswers answers;
    answers.acceptFile(picture.string().c_str());
    ChooseOn(first, ID_SET_BACKGROUND);
    std::filesystem::remove_all(dir);

    ASSERT_EQ(answers.fileDialogs().size(), 1u);
    EXPECT_TRUE(IsBitmapOpenDialog(answers.fileDialogs()[0], host.view));
    ASSERT_NE(host.pane.m_bmpBackground.m_hObject, nullptr);
    EXPECT_GE(host.pane.paints, 1);
    // The 0x80 grey of the picture now lies behind the tree.
    EXPECT_EQ(WindowPixel(host.view, PaneHost::kWidth - 10, PaneHost::kHeight - 10), RGB(0x80, 0x80, 0x80));
}

TEST_F(Commands, ToggleMenuSoundSilencesTheNextMenuAndASecondUseRestoresItWithoutRepaint) {
    ScopedSoundRecorder recorder;
    auto soundsOfNextMenu = [&] {
        recorder.clear();
        host.RightClick(PaneHost::Centre(first), [](MenuPopupDriver& popup) {
            popup.Hover(popup.IndexOfId(ID_SET_FONT));
            popup.Hover(popup.IndexOfId(ID_DELETE_NODE));
        });
        return recorder.calls().size();
    };
    EXPECT_EQ(soundsOfNextMenu(), 4u);

    ChooseOn(first, ID_TOGGLE_MENU_SOUND);
    EXPECT_FALSE(host.pane.m_bAudioOn);
    EXPECT_EQ(host.pane.paints, 0);
    EXPECT_EQ(soundsOfNextMenu(), 0u);

    ChooseOn(first, ID_TOGGLE_MENU_SOUND);
    EXPECT_TRUE(host.pane.m_bAudioOn);
    EXPECT_EQ(host.pane.paints, 0);
    EXPECT_EQ(soundsOfNextMenu(), 4u);
}

TEST_F(Commands, EachRowSendsItsOwnCommand) {
    // Answers that leave everything as it was, so that every row can be
    // chosen in turn on the same node.
    NodeTextUser user(NodeTextUser::Cancel);
    ScopedCommonDialogAnswers answers;
    const UINT ids[] = {ID_INSERT_CHILD, ID_INSERT_SIBLING, ID_MODIFY_NODE_TEXT, ID_CHANGE_NODE_COLOR,
                        ID_TOGGLE_LINES, ID_SET_LINES_COLOR, ID_SET_FONT, ID_SET_DEFAULT_COLOR,
                        ID_SET_BACKGROUND, ID_TOGGLE_MENU_SOUND, ID_DELETE_NODE};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        ChooseOn(two, id);
        EXPECT_EQ(host.pane.commands, std::vector<UINT>{id});
    }
    EXPECT_EQ(user.shown(), 3);
    EXPECT_EQ(answers.colorDialogs().size(), 3u);
    EXPECT_EQ(answers.fontDialogs().size(), 1u);
    EXPECT_EQ(answers.fileDialogs().size(), 1u);
    EXPECT_EQ(Labels(first->pChild), std::vector<std::string>{"One"});
}

// The node commands are greyed when the right click hit nothing, so only a
// stray message can bring one without a node: it opens no dialog and changes
// nothing.
TEST_F(Commands, NodeCommandsSentWithoutANodeDoNothing) {
    host.RightClick(BesideEveryNode(), [](MenuPopupDriver& popup) { popup.Close(); });
    host.Settle();
    ASSERT_EQ(host.pane.m_pSelected, nullptr);
    NodeTextUser user(NodeTextUser::Confirm, "stray");
    ScopedCommonDialogAnswers answers;
    for (UINT id : {ID_INSERT_SIBLING, ID_DELETE_NODE, ID_MODIFY_NODE_TEXT, ID_CHANGE_NODE_COLOR}) {
        SCOPED_TRACE(id);
        SendMessageA(host.view, WM_COMMAND, id, 0);
    }
    host.Settle();
    EXPECT_EQ(user.shown(), 0);
    EXPECT_TRUE(answers.colorDialogs().empty());
    EXPECT_EQ(Labels(host.pane.m_pTopNode->pChild), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Labels(first->pChild), (std::vector<std::string>{"One", "Two"}));
}

// The tree written out with each node's children in brackets after it, as
// in "Root(A(B)) Other".
std::string Outline(const CTreeNode* first) {
    std::string outline;
    for (const CTreeNode* n = first; n; n = n->pSibling) {
        if (!outline.empty()) outline += ' ';
        outline += n->csLabel.str();
        if (n->pChild) outline += "(" + Outline(n->pChild) + ")";
    }
    return outline;
}

// The menu is opened on Leaf; while it is open other code deletes a node,
// and then a node command is chosen. A deletion that takes Leaf with it
// leaves no node chosen, so the command does what it does without one:
// Insert Child adds a first top-level node, the others do nothing.
TEST(CommandsAfterADeletion, ActOnTheChosenNodeOnlyWhileItLives) {
    static constexpr UINT commands[] = {ID_INSERT_CHILD, ID_INSERT_SIBLING, ID_DELETE_NODE, ID_MODIFY_NODE_TEXT, ID_CHANGE_NODE_COLOR};
    struct Case {
        const char* name;
        const char* deleted;  // label of the node deleted; nullptr for HTOPNODE
        bool kept;            // Leaf lives on and stays chosen
        const char* outline[std::size(commands)];  // the tree after each command
    };
    const Case cases[] = {
        {"the chosen node", "Leaf", false,
         {"New Root(A(B(C))) Other", "Root(A(B(C))) Other", "Root(A(B(C))) Other", "Root(A(B(C))) Other", "Root(A(B(C))) Other"}},
        {"its parent", "C", false, {"New Root(A(B)) Other", "Root(A(B)) Other", "Root(A(B)) Other", "Root(A(B)) Other", "Root(A(B)) Other"}},
        {"an ancestor three levels up", "A", false, {"New Root Other", "Root Other", "Root Other", "Root Other", "Root Other"}},
        {"its top-level node", "Root", false, {"New Other", "Other", "Other", "Other", "Other"}},
        {"every node, through HTOPNODE", nullptr, false, {"New", "", "", "", ""}},
        {"an unrelated node", "Other", true,
         {"Root(A(B(C(Leaf(New)))))", "Root(A(B(C(Leaf New))))", "Root(A(B(C)))", "Root(A(B(C(New))))", "Root(A(B(C(Leaf))))"}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < std::size(commands); ++i) {
            const UINT id = commands[i];
            SCOPED_TRACE(std::string(c.name) + ", command " + std::to_string(id));
            PaneHost host;
            CTreeNode* other = host.Add(HTOPNODE, "Other");
            CTreeNode* root = host.Add(HTOPNODE, "Root");
            CTreeNode* a = host.Add(root, "A");
            CTreeNode* leaf = host.Add(host.Add(host.Add(a, "B"), "C"), "Leaf");
            CTreeNode* deleted = HTOPNODE;
            for (CTreeNode* n : std::initializer_list<CTreeNode*>{leaf, leaf->pParent, a, root, other})
                if (c.deleted && n->csLabel == c.deleted) deleted = n;
            ASSERT_TRUE(!c.deleted || deleted != HTOPNODE);

            NodeTextUser user(NodeTextUser::Confirm, "New", true);
            ScopedCommonDialogAnswers answers;
            answers.acceptColor(RGB(200, 0, 0));
            host.RightClick(PaneHost::Centre(leaf), [&](MenuPopupDriver& popup) {
                host.pane.DeleteNode(deleted, TRUE);
                EXPECT_EQ(host.pane.m_pSelected, c.kept ? leaf : nullptr);
                if (!c.kept && host.pane.m_pSelected) {
                    popup.Close();  // the command would act on a freed node
                    return;
                }
                popup.Click(popup.IndexOfId(id));
            });
            host.Settle();

            EXPECT_EQ(Outline(host.pane.m_pTopNode->pChild), c.outline[i]);
            EXPECT_EQ(host.pane.m_pSelected, nullptr);
            const bool asksForText = id == ID_INSERT_CHILD || (c.kept && (id == ID_INSERT_SIBLING || id == ID_MODIFY_NODE_TEXT));
            EXPECT_EQ(user.shown(), asksForText ? 1 : 0);
            EXPECT_EQ(answers.colorDialogs().size(), c.kept && id == ID_CHANGE_NODE_COLOR ? 1u : 0u);
        }
    }
}

}  // namespace
