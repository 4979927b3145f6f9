// The tree view from the keyboard: keys given to the view's widget as real
// keys are, so that they pass through the platform's translation into key
// and character messages. Sequences of keys on a small tree, with the focus
// node, the open states and the scroll position they leave; the focus cue;
// type-ahead; the keyboard's context menu and node commands.

#include "PaintTestSupport.h"

#include "bench/GeneratedTree.h"

#include "platform/testing/DialogTesting.h"
#include "platform/testing/KeyTesting.h"
#include "platform/testing/MenuTesting.h"
#include "treeview/BranchPaneIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace painttest;

namespace {

// Lies above the one-byte range of virtual key codes, so it can't be mistaken for a real key in
// the same list. Press turns it into VK_MULTIPLY with the keypad flag.
constexpr UINT kStar = 0x10000;  // keypad asterisk in a sequence

// Apple (Apricot, Avocado (Almond)), Banana, Cherry (Cranberry), Cherry
// closed: six shown nodes of one line each, 108 pixels in a client area 100
// high, so the bar is shown and the scroll limit is 17.
class Keys : public ::testing::Test {
protected:
    // The test framework runs this before a test's body, and the table tests call it again inside
    // their loops, so it has to work on a fixture that is already filled. It replaces the view and
    // reassigns the node pointers together.
    void SetUp() override {
        // A fresh view for every case of a table.
        hosted.reset();
        // The reset above destroys the previous view before this one is built; a plain assignment
        // would construct the second while the first still existed.
        hosted = std::make_unique<HostedPane>(200, 100);
        CRecordingPane& view = host().view();
        // A new child goes in front of its siblings, so nodes are inserted in reverse of the order
        // shown: Cherry, Banana, Apple gives Apple, Banana, Cherry, and Avocado goes in before
        // Apricot.
        cherry = view.InsertChild(HTOPNODE, "Cherry", 0, TRUE, FALSE);
        cranberry = view.InsertChild(cherry, "Cranberry", 0, TRUE, FALSE);
        // Nodes start open, so this one call gives the starting state "++-". It comes after
        // Cranberry's insertion, which leaves Cherry with a hidden child for the tests to reveal
        // or to miss.
        view.ToggleNode(cherry, FALSE);
        banana = view.InsertChild(HTOPNODE, "Banana", 0, TRUE, FALSE);
        apple = view.InsertChild(HTOPNODE, "Apple", 0, TRUE, FALSE);
        avocado = view.InsertChild(apple, "Avocado", 0, TRUE, FALSE);
        almond = view.InsertChild(avocado, "Almond", 0, TRUE, FALSE);
        apricot = view.InsertChild(apple, "Apricot", 0, TRUE, FALSE);
        // Layout and scroll bar are brought up to date before a test reads rectangles or sends
        // keys, and the view takes the focus last, once it has been painted.
        view.InvalidateRect(nullptr, TRUE);
        host().PaintSettled();
        SetFocus(host().hwnd());
    }
    HostedPane& host() { return *hosted; }

    // Sends the keys in order and settles painting once, after the last. The focus, open states
    // and scroll position read afterwards are therefore the result of the whole sequence.
    void Press(const std::vector<UINT>& keys) {
        for (UINT key : keys) {
            if (key == kStar)
                KeyClick(host().hwnd(), VK_MULTIPLY, TEST_KEYPAD);
            else
                KeyClick(host().hwnd(), key);
        }
        host().PaintSettled();
    }
    // Returns the label as stored, not as drawn, so a mnemonic's '&' stays in the text that
    // expectations compare with. A view without a focus node gives "(none)" instead of
    // dereferencing null.
    std::string FocusLabel() {
        CTreeNode* focus = host().view().GetFocusNode();
        return focus ? std::string(focus->csLabel.GetString()) : std::string("(none)");
    }
    // One sign per node that has children, in the fixed order Apple, Avocado, Cherry: "+--" means
    // that Apple alone is open. It reads the nodes directly, so those three must still be in the
    // tree.
    std::string OpenStates() const {
        return std::string(apple->bOpen ? "+" : "-") + (avocado->bOpen ? "+" : "-") + (cherry->bOpen ? "+" : "-");
    }
    int Position() { return GetScrollPos(host().hwnd(), SB_VERT); }

    // The node pointers below refer to the tree of this view. They go stale at the reset in SetUp
    // and are valid again once it has inserted the new nodes.
    std::unique_ptr<HostedPane> hosted;
    CTreeNode *apple = nullptr, *apricot = nullptr, *avocado = nullptr, *almond = nullptr;
    CTreeNode *banana = nullptr, *cherry = nullptr, *cranberry = nullptr;
};

TEST_F(Keys, SequencesMoveTheFocusOpenCloseAndScroll) {
    struct Case {
        const char* keys;
        // The asterisk case shows why some sequences are long: Down, Down reaches Avocado, Left
        // closes it, Home returns to Apple and Left closes that too. The asterisk then has two
        // closed levels to open, and "++-" proves that it reached the inner one and left Cherry
        // alone.
        std::vector<UINT> sequence;
        const char* focus;
        const char* open;  // Apple, Avocado, Cherry
        // A line is 108 / 6 = 18 pixels. Cherry spans 90 to 108 and needs scrolling, to 16;
        // opening it and stepping to Cranberry adds one line, 16 + 18 = 34. The asterisk on Cherry
        // opens it without moving the focus, so the position stays at 16.
        int position;
    } cases[] = {
        {"none", {}, "Apple", "++-", 0},
        {"Down", {VK_DOWN}, "Apricot", "++-", 0},
        {"Down into an open child's child", {VK_DOWN, VK_DOWN, VK_DOWN}, "Almond", "++-", 0},
        {"Down to the last fully shown node", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, "Banana", "++-", 0},
        {"Down past the bottom scrolls it into view", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, "Cherry", "++-", 16},
        {"Down at the last node stays", {VK_END, VK_DOWN}, "Cherry", "++-", 16},
        {"Up at the first node stays", {VK_UP}, "Apple", "++-", 0},
        {"Up out of a subtree to its last shown node", {VK_END, VK_UP, VK_UP}, "Almond", "++-", 16},
        {"End then Home", {VK_END, VK_HOME}, "Apple", "++-", 0},
        {"Right on an open node goes to its first child", {VK_RIGHT}, "Apricot", "++-", 0},
        {"Right on a leaf does nothing", {VK_DOWN, VK_RIGHT}, "Apricot", "++-", 0},
        {"Left on an open node closes it", {VK_LEFT}, "Apple", "-+-", 0},
        {"Left on a leaf goes to its parent", {VK_DOWN, VK_LEFT}, "Apple", "++-", 0},
        {"Left on a top-level leaf does nothing", {VK_END, VK_UP, VK_LEFT}, "Banana", "++-", 16},
        {"Left twice: parent, then closed", {VK_DOWN, VK_DOWN, VK_DOWN, VK_LEFT, VK_LEFT}, "Avocado", "+--", 0},
        {"Right opens a closed node, then enters it", {VK_END, VK_RIGHT, VK_RIGHT}, "Cranberry", "+++", 34},
        {"Space toggles", {VK_SPACE}, "Apple", "-+-", 0},
        {"Space twice", {VK_SPACE, VK_SPACE}, "Apple", "++-", 0},
        {"Keypad asterisk opens the whole subtree", {VK_DOWN, VK_DOWN, VK_LEFT, VK_HOME, VK_LEFT, kStar}, "Apple", "++-", 0},
        {"Keypad asterisk on a closed node", {VK_END, kStar}, "Cherry", "+++", 16},
        {"Page Down: the last node within a client height", {VK_NEXT}, "Cherry", "++-", 16},
        {"Page Down, Page Up", {VK_NEXT, VK_PRIOR}, "Apple", "++-", 0},
        {"Page Down at the end stays", {VK_END, VK_NEXT}, "Cherry", "++-", 16},
        {"Keys the view leaves alone", {VK_TAB, VK_RETURN, VK_ESCAPE}, "Apple", "++-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Open states, focus and scroll position all carry over between key presses, so without a
        // new view a case would start from where the previous one ended.
        SetUp();
        Press(c.sequence);
        EXPECT_EQ(FocusLabel(), c.focus);
        EXPECT_EQ(OpenStates(), c.open);
        EXPECT_EQ(Position(), c.position);
    }
}

TEST_F(Keys, TypingMovesToTheNextLabelWithWhatWasTypedInTheLastSecond) {
    struct Step {
        const char* typed;
        // The limit is inclusive. After "a" has moved to Apricot, an "l" 1000 ms later extends the
        // search to "al" and finds Almond; at 1001 ms it is a new search for "l", which matches
        // nothing, and the focus stays on Apricot.
        LONG pause;  // milliseconds before the characters
    };
    struct Case {
        const char* what;
        // A first letter searches from the node after the focus, while a longer prefix may match
        // the focus node itself: "a" leaves Apple for Apricot, and "ap" then stays there. A
        // repeated letter counts as another step, so "aa" goes on to Avocado.
        std::vector<Step> steps;
        const char* focus;
    } cases[] = {
        {"a letter", {{"b", 0}}, "Banana"},
        {"upper case matches too", {{"C", 0}}, "Cherry"},
        {"a letter steps past the focus node", {{"a", 0}}, "Apricot"},
        {"the same letter again steps on", {{"aa", 0}}, "Avocado"},
        {"a prefix may stay on the focus node", {{"ap", 0}}, "Apricot"},
        {"a longer prefix", {{"al", 0}}, "Almond"},
        {"letters a second apart start again", {{"a", 0}, {"l", 1001}}, "Apricot"},
        {"letters within the second continue", {{"a", 0}, {"l", 1000}}, "Almond"},
        {"the search wraps to the top", {{"c", 0}, {"a", 2000}}, "Apple"},
        {"hidden nodes are not searched", {{"cr", 0}}, "Cherry"},
        {"nothing matches", {{"z", 0}}, "Apple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Message times come from this clock, so a pause of a second costs no real waiting and the
        // 1000 and 1001 ms cases don't depend on the machine's speed.
        ScopedMessageClock clock;
        for (const Step& step : c.steps) {
            clock.Advance(step.pause);
            TypeKeys(host().hwnd(), step.typed);
        }
        EXPECT_EQ(FocusLabel(), c.focus);
    }
}

// Labels in other scripts, and one stored as Windows-1252 bytes, are found
// by their first characters in either case; a character outside ASCII
// arrives as several bytes and is searched for once whole.
TEST_F(Keys, TypingFindsLabelsInAnyScriptWithoutRegardToCase) {
    struct Case {
        const char* what;
        const char* typed;
        const char* focus;
    } cases[] = {
        {"a Greek small letter finds the capital", "ε", "Ελλάδα"},
        {"capitals find small letters", "ЁЛ", "ёлка"},
        {"the same Greek letter again steps on", "ωω", "ωραίο"},
        {"Chinese", "你", "你好"},
        {"a longer Chinese prefix", "日本", "日本語"},
        {"a Windows-1252 label", "é", "\xC9t\xE9"},
        {"an emoji", "😀", "😀 smile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CRecordingPane& view = host().view();
        // Each label goes in at the front, so the tree shows them from last to first, above Apple.
        // 日曜 thus stands before 日本語: typing 日 stops at 日曜, and only the second character, read
        // together with the first, moves on to 日本語.
        for (const char* label : {"😀 smile", "\xC9t\xE9", "日本語", "日曜", "你好", "ωραίο", "ёлка", "Ωμέγα", "Ελλάδα"})
            view.InsertChild(HTOPNODE, label, 0, TRUE, FALSE);
        host().PaintSettled();
        ScopedMessageClock clock;
        TypeKeys(host().hwnd(), c.typed);
        EXPECT_EQ(FocusLabel(), c.focus);
    }
}

TEST_F(Keys, TypingMatchesTheLabelsAsDrawn) {
    // '&' marks a mnemonic: "&Zed" is drawn and named "Zed", "Tom && Jerry"
    // as "Tom & Jerry".
    struct Case {
        // The '&' case must leave the focus on Apple although "&Zed" is stored with that character
        // in front. In "tom &" one typed '&' has to match the stored pair "&&".
        const char* typed;
        const char* focus;
    } cases[] = {
        {"z", "&Zed"},
        {"ze", "&Zed"},
        {"&", "Apple"},  // no label is drawn starting with '&'
        {"tom &", "Tom && Jerry"},
        {"tom & j", "Tom && Jerry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        host().view().InsertSibling(cherry, "Tom && Jerry", 0, TRUE, FALSE);
        host().view().InsertSibling(cherry, "&Zed", 0, TRUE, FALSE);
        host().PaintSettled();
        ScopedMessageClock clock;
        TypeKeys(host().hwnd(), c.typed);
        EXPECT_EQ(FocusLabel(), c.focus);
    }
}

TEST_F(Keys, TheFocusCueIsDrawnOnlyOnceTheKeyboardIsUsed) {
    // The outline of a node's rectangle, as the view shows it.
    auto outline = [this](const CRect& r) {
        // The order matters to the check further down: top and bottom pixel for each x, then left
        // and right pixel for each y. Corners appear in both parts. The right and bottom edges of
        // the rectangle are exclusive, hence the - 1.
        std::vector<COLORREF> pixels;
        for (int x = r.left; x < r.right; ++x) {
            pixels.push_back(WindowPixel(host().hwnd(), x, r.top));
            pixels.push_back(WindowPixel(host().hwnd(), x, r.bottom - 1));
        }
        for (int y = r.top; y < r.bottom; ++y) {
            pixels.push_back(WindowPixel(host().hwnd(), r.left, y));
            pixels.push_back(WindowPixel(host().hwnd(), r.right - 1, y));
        }
        return pixels;
    };
    // Rectangles and pixels are taken before any key or click, as the picture without a cue that
    // later states are compared with.
    const CRect appleRect = apple->rNode, apricotRect = apricot->rNode;
    const std::vector<COLORREF> apple0 = outline(appleRect), apricot0 = outline(apricotRect);

    // The view has the focus, but no key was pressed: nothing is drawn, and
    // a click moves the focus node without showing it.
    MouseClick(host().hwnd(), 100, 30);
    host().PaintSettled();
    EXPECT_EQ(FocusLabel(), "Apricot");
    EXPECT_EQ(outline(apricotRect), apricot0);

    // The first key of the test both moves the focus from Apricot to Apple and makes the cue
    // visible.
    KeyClick(host().hwnd(), VK_UP);
    host().PaintSettled();
    ASSERT_EQ(FocusLabel(), "Apple");
    // The expected pixels are computed from the earlier rectangle, so a node that had moved or
    // changed size would make the comparison meaningless.
    ASSERT_EQ(apple->rNode, appleRect);
    // Every other pixel of the outline inverted, starting at the corner.
    std::vector<COLORREF> dotted = apple0;
    // Steps through the vector by twos, in the order in which the lambda filled it. A pixel is
    // inverted where x + y is even; since this depends on the position alone, a corner gets the
    // same value in both of its entries. XOR with 0xFFFFFF flips all three colour bytes.
    std::size_t i = 0;
    for (int x = appleRect.left; x < appleRect.right; ++x, i += 2) {
        if ((x + appleRect.top) % 2 == 0) dotted[i] ^= 0xFFFFFF;
        if ((x + appleRect.bottom - 1) % 2 == 0) dotted[i + 1] ^= 0xFFFFFF;
    }
    for (int y = appleRect.top; y < appleRect.bottom; ++y, i += 2) {
        if ((appleRect.left + y) % 2 == 0) dotted[i] ^= 0xFFFFFF;
        if ((appleRect.right - 1 + y) % 2 == 0) dotted[i + 1] ^= 0xFFFFFF;
    }
    EXPECT_EQ(outline(appleRect), dotted);
    // Ties the computed pattern to a known colour: it holds only if the corner is one of the
    // inverted pixels.
    EXPECT_EQ(WindowPixel(host().hwnd(), appleRect.left, appleRect.top), kBlack);
    // Apricot had the focus before the key, so this also shows that no part of a cue is left on
    // the node the focus came from.
    EXPECT_EQ(outline(apricotRect), apricot0);

    // Without the focus the view draws no cue.
    SetFocus(GetParent(host().hwnd()));
    host().PaintSettled();
    EXPECT_EQ(outline(appleRect), apple0);
}

TEST_F(Keys, ClosingAnAncestorMovesTheFocusToIt) {
    Press({VK_DOWN, VK_DOWN, VK_DOWN});
    ASSERT_EQ(FocusLabel(), "Almond");
    host().view().ToggleNode(apple, TRUE);
    EXPECT_EQ(FocusLabel(), "Apple");
    // Reopening Apple shows Almond again, but the focus stays where the closing put it; the
    // earlier focus node is not restored.
    host().view().ToggleNode(apple, TRUE);
    EXPECT_EQ(FocusLabel(), "Apple");
}

TEST_F(Keys, ShiftF10AndTheMenuKeyOpenTheMenuAtTheFocusNodeAsARightClickWould) {
    for (bool menuKey : {false, true}) {
        SCOPED_TRACE(menuKey ? "Menu key" : "Shift+F10");
        SetUp();
        KeyClick(host().hwnd(), VK_END);  // Cherry, scrolled into view
        host().PaintSettled();
        CRect screen;
        std::vector<UINT> ids;
        CTreeNode* selected = nullptr;
        {
            // The menu's rectangle, its items and the selection are read while the menu is open
            // and kept in outer variables, so that the checks can follow after the hook is gone.
            ScopedMenuHook hook([&](MenuPopupDriver& menu) {
                screen = menu.ScreenRect();
                for (int i = 0; i < menu.ItemCount(); ++i)
                    ids.push_back(menu.ItemId(i));
                selected = host().view().m_pSelected;
            });
            if (menuKey)
                KeyClick(host().hwnd(), VK_APPS);
            else
                KeyClick(host().hwnd(), VK_F10, TEST_SHIFT);
        }
        EXPECT_EQ(selected, cherry);
        // The menu's corner belongs at the node's left edge, 9 pixels down, which is the middle of
        // an 18-pixel line. rNode is in client coordinates and already includes the scrolling done
        // by End, so converting to screen coordinates is all that remains.
        POINT at{cherry->rNode.left, cherry->rNode.top + 9};
        ClientToScreen(host().hwnd(), &at);
        EXPECT_EQ(screen.TopLeft(), CPoint(at.x, at.y));
        // Fatal on a mismatch, because the lines below index into the vector.
        ASSERT_EQ(ids.size(), 16u);
        EXPECT_EQ(ids[0], UINT(ID_NODE_HEADER));
        EXPECT_EQ(ids[2], UINT(ID_INSERT_CHILD));
    }
}

TEST_F(Keys, TheMenuTakesHomeEndAndFirstLetters) {
    std::vector<UINT> highlighted;
    UINT chosenCommand = 0;
    ScopedMenuHook hook([&](MenuPopupDriver& menu) {
        // Records the command of the highlighted item, or 0 when there is none, so a lost
        // highlight shows up in the list instead of indexing with a negative number.
        auto note = [&] { highlighted.push_back(menu.Highlighted() >= 0 ? menu.ItemId(menu.Highlighted()) : 0); };
        menu.PressKey(MenuKey::End);
        note();
        menu.PressKey(MenuKey::Home);
        note();
        // Repeated 's' walks through the items that start with it, in either case. 'x' matches
        // nothing and leaves the highlight alone, which is why ID_SET_DEFAULT_COLOR is expected
        // twice; 'd' has to wrap from the last item back to the top.
        for (char c : {'s', 's', 'S', 'x', 't', 'd', 'i'}) {
            menu.TypeChar(c);
            note();
        }
        menu.PressKey(MenuKey::Enter);
    });
    {
        ScopedDialogHook dialogs([&](DialogDriver& dialog) { chosenCommand = dialog.TemplateId(); });
        KeyClick(host().hwnd(), VK_APPS);
        // Events are pumped inside the scope of the dialog hook, so a dialog that opens only after
        // the key has been handled still meets it.
        PumpEvents();
    }
    EXPECT_EQ(highlighted, (std::vector<UINT>{ID_TOGGLE_MENU_SOUND, ID_NODE_HEADER, ID_SET_LINES_COLOR, ID_SET_FONT,
                                              ID_SET_DEFAULT_COLOR, ID_SET_DEFAULT_COLOR, ID_TOGGLE_MENU_SOUND,
                                              ID_DELETE_NODE, ID_INSERT_CHILD}));
    // Enter chose Insert Child, whose dialog opened.
    EXPECT_EQ(chosenCommand, UINT(IDD_NODE_TEXT));
}

TEST_F(Keys, DeleteMovesTheFocusToTheNextSiblingElseThePreviousElseTheParent) {
    struct Case {
        // The four paths cover the order of preference: Apricot has a next sibling; Avocado and
        // Cherry are last and fall back to the one before; Almond is an only child and falls back
        // to its parent.
        std::vector<UINT> toNode;
        const char* deleted;
        const char* focus;
    } cases[] = {
        {{VK_DOWN}, "Apricot", "Avocado"},
        {{VK_DOWN, VK_DOWN}, "Avocado", "Apricot"},
        {{VK_DOWN, VK_DOWN, VK_DOWN}, "Almond", "Avocado"},
        {{VK_END}, "Cherry", "Banana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        SetUp();
        Press(c.toNode);
        // Makes sure that the key is about to delete the intended node; otherwise a wrong path
        // could pass or fail for an unrelated reason.
        ASSERT_EQ(FocusLabel(), c.deleted);
        KeyClick(host().hwnd(), VK_DELETE);
        PumpEvents();
        // Asks the view, not the fixture's pointers, one of which now names the node just removed.
        // The selection must be empty as well, so that it doesn't refer to that node.
        EXPECT_EQ(FocusLabel(), c.focus);
        EXPECT_EQ(host().view().m_pSelected, nullptr);
    }
}

TEST_F(Keys, InsertAndCtrlNInsertAChildOfTheFocusNode) {
    // Screen readers keep Insert for themselves, so Ctrl+N does the same.
    struct Case {
        const char* keys;
        // The modifiers have to match exactly. Windows also reports AltGr as Ctrl+Alt, so that
        // combination belongs to typing characters and must not insert.
        UINT key, modifiers;
        bool inserts;
    } cases[] = {
        {"Insert", VK_INSERT, 0, true},
        {"Ctrl+N", 'N', TEST_CONTROL, true},
        {"N", 'N', 0, false},
        {"Ctrl+Shift+N", 'N', TEST_CONTROL | TEST_SHIFT, false},
        {"Ctrl+Alt+N", 'N', TEST_CONTROL | TEST_ALT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        Press({VK_DOWN, VK_DOWN});  // Avocado
        // Stays false if no dialog opens, which lets the same body check the keys that must do
        // nothing.
        bool asked = false;
        {
            ScopedDialogHook dialogs([&](DialogDriver& dialog) {
                asked = true;
                dialog.TypeText(IDC_NODE_TEXT, "Hass");
                dialog.PressKey(DialogKey::Enter);
            });
            KeyClick(host().hwnd(), c.key, c.modifiers);
            PumpEvents();
        }
        EXPECT_EQ(asked, c.inserts);
        // A new child becomes the first one, so pChild is Hass after an insertion and still Almond
        // otherwise. Almond also guarantees that pChild is never null here.
        EXPECT_EQ(avocado->pChild->csLabel == "Hass", c.inserts);
        EXPECT_EQ(FocusLabel(), c.inserts ? "Hass" : "Avocado");
    }
}

TEST_F(Keys, InsertAndF2RunTheirCommandsOnTheFocusNode) {
    Press({VK_DOWN, VK_DOWN});  // Avocado
    {
        ScopedDialogHook dialogs([](DialogDriver& dialog) {
            dialog.TypeText(IDC_NODE_TEXT, "Hass");
            dialog.PressKey(DialogKey::Enter);
        });
        KeyClick(host().hwnd(), VK_INSERT);
        PumpEvents();
    }
    // The second half depends on this: the focus has moved to the new node, so F2 edits Hass and
    // not Avocado.
    ASSERT_EQ(avocado->pChild->csLabel, "Hass");
    EXPECT_EQ(FocusLabel(), "Hass");

    CString shown;
    {
        ScopedDialogHook dialogs([&](DialogDriver& dialog) {
            shown = dialog.ControlText(IDC_NODE_TEXT);
            // The text is expected to be added to the label already in the box, giving "Hass
            // avocado"; a dialog that opened with the whole label selected would lose "Hass".
            dialog.TypeText(IDC_NODE_TEXT, " avocado");
            dialog.PressKey(DialogKey::Enter);
        });
        KeyClick(host().hwnd(), VK_F2);
        PumpEvents();
    }
    EXPECT_EQ(shown, "Hass");
    EXPECT_EQ(avocado->pChild->csLabel, "Hass avocado");
    // The dialog gave the focus back to the view.
    EXPECT_EQ(GetFocus(), host().hwnd());
}

}  // namespace

namespace {

// Page Up and Page Down in trees of every shape: a page takes the focus to
// the last node that starts within a client height below the focus node's
// start (at least the next node), or the first that starts within one above
// (at least the one before). Where each node starts comes from the full
// layout pass, one node after another; a node without room starts where the
// one before it ends.
struct PageShape {
    // Also becomes part of the test's name, so it may contain only letters, digits and underscores
    // and has to be unique among the shapes.
    const char* name;
    void (*build)(CBranchPane& view);
};

// Builds 400 nodes from a generator with a fixed seed. Parents are drawn from all the nodes so
// far, with the root among them, so depth and number of siblings vary. About one node in six is
// closed right after its insertion, and nodes added under it later stay hidden.
void OrdinaryTree(CBranchPane& view) {
    std::vector<CTreeNode*> nodes{HTOPNODE};
    unsigned state = 7;
    // A linear congruential step that relies on unsigned arithmetic wrapping around. The low bits
    // of such a sequence repeat after short periods, so the shift drops eight of them before the
    // callers take remainders.
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < 400; ++i) {
        static const char* const labels[] = {"", "one", "two words", "a label long enough to wrap in the view", "x"};
        CTreeNode* node = view.InsertChild(nodes[next() % nodes.size()], labels[next() % 5], 0, TRUE, FALSE);
        nodes.push_back(node);
        if (next() % 6 == 0)
            view.ToggleNode(node, FALSE);
    }
}

// Found by the test framework through its name and signature; without it, a failing parameter
// would be printed as raw bytes.
void PrintTo(const PageShape& shape, std::ostream* out) { *out << shape.name; }

class PageKeys : public ::testing::TestWithParam<PageShape> {};

TEST_P(PageKeys, LandWhereAPageOfTheViewTakesThem) {
    // Six lines to a page, so that nodes start exactly a page apart.
    HostedPane host(200, 108);
    CRecordingPane& view = host.view();
    GetParam().build(view);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    SetFocus(host.hwnd());

    // Where the full pass puts each shown node, as a running sum of heights.
    CRect client;
    GetClientRect(host.hwnd(), &client);
    std::vector<CTreeNode*> shown;
    std::vector<long long> tops;
    {
        HDC screen = GetDC(nullptr);
        CDC dc;
        // The layout pass needs a device context to measure text in, so a memory one serves and
        // nothing reaches the window. The screen's context is needed only to create it and is
        // released at once.
        dc.CreateCompatibleDC(CDC::FromHandle(screen));
        ReleaseDC(nullptr, screen);
        // Text must be measured in the view's own font, or lines would wrap elsewhere and the
        // heights would differ. The old font goes back before the context is deleted, so the
        // view's font isn't left selected in it.
        CFont* old = dc.SelectObject(&view.m_Font);
        view.DrawNodesRecursive(&dc, view.m_pTopNode->pChild, client.left + view.m_iIndent, view.m_iPadding, client);
        dc.SelectObject(old);
        dc.DeleteDC();
        // Starts are summed from the heights instead of read from rNode, so a node of height 0
        // gets the same start as the node after it and the list never decreases. The two searches
        // below rely on that when they stop at the first node out of range.
        long long run = 0;
        WalkShownNodes(view.m_pTopNode->pChild, [&](CTreeNode* node, int) {
            shown.push_back(node);
            tops.push_back(run);
            const CRect r = node->rNode;
            run += r.Height();
            return true;
        });
    }
    const long long page = client.Height();
    const std::size_t n = shown.size();
    // With 18-pixel lines and a page of 108, node 6 starts at 108, exactly a page below node 0,
    // and is reached because the comparison is inclusive. If the next node already starts more
    // than a page away, the focus still moves by one, but not past the last node.
    auto down = [&](std::size_t from) {
        std::size_t to = from;
        while (to + 1 < n && tops[to + 1] <= tops[from] + page)
            ++to;
        return to == from ? std::min(from + 1, n - 1) : to;
    };
    // The mirror image: from node 6 at 108 the limit is 0, so node 0 is reached. The test of from
    // keeps the unsigned index from wrapping below zero at the first node.
    auto up = [&](std::size_t from) {
        std::size_t to = from;
        while (to > 0 && tops[to - 1] >= tops[from] - page)
            --to;
        return to == from ? (from ? from - 1 : 0) : to;
    };

    // In a tree of a single node, n - 2 wraps around to a huge index and 1 is past the end; the
    // loop below skips both.
    std::vector<std::size_t> starts{0, 1, n / 3, n / 2, n - 2, n - 1};
    // Adds up to six more starting points, in places where several nodes share one start and a
    // page could stop on the wrong one of them.
    for (std::size_t i = 1; i < n && starts.size() < 12; ++i)
        if (tops[i] == tops[i - 1])
            starts.push_back(i);  // where nodes without room begin
    for (std::size_t from : starts) {
        if (from >= n)
            continue;
        SCOPED_TRACE(::testing::Message() << "from node " << from << " of " << n << ", starting at " << tops[from]);
        // The focus is set directly, since walking there by keys would be slow in a tree of a
        // million nodes. It is set again before Page Up so that both keys start from the same
        // node.
        view.m_pFocus = shown[from];
        KeyClick(host.hwnd(), VK_NEXT);
        EXPECT_EQ(view.GetFocusNode(), shown[down(from)]) << "Page Down";
        view.m_pFocus = shown[from];
        KeyClick(host.hwnd(), VK_PRIOR);
        EXPECT_EQ(view.GetFocusNode(), shown[up(from)]) << "Page Up";
    }
}

// Runs the test once per shape; the last argument names each run after its shape instead of by
// number.
INSTANTIATE_TEST_SUITE_P(Shapes, PageKeys,
                         ::testing::Values(PageShape{"MillionSiblings", bench::ManySiblings},
                                           PageShape{"ChainHundredThousandDeep", bench::DeepChain},
                                           PageShape{"EightMiBLabelWithoutBlanks", bench::HugeLabel}, PageShape{"OrdinaryTree", OrdinaryTree}),
                         [](const ::testing::TestParamInfo<PageShape>& info) { return std::string(info.param.name); });

}  // namespace
