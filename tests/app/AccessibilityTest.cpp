// What a screen reader learns of the tree view holding the sample, of its
// context menu and of the dialogs, through the toolkit's accessibility API.

#include "app/SampleContent.h"
#include "treeview/BranchPane.h"
#include "treeview/BranchPaneIds.h"

#include "platform/base/Messages.h"
#include "platform/base/Utf8.h"
#include "platform/dialog/ColorDialog.h"
#include "platform/dialog/FileDialog.h"
#include "platform/dialog/FontDialog.h"
#include "platform/testing/AccessTesting.h"
#include "platform/testing/CommonDialogAnswers.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/KeyTesting.h"
#include "platform/testing/MenuTesting.h"
#include "platform/testing/ScriptSamples.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives a tree view through code calls, keys, mouse clicks and accessible actions, and compares
// what the accessibility API reports with the view's own nodes. SampleHost owns the windows and
// the pane, and its Settle brings painting and queued events up to date before the next look.
// ExpectTreeMatchesView checks a whole tree at one moment, while AccessEventRecorder collects the
// events told between two calls of Take. Menus and modal dialogs run inside the call that opens
// them, so the hooks that answer them are set up beforehand and the checks on what they saw come
// afterwards.
constexpr int kWidth = 300, kHeight = 200;

// Holds a 300 by 200 view inside a top-level window 20 larger each way, which leaves a margin of
// 10 around it. The members are destroyed in reverse order, so the host window goes before the
// pane; the destructor body therefore has to part the pane from the view and destroy the view
// first, while all three still exist.
class SampleHost {
public:
    SampleHost() : m_host(kWidth + 20, kHeight + 20) {
        // For a child window the menu argument carries the control's identifier, here 1000, hence
        // the cast.
        view = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, kWidth, kHeight, m_host, reinterpret_cast<HMENU>(UINT_PTR(1000)), nullptr, nullptr);
        // The pane takes over the messages of the plain window just created, so this has to come
        // before the content is loaded and before the first paint.
        pane.SubclassWindow(view);
        LoadSampleContent(pane);
        pane.InvalidateRect(nullptr, TRUE);
        Settle();
    }
    ~SampleHost() {
        // Unhooking comes before DestroyWindow, so that the view's last messages no longer go
        // through the pane.
        pane.UnsubclassWindow();
        DestroyWindow(view);
    }
    // Handles what is queued, paints at once, then handles what the paint itself queued, such as
    // the further update a painted widget asks for when its paint invalidated the window again.
    // Tests call it before reading node rectangles or expecting a quiet view.
    void Settle() {
        PumpEvents();
        PaintNow(view);
        PumpEvents();
    }
    HWND top() const { return m_host; }

    CBranchPane pane;
    HWND view = nullptr;

private:
    ScopedHostWindow m_host;
};

// Lists the shown nodes in the order of the walk, which the tests pair index by index with the
// accessible children. The top node only holds the others and is not listed; when it has no child
// the list is empty, as after everything is deleted.
std::vector<CTreeNode*> ShownNodes(CBranchPane& pane) {
    std::vector<CTreeNode*> nodes;
    if (pane.m_pTopNode->pChild)
        WalkShownNodes(pane.m_pTopNode->pChild, [&](CTreeNode* node, int) {
            nodes.push_back(node);
            return true;
        });
    return nodes;
}

// The label as drawn text shows it, in UTF-8.
std::string Shown(const CString& label) {
    std::string shown;
    const std::string text = label.str();
    for (std::size_t i = 0; i < text.size();) {
        // An ampersand is dropped and the character after it kept without being looked at again,
        // so a doubled one leaves one behind: "Tom && &Jerry" becomes "Tom & Jerry". A lone
        // ampersand at the very end has nothing after it and ends the loop.
        if (text[i] == '&' && ++i >= text.size()) break;
        char32_t code;
        // Advances by the number of bytes the character took, so a multi-byte character is read
        // whole and its later bytes are never tested for an ampersand.
        i += std::size_t(ReadCharacter(text.data() + i, text.size() - i, &code));
        AppendUtf8(shown, code);
    }
    return shown;
}

// Every child against the node it stands for.
void ExpectTreeMatchesView(SampleHost& host, const std::string& after) {
    SCOPED_TRACE(after);
    const AccessibleView tree = DescribeWindow(host.view);
    EXPECT_EQ(tree.role, "tree");
    const std::vector<CTreeNode*> nodes = ShownNodes(host.pane);
    const std::vector<AccessibleView> items = DescribeChildren(host.view);
    // The loop below indexes both lists with the same i, so they must be equally long. A failure
    // here leaves only this helper; the calling test goes on with its next change.
    ASSERT_EQ(items.size(), nodes.size());
    CRect client;
    GetClientRect(host.view, &client);
    // Node rectangles are in the view's client coordinates and the accessible ones in screen
    // coordinates; this offset turns one into the other.
    POINT origin{0, 0};
    ClientToScreen(host.view, &origin);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const CTreeNode* node = nodes[i];
        const AccessibleView& item = items[i];
        SCOPED_TRACE(item.name);
        EXPECT_EQ(item.role, "tree item");
        EXPECT_EQ(item.name, Shown(node->csLabel));
        int level = 0, position = 1, siblings = 0;
        // Counts the steps up to the top node, so a node directly below it has level 0 here and is
        // described as "level 1".
        for (const CTreeNode* up = node->pParent; up != host.pane.m_pTopNode; up = up->pParent) ++level;
        for (const CTreeNode* s = node->pParent->pChild; s; s = s->pSibling) {
            ++siblings;
            // When s is the node's predecessor, siblings already counts s, so the node comes one
            // later. For the third of four children the match is at the second, position becomes 3
            // and siblings ends at 4, giving "3 of 4". A first child has no predecessor and keeps
            // the initial 1.
            if (s->pSibling == node) position = siblings + 1;
        }
        EXPECT_EQ(item.description, "level " + std::to_string(level + 1) + ", " + std::to_string(position) + " of " + std::to_string(siblings));
        // A leaf must have none of these three states, whatever its bOpen says, since each
        // expectation asks for a child first.
        EXPECT_EQ(item.states.count("expandable"), node->pChild ? 1u : 0u);
        EXPECT_EQ(item.states.count("expanded"), node->pChild && node->bOpen ? 1u : 0u);
        EXPECT_EQ(item.states.count("collapsed"), node->pChild && !node->bOpen ? 1u : 0u);
        EXPECT_EQ(item.states.count("focusable"), 1u);
        CRect onScreen = node->rNode;
        onScreen.OffsetRect(origin.x, origin.y);
        EXPECT_EQ(item.rect, onScreen);
        CRect visible;
        // IntersectRect reports whether the two overlap at all, so a node cut by the edge of the
        // client area still counts as on screen.
        EXPECT_EQ(item.states.count("offscreen"), visible.IntersectRect(&node->rNode, &client) ? 0u : 1u);
        EXPECT_EQ(item.actions, (std::vector<std::string>{"expand", "collapse", "Toggle"}));
    }
}

// Finds the first shown node that has children, open or closed. Closing a node keeps its children,
// so calling this again after a toggle finds the same node, which is how the tests close and
// reopen one. It gives null when no shown node has any.
CTreeNode* FirstWithChildren(CBranchPane& pane) {
    for (CTreeNode* node : ShownNodes(pane))
        if (node->pChild) return node;
    return nullptr;
}

// A right click on the node and a left click on the menu row `id`; the
// command runs before this returns.
void ChooseOn(SampleHost& host, CTreeNode* node, UINT id) {
    // The hook has to exist before the click, because the menu opens and is answered inside
    // MouseClick. The click goes to the middle of the node's rectangle, so the view must have been
    // settled since its last change.
    ScopedMenuHook hook([&](MenuPopupDriver& popup) { popup.Click(popup.IndexOfId(id)); });
    MouseClick(host.view, (node->rNode.left + node->rNode.right) / 2, (node->rNode.top + node->rNode.bottom) / 2, TestButton::Right);
    host.Settle();
}

TEST(Accessibility, TreeItemsFollowTheShownNodesOnTheSampleAndAfterEachChange) {
    SampleHost host;
    ExpectTreeMatchesView(host, "the sample");
    CBranchPane& pane = host.pane;
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a node closed", [&] { pane.ToggleNode(FirstWithChildren(pane), TRUE); }},
        {"a node opened again", [&] { pane.ToggleNode(FirstWithChildren(pane), TRUE); }},
        {"a child inserted", [&] { pane.InsertChild(pane.m_pTopNode->pChild, "Tom && &Jerry", 0, TRUE, TRUE); }},
        {"a sibling inserted", [&] { pane.InsertSibling(pane.m_pTopNode->pChild, "after", 0, TRUE, TRUE); }},
        {"labels in every script inserted", [&] {
             for (const ScriptSample& sample : kScriptSamples)
                 pane.InsertChild(HTOPNODE, CString(sample.text), 0, TRUE, TRUE);
         }},
        {"a subtree deleted", [&] { pane.DeleteNode(FirstWithChildren(pane), TRUE); }},
        {"scrolled down", [&] { pane.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0); }},
        {"everything deleted", [&] { pane.DeleteNode(HTOPNODE, TRUE); }},
    };
    // The changes build on one another in the table's order, and each looks up its node only when
    // it runs, since earlier ones may have moved or deleted nodes. The last leaves no node, so the
    // comparison then expects an empty list of children.
    for (const auto& c : changes) {
        c.change();
        host.Settle();
        ExpectTreeMatchesView(host, c.what);
    }
}

// The item at a point is the first whose rectangle holds it, as it is
// among all the items, after changes as before them.
TEST(Accessibility, TheItemAtAPointIsTheOneWhoseRectangleHoldsIt) {
    SampleHost host;
    CBranchPane& pane = host.pane;
    POINT origin{0, 0};
    ClientToScreen(host.view, &origin);
    // The first round probes the sample as loaded; the toggle at its end closes a node, so the
    // second round would catch rectangles kept from before the change. The toggle after the second
    // round is not checked.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "after a close" : "the sample");
        const std::vector<AccessibleView> items = DescribeChildren(host.view);
        for (int y = -2; y < kHeight + 2; y += 5)
            for (int x : {0, 20, 40, 150, kWidth - 6}) {
                const POINT at{origin.x + x, origin.y + y};
                const AccessibleView* expected = nullptr;
                for (const AccessibleView& item : items) {
                    // Keeps the first match in child order. The pointer leads into items, which
                    // stays unchanged for the whole round.
                    if (!expected && CRect(item.rect).PtInRect(at)) expected = &item;
                }
                AccessibleView found;
                // Where no rectangle holds the point, as in the row at y = -2 above the client
                // area, the lookup must say that it found nothing.
                ASSERT_EQ(DescribeChildAt(host.view, at, found), expected != nullptr) << x << "," << y;
                if (expected) {
                    EXPECT_EQ(found.rect, expected->rect) << x << "," << y;
                }
            }
        pane.ToggleNode(FirstWithChildren(pane), TRUE);
    }
}

// A screen reader hears a label's characters: UTF-8 as it is, and each
// byte outside a UTF-8 sequence as its Windows-1252 character.
TEST(Accessibility, NamesInEveryScript) {
    SampleHost host;
    // The sample's nodes go first, so that the children left are exactly the script samples and
    // can be matched by index.
    host.pane.DeleteNode(HTOPNODE, TRUE);
    // A child inserted at the top goes first.
    for (std::size_t i = std::size(kScriptSamples); i-- > 0;)
        host.pane.InsertChild(HTOPNODE, CString(kScriptSamples[i].text), 0, TRUE, TRUE);
    host.Settle();
    const std::vector<AccessibleView> items = DescribeChildren(host.view);
    ASSERT_EQ(items.size(), std::size(kScriptSamples));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ScriptSample& sample = kScriptSamples[i];
        // A sample marked as not typable is compared with this one fixed text instead of its own
        // bytes.
        EXPECT_EQ(items[i].name, sample.typable ? std::string(sample.text) : std::string("café Ã xâ‚ õÿ í¡€ À¯ end"))
            << sample.name;
    }
}

// The context menu's header row and a window's title carry the characters
// of their text too.
TEST(Accessibility, TheMenuHeaderAndTheWindowTitleInOtherScripts) {
    SampleHost host;
    CTreeNode* node = host.pane.m_pTopNode->pChild;
    // The label is written straight into the node, which tells the view nothing, so the
    // invalidation and Settle below have to follow before the node's rectangle is used for the
    // click.
    node->csLabel = "Καλημέρα 你好 مرحبا";
    host.pane.InvalidateRect(nullptr, TRUE);
    host.Settle();
    const CPoint at((node->rNode.left + node->rNode.right) / 2, (node->rNode.top + node->rNode.bottom) / 2);
    std::vector<AccessibleView> rows;
    {
        ScopedMenuHook hook([&](MenuPopupDriver& popup) {
            // The rows can be described only while the popup is open; Escape then closes it so
            // that MouseClick can return.
            rows = DescribeOpenPopup(host.top());
            popup.PressKey(MenuKey::Escape);
        });
        MouseClick(host.view, at.x, at.y, TestButton::Right);
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].name, "Καλημέρα 你好 مرحبا");
    SetWindowTextA(host.top(), "Ελληνικά 日本語");
    EXPECT_EQ(DescribeWindow(host.top()).name, "Ελληνικά 日本語");
}

TEST(Accessibility, ActionsActAsAClickWould) {
    SampleHost host;
    CTreeNode* node = FirstWithChildren(host.pane);
    // Looks the index up afresh for each step from the nodes shown at that moment, as the
    // accessible children are addressed by position.
    const auto indexOf = [&] {
        const std::vector<CTreeNode*> nodes = ShownNodes(host.pane);
        return int(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
    };
    const struct {
        const char* action;
        BOOL openAfter;
    } steps[] = {
        {"expand", TRUE},  // already open: nothing changes
        {"collapse", FALSE}, {"collapse", FALSE}, {"expand", TRUE}, {"Toggle", FALSE}, {"Toggle", TRUE},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        const int before = int(DescribeChildren(host.view).size());
        const BOOL wasOpen = node->bOpen;
        // The action has to report success even when the node is already in the state asked for,
        // as with "expand" on an open node.
        ASSERT_TRUE(DoChildAction(host.view, indexOf(), step.action));
        EXPECT_EQ(node->bOpen, step.openAfter);
        // Checked before Settle, whose paint would clear the update region. An action that changes
        // nothing must not ask for a repaint.
        EXPECT_EQ(WindowHasUpdateRegion(host.view), wasOpen != step.openAfter);
        host.Settle();
        const int after = int(DescribeChildren(host.view).size());
        EXPECT_EQ(after == before, wasOpen == step.openAfter);
        ExpectTreeMatchesView(host, step.action);
    }
}

TEST(Accessibility, ChangesAreToldAsTheyHappen) {
    SampleHost host;
    CBranchPane& pane = host.pane;
    DescribeChildren(host.view);  // a screen reader has looked
    AccessEventRecorder recorder;
    CTreeNode* first = pane.m_pTopNode->pChild;
    // A node with exactly one shown child that is a leaf.
    CTreeNode* parent = pane.InsertChild(first, "parent", 0, TRUE, TRUE);
    // With this one leaf below it, closing or opening the parent hides or shows exactly one item,
    // so the expected events can be listed in full.
    pane.InsertChild(parent, "leaf", 0, TRUE, TRUE);
    recorder.Take();
    // The cases share one tree and depend on their order. "insert hidden" closes the parent and
    // discards that event, so the child added inside must tell nothing; "delete" first opens it
    // again, and the node inserted last, being the first child, is told before "leaf", with the
    // parent after both.
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> events;
    } cases[] = {
        {"close", [&] { pane.ToggleNode(parent, TRUE); }, {"destroyed leaf", "state-changed parent"}},
        {"open", [&] { pane.ToggleNode(parent, TRUE); }, {"created leaf", "state-changed parent"}},
        {"insert shown", [&] { pane.InsertSibling(parent, "new", 0, TRUE, TRUE); }, {"created new"}},
        {"insert hidden", [&] { pane.ToggleNode(parent, FALSE); pane.InsertChild(parent, "hidden", 0, TRUE, TRUE); recorder.Take(); }, {}},
        {"rename", [&] {
             ScopedDialogHook typist([&](DialogDriver& dialog) {
                 recorder.Take();  // the menu's own events
                 // Empties the box that holds the old label, so that only the typed text becomes
                 // the new one.
                 SetWindowTextA(dialog.Control(IDC_NODE_TEXT), "");
                 dialog.TypeText(IDC_NODE_TEXT, "renamed");
                 dialog.PressKey(DialogKey::Enter);
             });
             ChooseOn(host, parent, ID_MODIFY_NODE_TEXT);
         }, {"name-changed renamed"}},
        {"colour", [&] { pane.SetNodeColor(parent, RGB(1, 2, 3), TRUE); }, {"look-changed renamed"}},
        {"delete", [&] { pane.ToggleNode(parent, FALSE); recorder.Take(); pane.DeleteNode(parent, TRUE); }, {"destroyed hidden", "destroyed leaf", "destroyed renamed"}},
        {"scroll", [&] { pane.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0); }, {"scrolled"}},
        {"scroll at the end", [&] { pane.SendMessage(WM_VSCROLL, SB_BOTTOM, 0); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Taken before Settle, so the events must have been told by the time the change returns,
        // not at the next paint. The second Take below drops whatever settling adds, keeping it
        // out of the next case.
        EXPECT_EQ(recorder.Take(), c.events);
        host.Settle();
        recorder.Take();
    }
}

TEST(Accessibility, TheFocusNodeIsTheFocusedItemAndItsMovesAreTold) {
    SampleHost host;
    SetFocus(host.view);
    host.Settle();
    // Taken once for the whole test: the keys pressed below only move the focus, so the nodes and
    // their order stay as they are.
    const std::vector<CTreeNode*> nodes = ShownNodes(host.pane);
    EXPECT_EQ(DescribeChildren(host.view)[0].states.count("focused"), 1u);
    AccessEventRecorder recorder;
    const struct {
        UINT key;
        std::vector<std::string> events;
    } keys[] = {
        {VK_DOWN, {"focus " + Shown(nodes[1]->csLabel)}},
        {VK_DOWN, {"focus " + Shown(nodes[2]->csLabel)}},
        {VK_UP, {"focus " + Shown(nodes[1]->csLabel)}},
        {VK_HOME, {"focus " + Shown(nodes[0]->csLabel)}},
        {VK_HOME, {}},
    };
    for (const auto& k : keys) {
        KeyClick(host.view, k.key);
        host.Settle();
        std::vector<std::string> focus;
        // Moving the focus may tell other events too; only those that begin with "focus " are
        // compared. The second Home finds the focus already on the first node and must tell
        // nothing.
        for (const std::string& e : recorder.Take())
            if (e.rfind("focus ", 0) == 0) focus.push_back(e);
        EXPECT_EQ(focus, k.events);
        const std::vector<AccessibleView> items = DescribeChildren(host.view);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].states.count("focused"), nodes[i] == host.pane.GetFocusNode() ? 1u : 0u) << items[i].name;
    }
}

// The focus events told (the menu rows highlighted too), leaving out the
// other events.
std::vector<std::string> FocusEvents(AccessEventRecorder& recorder) {
    std::vector<std::string> focus;
    // Take also empties the recorder, so each call covers only what was told since the one before.
    for (const std::string& e : recorder.Take())
        if (e.rfind("focus ", 0) == 0) focus.push_back(e);
    return focus;
}

// A command run from the context menu on the node whose node-text dialog is
// answered with `label`.
void InsertOn(SampleHost& host, CTreeNode* node, UINT id, const char* label) {
    // The dialog runs inside ChooseOn, so the hook that fills it in must already be in place and
    // outlive that call.
    ScopedDialogHook typist([&](DialogDriver& dialog) {
        dialog.TypeText(IDC_NODE_TEXT, label);
        dialog.PressKey(DialogKey::Enter);
    });
    ChooseOn(host, node, id);
}

TEST(Accessibility, TheFocusIsToldAfterAnInsertAndWhenTheViewTakesTheKeyboard) {
    SampleHost host;
    // Another control to take the keyboard from the view.
    HWND other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host.top(), nullptr, nullptr, nullptr);
    SetFocus(host.view);
    host.Settle();
    CBranchPane& pane = host.pane;
    CTreeNode* first = pane.m_pTopNode->pChild;
    // The names are kept as text now because first->pSibling changes later: "Yew" is inserted
    // between the first node and the one that was second. Once "Yew" is deleted, the focus is
    // expected on that former second node.
    const std::string firstName = Shown(first->csLabel), secondName = Shown(first->pSibling->csLabel);
    DescribeChildren(host.view);  // a screen reader has looked
    AccessEventRecorder recorder;
    // The item a screen reader takes as the focus is the one told last; the
    // view taking the keyboard back as the dialog closes may tell the node
    // the dialog was opened on before the new one.
    const struct {
        const char* what;
        std::function<void()> step;
        std::string last;  // empty: nothing told
    } steps[] = {
        {"insert child", [&] { InsertOn(host, first, ID_INSERT_CHILD, "Zed"); }, "focus Zed"},
        {"back up to the parent", [&] { KeyClick(host.view, VK_UP); }, "focus " + firstName},
        {"insert sibling", [&] { InsertOn(host, first, ID_INSERT_SIBLING, "Yew"); }, "focus Yew"},
        {"the keyboard goes elsewhere", [&] { SetFocus(other); }, ""},
        {"and comes back", [&] { SetFocus(host.view); }, "focus Yew"},
        {"the focus node goes while the view has not the keyboard", [&] {
             // The keyboard goes away first and the events of that move are discarded, so anything
             // told afterwards would come from the deletion. The new focus node may be told only
             // when the view gets the keyboard back, in the next step.
             SetFocus(other);
             host.Settle();
             recorder.Take();
             pane.DeleteNode(first->pSibling, TRUE);  // Yew
         }, ""},
        {"the view takes it again", [&] { SetFocus(host.view); }, "focus " + secondName},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        host.Settle();
        const std::vector<std::string> told = FocusEvents(recorder);
        // An empty list becomes an empty string, so a step with an empty expectation fails if any
        // focus event was told. For the others only the last one counts.
        EXPECT_EQ(told.empty() ? std::string() : told.back(), s.last);
    }
    DestroyWindow(other);
}

TEST(Accessibility, OpeningOrClosingTheFocusNodeTellsItAgainWithItsState) {
    // The toolkit's bridge drops the open state's change; the focus item is
    // told anew, which a screen reader reads whole, state and all.
    SampleHost host;
    SetFocus(host.view);
    host.Settle();
    CBranchPane& pane = host.pane;
    CTreeNode* focus = pane.GetFocusNode();
    // The second node to toggle must lie outside the focus node's subtree, since the focus node is
    // closed by the time it is used. When the first node with children is the focus node itself,
    // the search goes on among its later siblings.
    CTreeNode* other = FirstWithChildren(pane) == focus ? nullptr : FirstWithChildren(pane);
    for (CTreeNode* n = focus->pSibling; !other && n; n = n->pSibling)
        if (n->pChild) other = n;
    ASSERT_TRUE(focus->pChild && other);
    const std::string name = Shown(focus->csLabel);
    DescribeChildren(host.view);
    AccessEventRecorder recorder;
    const auto told = [&] {
        std::vector<std::string> events;
        for (const std::string& e : recorder.Take())
            if (e.rfind("focus ", 0) == 0 || e.rfind("state-changed ", 0) == 0) events.push_back(e);
        return events;
    };
    // The focus node starts open, so Left, Right and Space leave it closed, open and closed.
    // Toggling the other node must tell only that node's state and leave the focus item collapsed,
    // with no new focus event.
    const struct {
        const char* what;
        std::function<void()> step;
        std::vector<std::string> events;
        const char* state;  // of the focus item afterwards
    } steps[] = {
        {"Left closes", [&] { KeyClick(host.view, VK_LEFT); }, {"state-changed " + name, "focus " + name}, "collapsed"},
        {"Right opens", [&] { KeyClick(host.view, VK_RIGHT); }, {"state-changed " + name, "focus " + name}, "expanded"},
        {"Space closes", [&] { KeyClick(host.view, VK_SPACE); }, {"state-changed " + name, "focus " + name}, "collapsed"},
        {"another node toggled", [&] { pane.ToggleNode(other, TRUE); }, {"state-changed " + Shown(other->csLabel)}, "collapsed"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        host.Settle();
        EXPECT_EQ(told(), s.events);
        const std::vector<AccessibleView> items = DescribeChildren(host.view);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].name, name);
        EXPECT_EQ(items[0].states.count("focused"), 1u);
        EXPECT_EQ(items[0].states.count(s.state), 1u);
    }
}

TEST(Accessibility, AHostedCommonDialogIsOneDialogNamedByItsTitle) {
    // The frame around the toolkit's dialog is the dialog; the toolkit's
    // dialog inside it is neither a second one nor named.
    struct Case {
        const char* title;
        std::function<void()> run;
    } cases[] = {
        {"Color", [] { CColorDialog(0x804000, CC_FULLOPEN).DoModal(); }},
        {"Font", [] { CFontDialog(nullptr, CF_SCREENFONTS).DoModal(); }},
        {"Open", [] { CFileDialog(TRUE, nullptr, nullptr, OFN_EXPLORER, "Bitmap Files (*.bmp)|*.bmp||").DoModal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AccessibleView frame;
        std::vector<AccessibleView> inside;
        // The callback looks at the dialog while it is open, as DoModal returns only after it has
        // been cancelled. The results are copied out and checked after the run.
        ScopedCommonDialogCloser closer(ScopedCommonDialogCloser::Cancel, {.act = [&](HWND hwnd) {
            frame = DescribeWindow(hwnd);
            inside = DescribeChildren(hwnd);
        }});
        c.run();
        EXPECT_EQ(frame.role, "dialog");
        EXPECT_EQ(frame.name, c.title);
        ASSERT_FALSE(inside.empty());
        for (const AccessibleView& child : inside) {
            EXPECT_NE(child.role, "dialog");
            // Buttons are exempt from the check for an empty name; any other child that carried a
            // name would be read out beside the frame's title.
            if (child.role != "button") {
                EXPECT_EQ(child.name, "");  // the caption's close box is named
            }
        }
    }
}

TEST(Accessibility, TheContextMenuListsItsRowsAndChoosesByAction) {
    SampleHost host;
    CTreeNode* node = host.pane.m_pTopNode->pChild;
    const CPoint at((node->rNode.left + node->rNode.right) / 2, (node->rNode.top + node->rNode.bottom) / 2);
    std::vector<AccessibleView> rows;
    std::vector<std::string> focusEvents;
    // Stays false if the hook never runs or any link of the chain below fails. The chain is
    // evaluated left to right: pressing the header is refused, the popup is still open, pressing
    // Delete Node succeeds, and the popup is then closed.
    bool chosen = false;
    {
        ScopedMenuHook hook([&](MenuPopupDriver& popup) {
            // Created inside the hook, so it records what the two Down presses tell and not the
            // opening of the menu.
            AccessEventRecorder recorder;
            popup.PressKey(MenuKey::Down);
            popup.PressKey(MenuKey::Down);
            focusEvents = recorder.Take();
            rows = DescribeOpenPopup(host.top());
            // The greyed header offers nothing to press.
            chosen = !DoPopupRowAction(host.top(), popup.IndexOfId(ID_NODE_HEADER), "Press") && popup.IsOpen() &&
                     DoPopupRowAction(host.top(), popup.IndexOfId(ID_DELETE_NODE), "Press") && !popup.IsOpen();
        });
        MouseClick(host.view, at.x, at.y, TestButton::Right);
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].name, Shown(node->csLabel));
    EXPECT_EQ(rows[0].states.count("disabled"), 1u);
    EXPECT_TRUE(rows[0].actions.empty());
    int separators = 0;
    for (const AccessibleView& row : rows) {
        if (row.role == "separator") {
            // Separators are only counted; the role and name expected of a menu item don't apply
            // to them.
            ++separators;
            continue;
        }
        EXPECT_EQ(row.role, "menu item");
        EXPECT_FALSE(row.name.empty());
    }
    EXPECT_GT(separators, 0);
    ASSERT_EQ(focusEvents.size(), 2u);
    EXPECT_EQ(focusEvents[1], "focus " + rows[2].name);
    EXPECT_EQ(rows[2].states.count("focused"), 1u);
    EXPECT_TRUE(chosen);
    host.Settle();
    EXPECT_NE(host.pane.m_pTopNode->pChild, node);  // Delete Node was chosen
}

}  // namespace
