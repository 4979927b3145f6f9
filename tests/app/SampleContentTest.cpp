// The sample tree that the main dialog loads: its shape, its labels' kinds
// and lengths, its font and colours, and that it wraps at the initial size.

#include "app/SampleContent.h"
#include "treeview/BranchPane.h"

#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lists the direct children in sibling order, the order the tests index by. The parent must not be
// null; a leaf gives an empty list.
std::vector<CTreeNode*> Children(const CTreeNode* parent) {
    std::vector<CTreeNode*> out;
    for (CTreeNode* c = parent->pChild; c; c = c->pSibling)
        out.push_back(c);
    return out;
}

// The lengths are in bytes, not letters: an accented letter stored as two UTF-8 bytes counts as
// two.
std::vector<int> Lengths(const std::vector<CTreeNode*>& nodes) {
    std::vector<int> out;
    for (const CTreeNode* n : nodes)
        out.push_back(n->csLabel.GetLength());
    return out;
}

// Reads the year by counting back from the end, so the title itself may hold anything. In the
// 18-byte example, " (" is at 10, the year at 12 and ")." at 16. The title needs at least the 8
// bytes of that ending.
int Year(const CString& title) {
    // "Some Title (1852)."
    const std::string& s = title.str();
    EXPECT_GE(s.size(), 8u);
    EXPECT_EQ(s.substr(s.size() - 8, 2), " (");
    EXPECT_EQ(s.substr(s.size() - 2), ").");
    return std::stoi(s.substr(s.size() - 6, 4));
}

class SampleContent : public testing::Test {
protected:
    // Each test gets its own pane, filled without any window attached to it.
    void SetUp() override { LoadSampleContent(pane); }
    CBranchPane pane;
};

TEST_F(SampleContent, AppliesTheFontAndTheDefaultColour) {
    // A COLORREF holds blue, green and red from high to low byte, so this is red 0, green 64, blue
    // 128.
    EXPECT_EQ(pane.m_crDefaultTextColor, 0x00804000u);
    EXPECT_STREQ(pane.m_lf.lfFaceName, "Arial Unicode MS");
    EXPECT_EQ(pane.m_lf.lfWeight, 0);
    EXPECT_EQ(pane.m_lf.lfItalic, 0);
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height rather than the cell height. At 96 dots per
    // inch, 8 points is 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, giving -11.
    EXPECT_EQ(pane.m_lf.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
}

TEST_F(SampleContent, ThreeEntriesOfFourGroupsInReverseInsertionOrder) {
    const std::vector<CTreeNode*> entries = Children(pane.m_pTopNode);
    ASSERT_EQ(entries.size(), 3u);
    // E3, E2, E1: names of 13, 12 and 8 characters.
    EXPECT_EQ(Lengths(entries), (std::vector<int>{13, 12, 8}));

    // These tables follow the displayed order, so index 0 belongs to E3 and index 2 to E1.
    const std::vector<int> lifeLengths{40, 43, 44};
    const std::vector<int> factLengths{39, 65, 33};
    const std::vector<std::vector<int>> titleLengths{{26, 22, 17}, {27, 17, 16}, {14, 12}};
    const std::vector<std::vector<int>> quoteLengths{{107, 55, 167, 71, 156}, {136, 76, 128}, {128, 30, 93, 116}};

    for (std::size_t e = 0; e < entries.size(); ++e) {
        SCOPED_TRACE(entries[e]->csLabel.str());
        const std::vector<CTreeNode*> groups = Children(entries[e]);
        // The four groups are indexed by position just below, so any other count must stop the
        // test here.
        ASSERT_EQ(groups.size(), 4u);
        CTreeNode *life = groups[0], *works = groups[1], *fact = groups[2], *quotes = groups[3];
        EXPECT_EQ(life->csLabel.GetLength(), lifeLengths[e]);
        EXPECT_EQ(life->csLabel.Left(5), "Born ");
        EXPECT_NE(life->csLabel.Find("; died "), -1);
        EXPECT_EQ(works->csLabel, "Popular works:");
        EXPECT_EQ(fact->csLabel.GetLength(), factLengths[e]);
        EXPECT_EQ(quotes->csLabel, "Personal Quotes:");
        EXPECT_EQ(life->pChild, nullptr);
        EXPECT_EQ(fact->pChild, nullptr);

        const std::vector<CTreeNode*> titles = Children(works);
        EXPECT_EQ(Lengths(titles), titleLengths[e]);
        // Compares neighbours only, starting from the second title; two titles give one
        // comparison.
        for (std::size_t t = 1; t < titles.size(); ++t)
            EXPECT_GT(Year(titles[t - 1]->csLabel), Year(titles[t]->csLabel)) << "newest first";
        EXPECT_EQ(Lengths(Children(quotes)), quoteLengths[e]);
    }

    // E1's quotations show the last inserted, the one that begins with three dots, first.
    EXPECT_EQ(Children(Children(entries[2])[3])[0]->csLabel.Left(3), "...");
    // E2's first shown quotation has an exclamation mark and parentheses.
    const CString& exclaimed = Children(Children(entries[1])[3])[0]->csLabel;
    EXPECT_NE(exclaimed.Find('!'), -1);
    EXPECT_NE(exclaimed.Find('('), -1);
    EXPECT_NE(exclaimed.Find(')'), -1);
}

TEST_F(SampleContent, ThirtyFiveOpenNodesInTheDefaultColourNeverDrawn) {
    int count = 0;
    // Each pending entry is the head of a sibling chain, which the inner loop follows to its end
    // while queueing the children it meets. Starting at the top node's child leaves the top node
    // itself uncounted.
    std::vector<const CTreeNode*> pending{pane.m_pTopNode->pChild};
    while (!pending.empty()) {
        const CTreeNode* n = pending.back();
        pending.pop_back();
        for (; n; n = n->pSibling) {
            ++count;
            EXPECT_TRUE(n->bOpen);
            EXPECT_TRUE(n->bUseDefaultTextColor);
            EXPECT_TRUE(n->rNode.IsRectNull());
            EXPECT_FALSE(n->csLabel.IsEmpty());
            if (n->pChild)
                pending.push_back(n->pChild);
        }
    }
    // 3 entries, 12 groups, 3 + 3 + 2 = 8 titles and 5 + 3 + 4 = 12 quotations make 35.
    EXPECT_EQ(count, 35);
}

TEST(SampleContentOnAWindow, RequestsNoRepaintWhileInserting) {
    ScopedHostWindow host(400, 300);
    CBranchPane pane;
    HWND view = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 376, 256, host, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pane.SubclassWindow(view));
    // Clears the painting still due from creation and subclassing, so that an update region found
    // later can only come from the loading. The limit of five keeps a view that keeps invalidating
    // itself from hanging the test.
    for (int i = 0; i < 5 && WindowHasUpdateRegion(view); ++i)
        PaintNow(view);
    ASSERT_FALSE(WindowHasUpdateRegion(view));

    LoadSampleContent(pane);
    int count = 0;
    // The callback counts a node and returns true to go on. Closed nodes would lower the count, so
    // 35 also shows that the whole tree is open.
    WalkShownNodes(pane.m_pTopNode->pChild, [&](CTreeNode*, int) { return ++count, true; });
    EXPECT_EQ(count, 35);
    EXPECT_FALSE(WindowHasUpdateRegion(view));
    // Detaches the pane while the window still exists, before the window is destroyed.
    pane.UnsubclassWindow();
    DestroyWindow(view);
}

TEST_F(SampleContent, TheAccentedLetterIsStoredAsUtf8) {
    // The last entry shown is E1, and its third group is the fact line.
    const CString& fact = Children(Children(pane.m_pTopNode)[2])[2]->csLabel;
    ASSERT_EQ(fact.GetLength(), 33);
    // The text has 32 letters, spaces and marks but 33 bytes, since the accented letter takes two.
    // The escape ends at "l" because that is not a hexadecimal digit.
    EXPECT_EQ(fact, CString("Born Ad\xC3\xA9lie Constance Wrenfield."));
}

TEST_F(SampleContent, LongQuotationsWrapAndTheTreeIsTallerThanTheView) {
    HDC screen = GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    CFont* old = dc->SelectObject(&pane.m_Font);
    // Drawing is what fills in each node's rectangle, so this call must come before the line
    // counts below. It also returns the height of the whole tree.
    const int height = pane.DrawNodesRecursive(dc, pane.m_pTopNode->pChild, pane.m_iIndent, pane.m_iPadding, CRect(0, 0, 376, 256));
    // The pane's font must be out of the device context before the context is released.
    if (old)
        dc->SelectObject(old);
    ReleaseDC(nullptr, screen);

    EXPECT_GT(height, 2 * 256);
    for (CTreeNode* entry : Children(pane.m_pTopNode))
        for (CTreeNode* quote : Children(Children(entry)[3])) {
            // Whole lines, from the height drawn divided by the height of one line. Only
            // quotations over 100 bytes must wrap; shorter ones may take either form.
            const int lines = quote->rNode.Height() / pane.m_iLineHeight;
            if (quote->csLabel.GetLength() > 100) {
                EXPECT_GT(lines, 1) << quote->csLabel.str();
            }
        }
}

}  // namespace
