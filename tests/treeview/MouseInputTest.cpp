// Mouse input of the tree view: a left click toggles the node under it (and
// only a node drawn by the last paint), misses go to the default processing,
// the view is hit-tested like an ordinary window, and the scroll bar, the
// thumb and the wheel work when driven as a user would.

#include "PaintTestSupport.h"

#include "platform/testing/KeyTesting.h"

#include <gtest/gtest.h>

using namespace painttest;

namespace {

// The tree of the worked example: A (16, 4)-(196, 22) with A1 (32, 22)-(196,
// 40) and A2 (32, 40)-(196, 58), then B (16, 58)-(196, 76).
class Clicks : public ::testing::Test {
protected:
    void SetUp() override {
        CRecordingPane& view = host.view();
        b = view.InsertChild(HTOPNODE, "B", 0, TRUE, FALSE);
        a = view.InsertChild(HTOPNODE, "A", 0, TRUE, FALSE);
        a2 = view.InsertChild(a, "A2", 0, TRUE, FALSE);
        a1 = view.InsertChild(a, "A1", 0, TRUE, FALSE);
        view.InvalidateRect(nullptr, TRUE);
        host.PaintSettled();
        ASSERT_EQ(a1->rNode, CRect(32, 22, 196, 40));
        DefaultMessages().clear();
    }
    void Release(int x, int y) { SendMessageA(host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    std::vector<BOOL> OpenFlags() const { return {a->bOpen, a1->bOpen, a2->bOpen, b->bOpen}; }

    HostedPane host{200, 100};
    CTreeNode *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr;
};

TEST_F(Clicks, AReleaseOnANodeTogglesItAndRepaintsWithoutTheDefault) {
    Release(100, 10);  // A's row, right of its text
    EXPECT_FALSE(a->bOpen);
    EXPECT_FALSE(Reached(WM_LBUTTONUP));
    EXPECT_EQ(host.PaintSettled(), 1);
    EXPECT_EQ(b->rNode, CRect(16, 22, 196, 40));
    Release(20, 5);  // A again, at the left end of its rectangle
    EXPECT_TRUE(a->bOpen);
}

TEST_F(Clicks, MissesToggleNothingAndGoToTheDefault) {
    struct Case {
        const char* where;
        int x, y;
    } cases[] = {
        {"below the last node", 100, 80},
        {"in the indentation left of A1", 20, 30},
        {"on A's marker", 10, 13},
        {"right of the text edge", 196, 10},
        {"on the bottom edge of B", 100, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        DefaultMessages().clear();
        Release(c.x, c.y);
        EXPECT_EQ(OpenFlags(), (std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE}));
        EXPECT_TRUE(Reached(WM_LBUTTONUP));
        EXPECT_EQ(host.PaintSettled(), 0);
    }
}

TEST_F(Clicks, AClickOnALeafFlipsItsFlagAndChangesNothingVisible) {
    std::vector<COLORREF> before;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            before.push_back(WindowPixel(host.hwnd(), x, y));
    Release(100, 30);
    EXPECT_FALSE(a1->bOpen);
    EXPECT_EQ(host.PaintSettled(), 1);
    int changed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            changed += WindowPixel(host.hwnd(), x, y) != before[std::size_t(y * 200 + x)];
    EXPECT_EQ(changed, 0);
}

TEST_F(Clicks, AChildOfANodeClosedSinceTheLastPaintCannotBeHit) {
    host.view().ToggleNode(a, TRUE);  // no paint yet
    Release(100, 30);                 // where A1 was drawn
    EXPECT_EQ(OpenFlags(), (std::vector<BOOL>{FALSE, TRUE, TRUE, TRUE}));
    EXPECT_TRUE(Reached(WM_LBUTTONUP));
}

TEST_F(Clicks, TheViewIsHitTestedLikeAnOrdinaryWindow) {
    // The static control alone would be transparent to the mouse.
    POINT inside{50, 50};
    ClientToScreen(host.hwnd(), &inside);
    EXPECT_EQ(SendMessageA(host.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    EXPECT_FALSE(Reached(WM_NCHITTEST));

    host.AddLeaves(10);
    host.view().InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_TRUE(host.BarShown());
    const CRect bar = ScrollBarPartRect(host.hwnd(), SB_VERT, ScrollPart::Bar);
    POINT onBar{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    ClientToScreen(host.hwnd(), &onBar);
    EXPECT_EQ(SendMessageA(host.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTVSCROLL);
    EXPECT_FALSE(Reached(WM_NCHITTEST));
}

TEST_F(Clicks, AUserClickOnANodeTogglesIt) {
    MouseClick(host.hwnd(), 100, 10);
    EXPECT_FALSE(a->bOpen);
    PumpEvents();
    EXPECT_EQ(b->rNode, CRect(16, 22, 196, 40));
    MouseClick(host.hwnd(), 100, 30);  // B now
    EXPECT_FALSE(b->bOpen);
    MouseClick(host.hwnd(), 100, 90);  // nothing there
    EXPECT_EQ(OpenFlags(), (std::vector<BOOL>{FALSE, TRUE, TRUE, FALSE}));
}

// A tall tree (30 leaves, 540 pixels) in a view 100 high, driven through
// the toolkit's input.
class UserScrolling : public ::testing::Test {
protected:
    void SetUp() override {
        host.AddLeaves(30);
        host.view().InvalidateRect(nullptr, TRUE);
        host.PaintSettled();
        PumpEvents();
        ASSERT_TRUE(host.BarShown());
    }
    int Pos() const { return GetScrollPos(host.hwnd(), SB_VERT); }
    HostedPane host{200, 100};
};

TEST_F(UserScrolling, TheDownArrowScrollsOneLineAndTheUpArrowBack) {
    ClickScrollArrow(host.hwnd(), SB_VERT, true);
    EXPECT_EQ(Pos(), 18);
    PumpEvents();
    EXPECT_EQ(host.view().m_pTopNode->pChild->rNode.top, 4 - 18);
    ClickScrollArrow(host.hwnd(), SB_VERT, false);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(UserScrolling, TheTreeFollowsAThumbDrag) {
    DragScrollThumb(host.hwnd(), SB_VERT, 20, 4);
    const int pos = Pos();
    EXPECT_GT(pos, 0);
    PumpEvents();
    EXPECT_EQ(host.view().m_pTopNode->pChild->rNode.top, 4 - pos);
    // Every step of the drag moved the tree with it.
    int tracks = 0;
    for (const CRecordingPane::ScrollCall& call : host.view().scrolls)
        if (call.code == SB_THUMBTRACK) {
            ++tracks;
            EXPECT_EQ(call.posAfter, call.trackPos);
        }
    EXPECT_GE(tracks, 2);
}

TEST_F(UserScrolling, EachWheelNotchMovesOneLine) {
    MouseWheel(host.hwnd(), 100, 50, -120);
    EXPECT_EQ(Pos(), 18);
    MouseWheel(host.hwnd(), 100, 50, -240);
    EXPECT_EQ(Pos(), 54);
    MouseWheel(host.hwnd(), 100, 50, 120);
    EXPECT_EQ(Pos(), 36);
}

}  // namespace

namespace {

// Two views side by side: what one view's paints, keys and rectangle writes
// do leaves the other's hit test answered from its layout, and only a real
// write to a rectangle makes a view read the rectangles.
TEST(ClickAfterKeys, KeepsTheHitTestOfTheLayoutInEachView) {
    HostedPane first(200, 100), second(200, 100);
    std::vector<CTreeNode*> ours = first.AddLeaves(3), theirs = second.AddLeaves(3);
    for (HostedPane* host : {&first, &second}) {
        host->view().InvalidateRect(nullptr, TRUE);
        host->PaintSettled();
        ASSERT_TRUE(host->view().Layout().AnswersHitTests());
    }

    // A key shows the focus cue, which the paint draws at the focus node's
    // rectangle; a click then still finds its node in the layout.
    SetFocus(first.hwnd());
    KeyClick(first.hwnd(), VK_DOWN);
    first.PaintSettled();
    EXPECT_TRUE(first.view().Layout().AnswersHitTests());
    SendMessageA(first.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 10));
    first.PaintSettled();
    EXPECT_TRUE(first.view().Layout().AnswersHitTests());

    // Handing out a rectangle's address is no write; a write through it is.
    LPRECT lent = &theirs[1]->rNode;
    EXPECT_TRUE(second.view().Layout().AnswersHitTests());
    lent->left += 1;
    EXPECT_FALSE(second.view().Layout().AnswersHitTests());
    theirs[2]->rNode = CRect(0, 0, 5, 5);
    EXPECT_FALSE(second.view().Layout().AnswersHitTests());
    EXPECT_TRUE(first.view().Layout().AnswersHitTests());
    EXPECT_EQ(second.view().FindNodeByPoint(CPoint(2, 2), second.view().m_pTopNode->pChild), theirs[2]);

    // The next paint of the written view lays its places out again.
    second.view().InvalidateRect(nullptr, TRUE);
    second.PaintSettled();
    EXPECT_TRUE(second.view().Layout().AnswersHitTests());
    EXPECT_EQ(second.view().FindNodeByPoint(CPoint(2, 2), second.view().m_pTopNode->pChild), nullptr);
}

}  // namespace

namespace {

// Closing a node hides its children from the next paint on; they and their
// descendants keep the rectangles the last paint gave them, though no caller
// read them since, and a rectangle a caller assigned stays as assigned.
TEST(ClosingANode, LeavesTheLastPaintsRectanglesToItsHiddenDescendants) {
    HostedPane host(200, 200);
    CRecordingPane& view = host.view();
    CTreeNode* b = view.InsertChild(HTOPNODE, "B", 0, TRUE, FALSE);
    CTreeNode* a = view.InsertChild(HTOPNODE, "A", 0, TRUE, FALSE);
    CTreeNode* a2 = view.InsertChild(a, "A2", 0, TRUE, FALSE);
    CTreeNode* a1 = view.InsertChild(a, "A1", 0, TRUE, FALSE);
    CTreeNode* a11 = view.InsertChild(a1, "A11", 0, TRUE, FALSE);
    view.InvalidateRect(nullptr, TRUE);
    host.PaintSettled();
    ASSERT_EQ(a11->rNode, CRect(48, 40, 196, 58));
    // The narrower paint moves every right edge; nothing reads them after it.
    host.Resize(150, 200);
    host.PaintSettled();
    a2->rNode = CRect(1, 2, 3, 4);

    view.ToggleNode(a, TRUE);
    host.PaintSettled();
    EXPECT_EQ(b->rNode, CRect(16, 22, 146, 40));
    EXPECT_EQ(a1->rNode, CRect(32, 22, 146, 40));
    EXPECT_EQ(a11->rNode, CRect(48, 40, 146, 58));
    EXPECT_EQ(a2->rNode, CRect(1, 2, 3, 4));
}

}  // namespace
