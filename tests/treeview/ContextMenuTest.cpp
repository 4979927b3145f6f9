// The tree view's right-click menu: which rows it shows for a node and for
// empty space, how they are drawn and which sounds they play, and that
// nothing is left behind.

#include "tests/treeview/ContextMenuTestHarness.h"

#include "platform/base/ResourceCounts.h"
#include "platform/sound/Sound.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/SoundRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace ctxtest;

// Highlighting a command row is expected to make two calls: a stop with these flags and an empty
// name, then a start with the flags below and the row's file name.
constexpr DWORD kStopFlags = SND_PURGE | SND_NOWAIT;
constexpr DWORD kStartFlags = SND_FILENAME | SND_ASYNC | SND_NOWAIT;

// One expected menu item, compared field by field with what the popup held. A separator has id 0,
// MF_SEPARATOR and two empty strings; the header has a label but an empty wav.
struct Row {
    UINT id;
    UINT flags;  // as appended, before the owner-draw flag
    const char* label;
    const char* wav;
};

// The rows below the header, for a menu with (greyed 0) or without
// (greyed MF_GRAYED) a node.
std::vector<Row> CommandRows(UINT greyed) {
    // Fourteen rows: eleven commands and three separators. Insert Child takes no `greyed`, because
    // without a node it still has work to do: it adds a top-level node. The four commands after it
    // need a node to act on.
    return {
        {ID_INSERT_CHILD, 0, "Insert Child", "insertChild.wav"},
        {ID_INSERT_SIBLING, greyed, "Insert Sibling", "insertSibling.wav"},
        {ID_DELETE_NODE, greyed, "Delete Node", "deleteNode.wav"},
        {ID_MODIFY_NODE_TEXT, greyed, "Modify Node Text", "modifyNodeText.wav"},
        {ID_CHANGE_NODE_COLOR, greyed, "Change Node Color", "changeNodeColor.wav"},
        {0, MF_SEPARATOR, "", ""},
        {ID_TOGGLE_LINES, 0, "Toggle Connecting Lines", "toggleConnectingLines.wav"},
        {ID_SET_LINES_COLOR, 0, "Set Connecting Lines Color", "setConnectingLinesColor.wav"},
        {0, MF_SEPARATOR, "", ""},
        {ID_SET_FONT, 0, "Set Font", "setFont.wav"},
        {ID_SET_DEFAULT_COLOR, 0, "Set Default Text Color", "setDefaultColor.wav"},
        {ID_SET_BACKGROUND, 0, "Set Background Bitmap", "setBackgroundBitmap.wav"},
        {0, MF_SEPARATOR, "", ""},
        {ID_TOGGLE_MENU_SOUND, 0, "Toggle Menu Sound", "toggleMenuSound.wav"},
    };
}

void ExpectRows(const ShownMenu& shown, const std::vector<Row>& rows) {
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, so the calling test goes on to its own later checks.
    ASSERT_EQ(shown.items.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + " " + rows[i].label);
        EXPECT_EQ(shown.items[i].id, rows[i].id);
        // Separators are expected to be owner-drawn too, so the flag is added to each row here
        // instead of being repeated in the tables.
        EXPECT_EQ(shown.items[i].flags, rows[i].flags | MF_OWNERDRAW);
        EXPECT_EQ(shown.items[i].label, rows[i].label);
        EXPECT_EQ(shown.items[i].wav, rows[i].wav);
    }
}

// Channel by channel within `tolerance`.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    // A COLORREF holds red in the lowest byte, then green, then blue, so shifts of 0, 8 and 16
    // reach the three channels. The casts to int let the difference go negative: 0x10 against 0x20
    // gives -16, which passes with a tolerance of 24.
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// The darkest pixel inside `r` of the popup: the colour of the text's
// stems, where the glyphs cover whole pixels.
COLORREF Darkest(MenuPopupDriver& popup, const CRect& r) {
    COLORREF darkest = 0xFFFFFF;
    // One more than the sum of a white pixel (765), so the first pixel read always replaces it. An
    // empty rectangle returns the white that `darkest` starts with. Among equally dark pixels the
    // first one found is kept.
    int lowest = 3 * 255 + 1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = popup.Pixel(x, y);
            const int sum = int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF);
            if (sum < lowest) {
                lowest = sum;
                darkest = c;
            }
        }
    return darkest;
}

// Converts a point in the window's client area, as used for clicks, to the screen coordinates in
// which the popup reports its rectangle. ClientToScreen writes over its argument, hence the copy.
CPoint ToScreen(HWND window, CPoint p) {
    POINT screen = p;
    ClientToScreen(window, &screen);
    return CPoint(screen);
}

TEST(ContextMenu, ARightClickOnANodeShowsItsHeaderThenEveryRowAtTheCursor) {
    PaneHost host;
    CTreeNode* top = host.Add(HTOPNODE, "Top");
    CTreeNode* child = host.Add(top, "Child node");
    const CPoint at = PaneHost::Centre(child);

    const ShownMenu shown = host.RightClick(at);

    ASSERT_TRUE(shown.shown);
    // A node adds two rows in front of the common fourteen, making sixteen. The header is
    // MF_DISABLED, not MF_GRAYED, and the comparison of flags in ExpectRows tells the two apart.
    std::vector<Row> rows = {{ID_NODE_HEADER, MF_DISABLED, "Child node", ""}, {0, MF_SEPARATOR, "", ""}};
    for (const Row& row : CommandRows(0)) rows.push_back(row);
    ExpectRows(shown, rows);
    // The menu's top-left corner is at the cursor, in screen coordinates.
    EXPECT_EQ(shown.screenRect.TopLeft(), ToScreen(host.view, at));
    // The menu closed without a command, and that alone does not clear the selection.
    EXPECT_EQ(host.pane.m_pSelected, child);
}

TEST(ContextMenu, OffTheNodesThereIsNoHeaderAndOnlyInsertChildAmongTheNodeCommands) {
    struct Case {
        const char* name;
        bool withNodes;
        bool inIndentation;  // left of a child's label rather than below the tree
    };
    const Case cases[] = {{"empty view", false, false}, {"below every node", true, false}, {"in the indentation", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneHost host;
        CPoint at = BesideEveryNode();
        if (c.withNodes) {
            CTreeNode* top = host.Add(HTOPNODE, "Top");
            CTreeNode* child = host.Add(top, "Child");
            // Level with the child's label but 3 pixels to the left of it, so a hit test that
            // looked at the height alone would wrongly find the child.
            if (c.inIndentation) at = CPoint(child->rNode.left - 3, PaneHost::Centre(child).y);
            // A node chosen before is forgotten by the next right click.
            host.RightClick(PaneHost::Centre(top));
            // Makes sure there is a selection to lose; otherwise the null check below could pass
            // merely because nothing had ever been chosen.
            ASSERT_EQ(host.pane.m_pSelected, top);
        }

        const ShownMenu shown = host.RightClick(at);

        // The size check in ExpectRows also proves that there is no header: with one, there would
        // be sixteen rows instead of fourteen.
        ExpectRows(shown, CommandRows(MF_GRAYED));
        EXPECT_EQ(host.pane.m_pSelected, nullptr);
    }
}

// The count constructor of std::string repeats a single char, which cannot build a run of letters
// that take several bytes. A count of zero gives an empty string.
std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

TEST(ContextMenu, TheHeaderShowsTheFirst45CharactersOfTheLabelAndThreeDotsWhenLonger) {
    // At 26 characters this row sets the least width of the menu, so a shorter header does not
    // make the menu narrower.
    const std::string longest = "Set Connecting Lines Color";  // the widest row below the header
    struct Case {
        std::string label;
        std::string header;
    };
    const std::string fortyFive(45, 'x');
    const Case cases[] = {
        {fortyFive, fortyFive},
        {fortyFive + "y", fortyFive + "..."},
        {std::string(300, 'z'), std::string(45, 'z') + "..."},
        {"", ""},
        // Characters, not bytes: 45 Greek letters are 90 bytes, a Chinese
        // one is three, and a letter with its marks or an emoji sequence is
        // one character however many bytes it takes.
        {Repeat("λ", 45), Repeat("λ", 45)},
        {Repeat("中", 46), Repeat("中", 45) + "..."},
        {Repeat("e\xCC\x81", 44) + "👨‍👩‍👧" + "tail", Repeat("e\xCC\x81", 44) + "👨‍👩‍👧" + "..."},
    };
    // Every character 6 pixels wide, so that the menu's width shows what
    // was measured.
    ScopedFixedTextMetrics metrics(6, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.label.size()) + " characters");
        PaneHost host;
        CTreeNode* node = host.Add(HTOPNODE, "placeholder");
        // The click point comes from the placeholder's layout, so the same spot is hit whether the
        // label put in afterwards is empty or 300 characters long.
        const CPoint at = PaneHost::Centre(node);
        node->csLabel = CString(c.label);  // the rectangle of the last paint stays

        const ShownMenu shown = host.RightClick(at);

        ASSERT_GE(shown.items.size(), 2u);
        EXPECT_EQ(shown.items[0].id, ID_NODE_HEADER);
        EXPECT_EQ(shown.items[0].label, c.header);
        // All items share the widest label's width; the popup gives an
        // owner-drawn item 12 pixels more.
        std::vector<int> advances(c.header.size());
        // Counts characters the way the text code groups them. There is one entry per byte, and
        // bytes that continue a character hold kClusterContinues and are skipped: 45 Greek letters
        // fill 90 entries but count as 45.
        HDC screen = GetDC(nullptr);
        CDC::FromHandle(screen)->GetClusterAdvances(c.header.data(), int(c.header.size()), advances.data());
        ReleaseDC(nullptr, screen);
        const int characters = int(std::count_if(advances.begin(), advances.end(), [](int a) { return a != kClusterContinues; }));
        const int widest = std::max(characters, int(longest.size()));
        // Worked through: 45 characters give 45 * 6 + 12 = 282 pixels, a cut label has 48 with its
        // dots and gives 300, and an empty one falls back to the 26 of the longest row, 168.
        EXPECT_EQ(shown.items[0].rect.Width(), widest * 6 + 12);
        // The fixed text height of 12 plus 8 pixels that a row adds to its text.
        EXPECT_EQ(shown.items[0].rect.Height(), 12 + 8);
    }
}

TEST(ContextMenu, HighlightingARowPlaysItsSoundAfterStoppingTheOneBefore) {
    PaneHost host;
    CTreeNode* node = host.Add(HTOPNODE, "Node");
    ScopedSoundRecorder recorder;
    std::vector<SoundCall> expected;
    // Starts with a made-up entry, so that the check for emptiness below fails if the callback
    // never ran and copied the real calls.
    std::vector<SoundCall> headerCalls{{false, "x", 0}};
    host.RightClick(PaneHost::Centre(node), [&](MenuPopupDriver& popup) {
        // Drops whatever was recorded up to now, so that the list starts with the first hover.
        recorder.clear();
        // The header and the separators are silent.
        popup.Hover(0);
        popup.Hover(1);
        headerCalls = recorder.calls();
        for (int i = 2; i < popup.ItemCount(); ++i) {
            popup.Hover(i);
            // The expected file name is read from the row's own record, which ties the sound to
            // that row. The literal names checked at the end keep this from being circular.
            const auto* record = reinterpret_cast<const SoundMenuItem*>(popup.ItemData(i));
            // The inner separators are hovered but add nothing to `expected`, so a sound played
            // for one would make the recorded list too long and fail the comparison.
            if (popup.ItemId(i) == 0 || !record) continue;
            expected.push_back({false, "", kStopFlags});
            expected.push_back({true, record->m_strWavFile.str(), kStartFlags});
        }
    });
    EXPECT_TRUE(headerCalls.empty());
    // Eleven commands with a stop and a start each. It is an ASSERT because the lines below index
    // into the list.
    ASSERT_EQ(expected.size(), 2u * 11u);
    // Read after the menu has closed, so a further call made while closing it would show up here
    // as well.
    EXPECT_EQ(recorder.calls(), expected);
    EXPECT_EQ(expected[1].name, "insertChild.wav");
    EXPECT_EQ(expected.back().name, "toggleMenuSound.wav");
}

TEST(ContextMenu, GreyedRowsOnAnEmptyViewAreSilent) {
    PaneHost host;
    ScopedSoundRecorder recorder;
    host.RightClick(BesideEveryNode(), [&](MenuPopupDriver& popup) {
        // The recorder was in place before the menu opened, so opening it has to be silent too,
        // not just these four hovers.
        for (UINT id : {ID_INSERT_SIBLING, ID_DELETE_NODE, ID_MODIFY_NODE_TEXT, ID_CHANGE_NODE_COLOR}) popup.Hover(popup.IndexOfId(id));
    });
    EXPECT_TRUE(recorder.calls().empty());
}

TEST(ContextMenu, RowsAreDrawnInTheMenuColours) {
    // Pixels and rectangles are gathered here while the popup is open and compared once it has
    // closed, since the driver can read them only during the callback.
    struct Seen {
        CRect highlighted, plain, header, separator;
        COLORREF hiOuter = 0, hiFrame = 0, hiFill = 0, hiText = 0;
        COLORREF plainInside = 0, plainText = 0;
        COLORREF headerInside = 0, headerText = 0;
        COLORREF sepBar = 0, sepAbove = 0, sepEnd = 0;
    } seen;
    PaneHost host;
    CTreeNode* node = host.Add(HTOPNODE, "Node");
    host.RightClick(PaneHost::Centre(node), [&](MenuPopupDriver& popup) {
        const int hi = popup.IndexOfId(ID_DELETE_NODE);
        popup.Hover(0);   // the header does not light up...
        popup.Hover(hi);  // ...an enabled row does
        seen.highlighted = popup.ItemRect(hi);
        seen.plain = popup.ItemRect(popup.IndexOfId(ID_SET_FONT));
        seen.header = popup.ItemRect(0);
        seen.separator = popup.ItemRect(1);
        const CRect& h = seen.highlighted;
        // Three steps along the diagonal from the corner cross the edges of a highlighted row: 1
        // pixel in is still menu background, 2 is the frame, 3 is the fill.
        seen.hiOuter = popup.Pixel(h.left + 1, h.top + 1);
        seen.hiFrame = popup.Pixel(h.left + 2, h.top + 2);
        seen.hiFill = popup.Pixel(h.left + 3, h.top + 3);
        // Starts 8 pixels in and leaves out 3 at the other edges, so that the frame cannot be
        // picked as the darkest pixel. The rows without a frame below are searched over their full
        // height.
        seen.hiText = Darkest(popup, CRect(h.left + 8, h.top + 3, h.right - 3, h.bottom - 3));
        const CRect& p = seen.plain;
        seen.plainInside = popup.Pixel(p.left + 3, p.top + 3);
        seen.plainText = Darkest(popup, CRect(p.left + 8, p.top, p.right, p.bottom));
        seen.headerInside = popup.Pixel(seen.header.left + 3, seen.header.top + 3);
        seen.headerText = Darkest(popup, CRect(seen.header.left + 8, seen.header.top, seen.header.right, seen.header.bottom));
        const CRect& s = seen.separator;
        // The separator's bar lies in pixel row 2 of its 6. The row above it is background, and so
        // is the point 4 pixels from the right edge, where the bar has already ended.
        seen.sepBar = popup.Pixel(s.left + 4, s.top + 2);
        seen.sepAbove = popup.Pixel(s.left + 4, s.top + 1);
        seen.sepEnd = popup.Pixel(s.right - 4, s.top + 2);
    });
    EXPECT_EQ(seen.hiOuter, kMenuBackground);
    EXPECT_EQ(seen.hiFrame, kMenuFrame);
    EXPECT_EQ(seen.hiFill, kMenuSelectionFill);
    // Smoothed glyph edges mix text and background colour, so even the darkest pixel may be a
    // little off; 24 per channel allows for that.
    EXPECT_PRED3(Near, seen.hiText, kMenuText, 24);
    EXPECT_EQ(seen.plainInside, kMenuBackground);
    EXPECT_PRED3(Near, seen.plainText, kMenuText, 24);
    EXPECT_EQ(seen.headerInside, kMenuBackground);
    EXPECT_PRED3(Near, seen.headerText, kMenuDisabledText, 24);
    EXPECT_EQ(seen.separator.Height(), 6);
    EXPECT_EQ(seen.sepBar, kMenuFrame);
    EXPECT_EQ(seen.sepAbove, kMenuBackground);
    EXPECT_EQ(seen.sepEnd, kMenuBackground);
}

TEST(ContextMenu, AGreyedRowUnderTheMouseIsDrawnGreyedWithoutFrame) {
    PaneHost host;
    CRect r;
    COLORREF inside = 0, text = 0;
    host.RightClick(BesideEveryNode(), [&](MenuPopupDriver& popup) {
        const int greyed = popup.IndexOfId(ID_MODIFY_NODE_TEXT);
        popup.Hover(greyed);
        r = popup.ItemRect(greyed);
        // The same offset at which a highlighted row shows its frame, so finding background here
        // proves that no frame was drawn.
        inside = popup.Pixel(r.left + 2, r.top + 2);
        text = Darkest(popup, CRect(r.left + 8, r.top, r.right, r.bottom));
    });
    EXPECT_EQ(inside, kMenuBackground);
    EXPECT_PRED3(Near, text, kMenuDisabledText, 24);
}

TEST(ContextMenu, TheHeaderCannotBeChosen) {
    PaneHost host;
    CTreeNode* node = host.Add(HTOPNODE, "Node");
    host.StartCounting();
    host.RightClick(PaneHost::Centre(node), [&](MenuPopupDriver& popup) {
        // Tries both ways of choosing: a mouse click on the header, then Enter with the mouse
        // resting on it.
        popup.Click(0);
        popup.Hover(0);
        popup.PressKey(MenuKey::Enter);
    });
    host.Settle();
    EXPECT_TRUE(host.pane.commands.empty());
    EXPECT_EQ(host.pane.m_pTopNode->pChild, node);
    // Dismissed without a choice, the node stays chosen for nothing.
    EXPECT_EQ(host.pane.m_pSelected, node);
}

TEST(ContextMenu, NothingIsLeftBehindByAHundredMenus) {
    PaneHost host;
    CTreeNode* node = host.Add(HTOPNODE, "Node");
    host.Add(node, "Child");
    ScopedSoundRecorder recorder;
    // Taken once the window, its nodes and the recorder exist, so that only what the menus
    // themselves acquire can change the counts.
    const ResourceCounts before = GetResourceCounts();
    int shown = 0;
    for (int i = 0; i < 100; ++i) {
        // Alternates between a menu with a header and one without. Together with the three ways of
        // closing below this gives six combinations, each met at least 16 times in 100 rounds.
        const CPoint at = i % 2 ? PaneHost::Centre(node) : BesideEveryNode();
        host.RightClick(at, [&](MenuPopupDriver& popup) {
            ++shown;
            popup.Hover(popup.IndexOfId(ID_SET_FONT));
            // Toggle Menu Sound suits a repeated click because it opens no dialog and leaves the
            // tree alone. It also flips the sound for the menus that follow, so they run with it
            // both on and off.
            if (i % 3 == 0)
                popup.PressKey(MenuKey::Escape);
            else if (i % 3 == 1)
                popup.Click(popup.IndexOfId(ID_TOGGLE_MENU_SOUND));
            // else left open: the hook's return dismisses it
        });
        host.Settle();
    }
    // Unchanged counts would mean nothing if some menus had failed to open, so the openings are
    // counted too.
    EXPECT_EQ(shown, 100);
    EXPECT_EQ(GetResourceCounts(), before);
}

// Saves the open menu, with a row highlighted, for a look by eye. The
// picture goes to $WICKMERE_SCREENSHOT_DIR when that is set.
TEST(ContextMenu, TheOpenMenuCanBeSavedWithARowHighlighted) {
    const char* wanted = std::getenv("WICKMERE_SCREENSHOT_DIR");
    // The process id in the fallback name keeps test runs at the same time from sharing a folder.
    const std::filesystem::path dir = wanted ? std::filesystem::path(wanted) : std::filesystem::temp_directory_path() / ("wickmere-menu-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "context-menu.png";

    PaneHost host;
    CTreeNode* node = host.Add(HTOPNODE, "A node whose label is longer than forty-five characters, cut in the header");
    bool saved = false;
    host.RightClick(PaneHost::Centre(node), [&](MenuPopupDriver& popup) {
        popup.Hover(popup.IndexOfId(ID_MODIFY_NODE_TEXT));
        saved = popup.SavePng(file.string());
    });
    EXPECT_TRUE(saved);
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // Only the temporary folder is removed; a folder named by the variable may hold other files
    // and has to keep the picture.
    if (!wanted) std::filesystem::remove_all(dir);
}

}  // namespace
