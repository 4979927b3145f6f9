// The tree model of CBranchPane: construction, font and line height, the
// tree operations and the hit test.

#include "treeview/BranchPane.h"

#include "platform/base/ResourceCounts.h"
#include "platform/testing/CommonDialogAnswers.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Follows pChild and then the pSibling chain, so the labels come out in list order and cover
// direct children only. A node with no children gives an empty vector; the parent itself must not
// be null.
std::vector<std::string> ChildLabels(const CTreeNode* parent) {
    std::vector<std::string> labels;
    for (const CTreeNode* child = parent->pChild; child; child = child->pSibling)
        labels.push_back(child->csLabel.str());
    return labels;
}

// Inserts with the default text colour, which makes the colour argument 0 irrelevant, and without
// asking for a repaint. InsertChild puts the new node first, so tests that want children in
// reading order add them in reverse.
CTreeNode* Add(CBranchPane& pane, CTreeNode* parent, const char* label) {
    return pane.InsertChild(parent, label, 0, TRUE, FALSE);
}

// Holds for a node created with the default-colour flag and not yet painted or given children.
// Parent, sibling and label depend on where the node was inserted, so callers check those
// themselves.
void ExpectFreshNode(const CTreeNode* node) {
    EXPECT_TRUE(node->rNode.IsRectNull());
    EXPECT_TRUE(node->bUseDefaultTextColor);
    EXPECT_TRUE(node->bOpen);
    EXPECT_EQ(node->pChild, nullptr);
}

TEST(BranchPaneConstruction, StartsWithItsInitialState) {
    CBranchPane pane;
    EXPECT_EQ(pane.m_hWnd, nullptr);
    EXPECT_EQ(pane.m_crDefaultTextColor, 0x3A3A3Au);
    EXPECT_EQ(pane.m_crConnectingLines, 0x808080u);
    EXPECT_TRUE(pane.m_bShowLines);
    EXPECT_EQ(pane.m_bmpBackground.m_hObject, nullptr);
    EXPECT_EQ(pane.m_iDocHeight, 0);
    EXPECT_FALSE(pane.m_bScrollBarMessage);
    EXPECT_EQ(pane.m_iIndent, 16);
    EXPECT_EQ(pane.m_iPadding, 4);
    EXPECT_EQ(pane.m_pSelected, nullptr);
    EXPECT_TRUE(pane.m_bAudioOn);
    EXPECT_NE(pane.m_Font.m_hObject, nullptr);

    ASSERT_NE(pane.m_pTopNode, nullptr);
    EXPECT_EQ(pane.m_pTopNode->pParent, nullptr);
    EXPECT_EQ(pane.m_pTopNode->pSibling, nullptr);
    EXPECT_TRUE(pane.m_pTopNode->csLabel.IsEmpty());
    // The top node has to pass the same checks as an inserted one. It must start open, because the
    // hit test does not look below closed nodes.
    ExpectFreshNode(pane.m_pTopNode);

    // The font is 8 points, plain, "Arial Unicode MS", at the screen's resolution.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONT expected;
    // expected starts uninitialised, and the memcmp below also compares the bytes behind the face
    // name's terminator. The two match only if BuildLogFont writes the whole structure, not just
    // the fields it is given values for.
    CBranchPane::BuildLogFont(expected, 8, FALSE, FALSE, "Arial Unicode MS", dpi);
    EXPECT_EQ(std::memcmp(&pane.m_lf, &expected, sizeof expected), 0);
    // A negative lfHeight asks GDI for a character height instead of a cell height. At 96 dpi, 8
    // points give -MulDiv(8, 96, 72) = -11.
    EXPECT_EQ(pane.m_lf.lfHeight, -MulDiv(8, dpi, 72));
    EXPECT_STREQ(pane.m_lf.lfFaceName, "Arial Unicode MS");
}

TEST(BranchPaneFont, LineHeightIsTheHeightOfXPlusFourWithoutAWindow) {
    {
        // The fixed metrics must be in place before the pane exists, because its constructor
        // already measures the font. A text height of 14 plus 4 gives 18, and a different font
        // changes nothing while the metrics are fixed.
        ScopedFixedTextMetrics metrics(7, 14);
        CBranchPane pane;
        EXPECT_EQ(pane.m_iLineHeight, 18);
        pane.SetTextFont(12, TRUE, FALSE, "Liberation Serif");
        EXPECT_EQ(pane.m_iLineHeight, 18);
    }
    {
        ScopedFixedTextMetrics metrics(5, 30);
        CBranchPane pane;
        EXPECT_EQ(pane.m_iLineHeight, 34);
    }
    // With the real font: whatever "X" measures in the view's font, plus 4.
    CBranchPane pane;
    for (int points : {8, 20}) {
        pane.SetTextFont(points, FALSE, FALSE, "Arial Unicode MS");
        HDC screen = GetDC(nullptr);
        // The measurement has to be made with the pane's own font selected. The previous font goes
        // back in before the release, so the shared screen context does not keep a font that the
        // pane later replaces.
        HGDIOBJ old = SelectObject(screen, pane.m_Font.m_hObject);
        SIZE x{};
        ASSERT_TRUE(GetTextExtentPoint32A(screen, "X", 1, &x));
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
        // Without this check a measured height of zero would still agree with a line height of 4.
        EXPECT_GT(x.cy, 0);
        EXPECT_EQ(pane.m_iLineHeight, x.cy + 4) << points << " points";
    }
}

TEST(BranchPaneFont, ReleasesEveryContextAndKeepsOneFont) {
    const ResourceCounts before = GetResourceCounts();
    {
        CBranchPane pane;
        ResourceCounts expected = before;
        // The one extra resource a living pane may hold is its current font; any context or older
        // font left over from construction or SetTextFont would upset the equality.
        expected.fonts += 1;
        EXPECT_EQ(GetResourceCounts(), expected);
        // Two font changes in a row must leave the count where it was, so each new font replaces
        // the last one. The returned reference is the pane itself, which is what makes the
        // chaining work.
        CBranchPane& same = pane.SetTextFont(10, TRUE, TRUE, "Liberation Sans").SetTextFont(8, FALSE, FALSE, "Arial Unicode MS");
        EXPECT_EQ(&same, &pane);
        EXPECT_EQ(&pane.SetDefaultTextColor(RGB(1, 2, 3)), &pane);
        EXPECT_EQ(pane.m_crDefaultTextColor, RGB(1, 2, 3));
        EXPECT_EQ(GetResourceCounts(), expected);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(BranchPaneFont, WithAWindowMeasuresOnItsContextAndReleasesIt) {
    ScopedHostWindow host(300, 200);
    // Taken after the host window exists, so that the host's own resources are not charged to the
    // pane.
    const ResourceCounts before = GetResourceCounts();
    {
        CBranchPane pane;
        HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, host, nullptr, nullptr, nullptr);
        ASSERT_NE(placeholder, nullptr);
        ASSERT_TRUE(pane.SubclassWindow(placeholder));
        const int screenLineHeight = pane.m_iLineHeight;
        // A second baseline that includes whatever the child window and the subclassing add. The
        // checks inside this block compare with it, while the one at the end compares with the
        // state before the pane.
        const ResourceCounts withView = GetResourceCounts();
        pane.SetTextFont(8, FALSE, FALSE, "Arial Unicode MS").SetDefaultTextColor(RGB(0, 64, 128));
        EXPECT_EQ(GetResourceCounts(), withView);
        // The constructor measured on the screen's context, this call on the window's. The same
        // font must give the same height on both.
        EXPECT_EQ(pane.m_iLineHeight, screenLineHeight);
        {
            ScopedFixedTextMetrics metrics(6, 20);
            pane.SetTextFont(9, TRUE, FALSE, "Arial Unicode MS");
            // 20 from the fixed metrics plus 4.
            EXPECT_EQ(pane.m_iLineHeight, 24);
        }
        // Changes that ask for a repaint work with the window there.
        CTreeNode* node = pane.InsertChild(HTOPNODE, "A", 0, TRUE, TRUE);
        pane.InsertSibling(node, "B", 0, TRUE, TRUE);
        pane.ToggleNode(node, TRUE);
        pane.SetNodeColor(node, RGB(1, 2, 3), TRUE);
        pane.DeleteNode(node, TRUE);
        // Lets the repaints requested above run before the count is taken, so resources used while
        // painting are covered too.
        PumpEvents();
        EXPECT_EQ(GetResourceCounts(), withView);
        // The window goes while the pane is still alive, so the pane has already seen its window
        // destroyed when its destructor runs.
        DestroyWindow(placeholder);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(BranchPaneFont, AWindowThatGivesNoContextFallsBackToTheScreen) {
    ScopedHostWindow host(300, 200);
    CBranchPane pane;
    // A handle whose window is gone: GetDC gives nothing for it.
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, host, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    HDC probe = GetDC(gone);
    EXPECT_EQ(probe, nullptr);
    if (probe)
        ReleaseDC(gone, probe);

    // The pane already exists here, so its one font is part of this baseline and the count must be
    // unchanged after the font has been replaced.
    const ResourceCounts before = GetResourceCounts();
    {
        ScopedFixedTextMetrics metrics(6, 20);
        // The dead handle is stored directly, as there is no window left to subclass. It is
        // cleared again right after the call, so neither the later checks nor the destructor work
        // with it.
        pane.m_hWnd = gone;
        pane.SetTextFont(9, TRUE, FALSE, "Arial Unicode MS");
        pane.m_hWnd = nullptr;
    }
    EXPECT_EQ(pane.m_iLineHeight, 24);
    HDC screen = GetDC(nullptr);
    // The resolution must come from the screen as well, not just the text measurement. At 96 dpi,
    // 9 points give -12.
    EXPECT_EQ(pane.m_lf.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(pane.m_lf.lfWeight, FW_BOLD);
    EXPECT_NE(pane.m_Font.m_hObject, nullptr);
    // The screen contexts were released and the new font replaced the old.
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(BranchPaneFont, AbsurdPointSizesStillGiveOneUsableFont) {
    const ResourceCounts before = GetResourceCounts();
    {
        CBranchPane pane;
        ResourceCounts expected = before;
        expected.fonts += 1;
        // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // literal. The list covers both ends of the range, zero, and -1610612736, which at 96 dpi
        // scales to exactly -2147483648.
        for (int points : {-2147483647 - 1, -1610612736, -1000000, -1, 0, 1000000, 1610612736, 2147483647}) {
            SCOPED_TRACE(points);
            pane.SetTextFont(points, FALSE, FALSE, "Arial Unicode MS");
            ASSERT_NE(pane.m_Font.m_hObject, nullptr);
            // The platform makes no font taller than 2048 pixels.
            EXPECT_GT(pane.m_iLineHeight, 4);
            EXPECT_LT(pane.m_iLineHeight, 4096);
            EXPECT_EQ(GetResourceCounts(), expected);
        }
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(BranchPaneFont, LogFontFollowsSizeResolutionWeightItalicAndFace) {
    struct Case {
        int points, dpi;
        BOOL bold, italic;
        LONG height, weight;
        BYTE italicByte;
    };
    // The height is the negated, rounded points * dpi / 72: 9 at 96 gives 12, so -12, and 10 at 96
    // gives 13.33, so -13. For -1610612736 at 96 the quotient is -2147483648, whose negation does
    // not fit a LONG, so 2147483647 is expected.
    const Case cases[] = {
        {8, 96, FALSE, FALSE, -11, 0, 0},    // 10.67 rounds to 11
        {8, 120, FALSE, FALSE, -13, 0, 0},   // 13.33 rounds to 13
        {9, 96, TRUE, FALSE, -12, 700, 0},
        {3, 108, FALSE, TRUE, -5, 0, 1},     // 4.5: halves round away from zero
        {10, 96, 5, 7, -13, 700, 1},         // any non-zero flag counts
        // The most negative quotient: its negation is kept in range.
        {-1610612736, 96, FALSE, FALSE, 2147483647, 0, 0},
        {-2147483647 - 1, 72, FALSE, FALSE, 2147483647, 0, 0},
        {2147483647, 72, FALSE, FALSE, -2147483647, 0, 0},
    };
    for (const Case& c : cases) {
        LOGFONT lf;
        // Fills the structure with a non-zero pattern, so a field that BuildLogFont leaves
        // unwritten fails the zero checks below.
        std::memset(&lf, 0x55, sizeof lf);
        CBranchPane::BuildLogFont(lf, c.points, c.bold, c.italic, "Arial Unicode MS", c.dpi);
        SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.dpi << " dpi");
        EXPECT_EQ(lf.lfHeight, c.height);
        // 700 is FW_BOLD and 0 is FW_DONTCARE, so plain text leaves the weight to the font mapper.
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italicByte);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfEscapement, 0);
        EXPECT_EQ(lf.lfOrientation, 0);
        EXPECT_EQ(lf.lfUnderline, 0);
        EXPECT_EQ(lf.lfStrikeOut, 0);
        // 1 is DEFAULT_CHARSET, the only one of these fixed fields that is not zero.
        EXPECT_EQ(lf.lfCharSet, 1);
        EXPECT_EQ(lf.lfOutPrecision, 0);
        EXPECT_EQ(lf.lfClipPrecision, 0);
        EXPECT_EQ(lf.lfQuality, 0);
        EXPECT_EQ(lf.lfPitchAndFamily, 0);
        EXPECT_STREQ(lf.lfFaceName, "Arial Unicode MS");
    }

    // A face name of 40 characters is cut to its first 31, then a zero.
    const std::string face40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    ASSERT_EQ(face40.size(), 40u);
    CBranchPane pane;
    pane.SetTextFont(8, FALSE, FALSE, face40.c_str());
    // lfFaceName has room for 32 characters including the terminator. Here the 26 capitals and
    // "abcde" survive.
    EXPECT_EQ(std::string(pane.m_lf.lfFaceName), face40.substr(0, 31));
    EXPECT_EQ(pane.m_lf.lfFaceName[31], '\0');
    EXPECT_NE(pane.m_Font.m_hObject, nullptr);
    LOGFONT created{};
    // Reads the description back from the font object itself, which shows that the shortened name
    // reached the created font and not just m_lf.
    ASSERT_NE(pane.m_Font.GetLogFont(&created), 0);
    EXPECT_EQ(std::string(created.lfFaceName), face40.substr(0, 31));
}

TEST(BranchPaneTree, InsertChildPutsTheNewNodeFirst) {
    CBranchPane pane;
    CTreeNode* a = Add(pane, HTOPNODE, "A");
    EXPECT_EQ(pane.m_pTopNode->pChild, a);
    EXPECT_EQ(a->pParent, pane.m_pTopNode);
    EXPECT_EQ(a->pSibling, nullptr);
    ExpectFreshNode(a);
    EXPECT_EQ(a->csLabel, "A");

    CTreeNode* b = Add(pane, HTOPNODE, "B");
    EXPECT_EQ(ChildLabels(pane.m_pTopNode), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(b->pSibling, a);

    // The top node itself is accepted too, and a closed parent stays closed.
    Add(pane, pane.m_pTopNode, "C");
    EXPECT_EQ(ChildLabels(pane.m_pTopNode), (std::vector<std::string>{"C", "B", "A"}));
    // A new node starts open, so a single toggle closes it. Inserting below it must then leave
    // bOpen alone.
    pane.ToggleNode(a, FALSE);
    CTreeNode* a1 = Add(pane, a, "A1");
    EXPECT_FALSE(a->bOpen);
    EXPECT_EQ(a1->pParent, a);
    EXPECT_EQ(ChildLabels(a), (std::vector<std::string>{"A1"}));
}

TEST(BranchPaneTree, InsertSiblingFollowsTheGivenNode) {
    CBranchPane pane;
    CTreeNode* parent = Add(pane, HTOPNODE, "P");
    // "3" goes in before "1" because each InsertChild goes to the front; the list then reads 1, 3
    // with a gap to fill.
    CTreeNode* last = Add(pane, parent, "3");
    CTreeNode* first = Add(pane, parent, "1");

    CTreeNode* afterLast = pane.InsertSibling(last, "4", 0, TRUE, FALSE);
    EXPECT_EQ(ChildLabels(parent), (std::vector<std::string>{"1", "3", "4"}));
    EXPECT_EQ(afterLast->pParent, parent);
    EXPECT_EQ(afterLast->pSibling, nullptr);
    ExpectFreshNode(afterLast);

    // Inserting after a node that already has a sibling must splice: "1" now points to "2", and
    // "2" takes over the link to "3".
    CTreeNode* second = pane.InsertSibling(first, "2", 0, TRUE, FALSE);
    EXPECT_EQ(ChildLabels(parent), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(second->pParent, parent);

    // Between top-level nodes.
    CTreeNode* q = pane.InsertSibling(parent, "Q", 0, TRUE, FALSE);
    EXPECT_EQ(q->pParent, pane.m_pTopNode);
    EXPECT_EQ(ChildLabels(pane.m_pTopNode), (std::vector<std::string>{"P", "Q"}));
}

TEST(BranchPaneTree, OwnColourOnlyWhenNotUsingTheDefault) {
    CBranchPane pane;
    CTreeNode* own = pane.InsertChild(HTOPNODE, "own", RGB(255, 0, 0), FALSE, FALSE);
    EXPECT_FALSE(own->bUseDefaultTextColor);
    EXPECT_EQ(own->crText, RGB(255, 0, 0));
    // The same red is passed as above, but with the default flag set the node must follow the
    // pane's colour.
    CTreeNode* byDefault = pane.InsertChild(HTOPNODE, "default", RGB(255, 0, 0), TRUE, FALSE);
    EXPECT_TRUE(byDefault->bUseDefaultTextColor);
    CTreeNode* sibling = pane.InsertSibling(own, "sibling", RGB(0, 255, 0), FALSE, FALSE);
    EXPECT_FALSE(sibling->bUseDefaultTextColor);
    EXPECT_EQ(sibling->crText, RGB(0, 255, 0));

    // Passing FALSE here takes a node that followed the default colour and gives it one of its
    // own.
    pane.SetNodeColor(byDefault, RGB(0, 0, 255), FALSE);
    EXPECT_FALSE(byDefault->bUseDefaultTextColor);
    EXPECT_EQ(byDefault->crText, RGB(0, 0, 255));
}

TEST(BranchPaneTree, DeletingTheTopNodeEmptiesTheTreeAndKeepsIt) {
    CBranchPane pane;
    // Runs the test for both ways of naming the top node: the HTOPNODE handle, and null, which the
    // loop body replaces with the real m_pTopNode pointer. The cast gives both list entries the
    // same type.
    for (CTreeNode* handle : {HTOPNODE, static_cast<CTreeNode*>(nullptr)}) {
        CTreeNode* a = Add(pane, HTOPNODE, "A");
        Add(pane, a, "A1");
        Add(pane, HTOPNODE, "B");
        CTreeNode* top = pane.m_pTopNode;
        pane.DeleteNode(handle ? handle : pane.m_pTopNode, FALSE);
        // The top node must stay at the same address; only its children go. The insertion that
        // follows shows that the emptied tree can still be used.
        EXPECT_EQ(pane.m_pTopNode, top);
        EXPECT_EQ(top->pChild, nullptr);
        CTreeNode* again = Add(pane, HTOPNODE, "again");
        EXPECT_EQ(ChildLabels(top), (std::vector<std::string>{"again"}));
        EXPECT_EQ(again->pParent, top);
        // Leaves the tree empty again, so the second pass starts from the same state as the first.
        pane.DeleteNode(again, FALSE);
    }
}

TEST(BranchPaneTree, DeleteNodeUnlinksFirstMiddleLastAndOnlyChildren) {
    CBranchPane pane;
    CTreeNode* parent = Add(pane, HTOPNODE, "P");
    // Added in reverse, so the list reads a, b, c, d.
    CTreeNode* d = Add(pane, parent, "d");
    CTreeNode* c = Add(pane, parent, "c");
    Add(pane, c, "c1");
    Add(pane, c, "c2");
    Add(pane, parent, "b");
    CTreeNode* a = Add(pane, parent, "a");

    // Takes c1 and c2 with it, and b must now link to d. The pointer c must not be used after
    // this.
    pane.DeleteNode(c, FALSE);  // middle, with children
    EXPECT_EQ(ChildLabels(parent), (std::vector<std::string>{"a", "b", "d"}));
    pane.DeleteNode(a, FALSE);  // first
    EXPECT_EQ(ChildLabels(parent), (std::vector<std::string>{"b", "d"}));
    pane.DeleteNode(d, FALSE);  // last
    EXPECT_EQ(ChildLabels(parent), (std::vector<std::string>{"b"}));
    // The pointer to "b" was not kept, but it is the one child left, so it is reached through its
    // parent.
    pane.DeleteNode(parent->pChild, FALSE);  // only
    EXPECT_EQ(parent->pChild, nullptr);
    EXPECT_EQ(ChildLabels(pane.m_pTopNode), (std::vector<std::string>{"P"}));
}

TEST(BranchPaneTree, ToggleFlipsAnyNodeAndHidesLaterChildren) {
    CBranchPane pane;
    CTreeNode* leaf = Add(pane, HTOPNODE, "leaf");
    // A node without children can be closed too, and children added later are then hidden until it
    // is opened again.
    pane.ToggleNode(leaf, FALSE);
    EXPECT_FALSE(leaf->bOpen);
    CTreeNode* child = Add(pane, leaf, "child");
    // The child has a rectangle as if drawn, but its parent is closed.
    leaf->rNode = CRect(16, 4, 100, 22);
    child->rNode = CRect(32, 22, 100, 40);
    // The point (40, 30) lies inside the child's rectangle but below the leaf's, which ends at 22.
    // A null result therefore comes from the closed parent and not from a miss.
    EXPECT_EQ(pane.FindNodeByPoint(CPoint(40, 30), pane.m_pTopNode->pChild), nullptr);
    pane.ToggleNode(leaf, FALSE);
    EXPECT_TRUE(leaf->bOpen);
    EXPECT_EQ(pane.FindNodeByPoint(CPoint(40, 30), pane.m_pTopNode->pChild), child);
}

// Paints the window until it has nothing left to paint.
void PaintUntilValid(HWND window) {
    // The limit of five rounds makes a window that keeps invalidating itself fail the check below
    // instead of looping forever. ASSERT_FALSE leaves only this helper, so the calling test
    // carries on.
    for (int i = 0; i < 5 && WindowHasUpdateRegion(window); ++i)
        PaintNow(window);
    ASSERT_FALSE(WindowHasUpdateRegion(window));
}

// A toggle repaints the rows from the node down; the other operations repaint
// the whole view.
TEST(BranchPaneTree, TheInvalidateFlagAsksForARepaintOrForNothing) {
    ScopedHostWindow host(300, 200);
    CBranchPane pane;
    HWND view = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, host, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pane.SubclassWindow(view));
    CRect client;
    GetClientRect(view, &client);
    ScopedCommonDialogAnswers answers;

    struct Operation {
        const char* name;
        std::function<void(CTreeNode* first, BOOL invalidate)> run;
        bool repaintsWhenAsked;
        // Defaults to false, so only the ToggleNode row has to set it.
        bool fromTheNodeDown = false;
    };
    const Operation operations[] = {
        {"InsertChild", [&](CTreeNode*, BOOL b) { pane.InsertChild(HTOPNODE, "new", 0, TRUE, b); }, true},
        {"InsertSibling", [&](CTreeNode* first, BOOL b) { pane.InsertSibling(first, "new", 0, TRUE, b); }, true},
        {"DeleteNode", [&](CTreeNode* first, BOOL b) { pane.DeleteNode(first, b); }, true},
        {"DeleteNode(HTOPNODE)", [&](CTreeNode*, BOOL b) { pane.DeleteNode(HTOPNODE, b); }, true},
        {"ToggleNode", [&](CTreeNode* first, BOOL b) { pane.ToggleNode(first, b); }, true, true},
        {"SetNodeColor", [&](CTreeNode* first, BOOL b) { pane.SetNodeColor(first, RGB(1, 2, 3), b); }, true},
        {"SetBackgroundBitmap, a file chosen",
         [&](CTreeNode*, BOOL b) {
             // The answer is queued before the call, since SetBackgroundBitmap asks for a file
             // while it runs. The path names no existing file, yet choosing it still counts as a
             // change and must repaint.
             answers.acceptFile("/nonexistent/background.bmp");
             pane.SetBackgroundBitmap(b);
         },
         true},
        // A cancelled choice changes nothing, so nothing needs repainting.
        {"SetBackgroundBitmap, cancelled",
         [&](CTreeNode*, BOOL b) {
             answers.cancelFile();
             pane.SetBackgroundBitmap(b);
         },
         false},
    };
    for (const Operation& op : operations) {
        for (BOOL invalidate : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << op.name << (invalidate ? " TRUE" : " FALSE"));
            // Rebuilds the same small tree for each run, because some operations delete nodes or
            // add new ones. Node pointers from the previous run are dead from here on.
            pane.DeleteNode(HTOPNODE, FALSE);
            // Inserted before "first" because later insertions go to the front; "first" ends up as
            // the top row.
            CTreeNode* second = pane.InsertChild(HTOPNODE, "second", 0, TRUE, FALSE);
            pane.InsertChild(second, "child", 0, TRUE, FALSE);
            CTreeNode* first = pane.InsertChild(HTOPNODE, "first", 0, TRUE, FALSE);
            pane.InsertChild(first, "child", 0, TRUE, FALSE);
            // A full paint gives the new nodes their rectangles and leaves no update region
            // behind, so whatever is pending later was asked for by the operation.
            InvalidateRect(view, nullptr, TRUE);
            PaintUntilValid(view);

            // Worked out before the operation runs, since DeleteNode frees first. It spans the
            // full client width from the top of that row to the bottom of the view.
            const CRect firstRows(client.left, CRect(first->rNode).top, client.right, client.bottom);
            op.run(first, invalidate);
            if (invalidate && op.repaintsWhenAsked) {
                // Exactly one rectangle is expected, so a repaint that is too small, too large or
                // split into pieces fails.
                EXPECT_EQ(WindowUpdateRects(view), std::vector<CRect>{op.fromTheNodeDown ? firstRows : client});
                // The background has to be erased as well, or rows that moved or vanished would
                // leave their old pixels behind.
                EXPECT_TRUE(WindowErasePending(view));
            } else {
                EXPECT_FALSE(WindowHasUpdateRegion(view));
            }
        }
    }
    // Each queued answer must have been used up, which shows that both background operations
    // really asked for a file, with and without the repaint flag.
    EXPECT_EQ(answers.pendingAnswers(), 0);
    // The pane lets go of the window before the window is destroyed, and both happen while the
    // pane still exists.
    pane.UnsubclassWindow();
    DestroyWindow(view);
}

// A small tree with rectangles as a paint would leave them:
//   A (16,4)-(196,22), open: A1 (32,22)-(196,40), A2 (32,40)-(196,58)
//   B (16,58)-(196,76), closed, with a child B1 whose stale rectangle
//   overlaps the rows below B.
struct HitTree {
    CBranchPane pane;
    CTreeNode *a, *a1, *a2, *b, *b1;
    HitTree() {
        // Built back to front, B before A and A2 before A1, to get the display order A, A1, A2, B.
        b = Add(pane, HTOPNODE, "B");
        b1 = Add(pane, b, "B1");
        a = Add(pane, HTOPNODE, "A");
        a2 = Add(pane, a, "A2");
        a1 = Add(pane, a, "A1");
        a->rNode = CRect(16, 4, 196, 22);
        a1->rNode = CRect(32, 22, 196, 40);
        a2->rNode = CRect(32, 40, 196, 58);
        b->rNode = CRect(16, 58, 196, 76);
        b1->rNode = CRect(32, 76, 196, 94);
        // Nodes start open, so this closes B. B1 keeps the rectangle it was given above, as a node
        // does when its parent is closed after a paint.
        pane.ToggleNode(b, FALSE);
    }
};

TEST(BranchPaneHitTest, FindsTheFirstShownNodeWhoseRectangleHoldsThePoint) {
    HitTree t;
    struct Case {
        CPoint point;
        // A pointer to member, so the table names nodes by field and can be written without the
        // tree's actual addresses. Null means that no node should be found.
        CTreeNode* HitTree::*expected;
    };
    const Case cases[] = {
        {{16, 4}, &HitTree::a},       // top-left corner is inside
        {{195, 21}, &HitTree::a},     // last column and row
        {{196, 10}, nullptr},         // right edge is outside
        {{100, 22}, &HitTree::a1},    // bottom edge of A belongs to A1
        {{20, 30}, nullptr},          // indentation left of A1
        {{31, 45}, nullptr},
        {{32, 45}, &HitTree::a2},
        {{100, 75}, &HitTree::b},
        {{100, 80}, nullptr},         // B1's stale rectangle: B is closed
        {{5, 10}, nullptr},
        {{100, 200}, nullptr},        // below every node
    };
    for (const Case& c : cases) {
        CTreeNode* expected = c.expected ? t.*c.expected : nullptr;
        EXPECT_EQ(t.pane.FindNodeByPoint(c.point, t.pane.m_pTopNode->pChild), expected) << c.point.x << "," << c.point.y;
    }
    // Starting further down searches that node, its children and later siblings only.
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(20, 10), t.b), nullptr);
    // (100, 45) misses A1, which ends at 40, and is found in its next sibling A2, which covers 40
    // to 58.
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(100, 45), t.a1), t.a2);
    // Opening B makes B1 findable.
    t.pane.ToggleNode(t.b, FALSE);
    // B1 covers rows 76 to 94, so the same point that found nothing while B was closed now hits
    // it.
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(100, 80), t.pane.m_pTopNode->pChild), t.b1);
}

TEST(BranchPaneHitTest, NodeBeforeItsChildrenAndChildrenBeforeLaterSiblings) {
    HitTree t;
    // Make every rectangle cover the same point: the order of the search decides.
    for (CTreeNode* node : {t.a, t.a1, t.a2, t.b})
        node->rNode = CRect(0, 0, 50, 50);
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(10, 10), t.a), t.a);
    // An empty rectangle holds no point, so each of these resets takes one node out of the running
    // and reveals the next in search order.
    t.a->rNode = CRect();
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(10, 10), t.a), t.a1);
    t.a1->rNode = CRect();
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(10, 10), t.a), t.a2);
    t.a2->rNode = CRect();
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(10, 10), t.a), t.b);
    // A node inserted since the last paint has an empty rectangle.
    CTreeNode* fresh = Add(t.pane, HTOPNODE, "fresh");
    // fresh is now the first node, and its empty rectangle must not match even its own corner (0,
    // 0). A, A1 and A2 are empty as well, so the search runs on to B.
    EXPECT_EQ(t.pane.FindNodeByPoint(CPoint(0, 0), fresh), t.b);
}

}  // namespace
