// The anchor arithmetic on plain values: registration offsets, arranged
// rectangles, class rules, the list-box repaint rule, move flags and the grip.
#include "layout/AnchorLayout.h"

#include "platform/base/Messages.h"

#include <gtest/gtest.h>

namespace {

// A recognisable non-null value, not a window. The arithmetic only stores the handle, so no test
// here needs a real one.
HWND FakeChild() { return reinterpret_cast<HWND>(std::uintptr_t(0x1234)); }

// Registers a child at one client size and arranges it at another, which is the whole path from
// offsets to rectangle. The empty traits leave the class flags off, as they play no part in the
// position.
CRect Arrange(CSize anchorTL, CSize anchorBR, CRect child, CSize registeredClient, CSize newClient) {
    LayoutEntry entry = CAnchorLayout::MakeEntry(FakeChild(), {}, anchorTL, anchorBR, registeredClient.cx,
                                                 registeredClient.cy, child);
    return CAnchorLayout::ArrangedRect(entry, newClient.cx, newClient.cy);
}

// Compares edge by edge, so a failure names the coordinate that is off.
void ExpectRect(const RECT& actual, int l, int t, int r, int b) {
    EXPECT_EQ(actual.left, l);
    EXPECT_EQ(actual.top, t);
    EXPECT_EQ(actual.right, r);
    EXPECT_EQ(actual.bottom, b);
}

}  // namespace

// ANCHOR_NONE is the pair (-1, -1), which would also be a possible percentage. It serves as a
// marker only when both values are -1; the next but one test uses -1 in one coordinate as an
// ordinary percentage.
TEST(AnchorLayoutTest, AnchorConstantsArePercentPairs) {
    struct Case { CSize anchor; int cx, cy; } cases[] = {
        {ANCHOR_NONE, -1, -1},          {ANCHOR_TOP_LEFT, 0, 0},         {ANCHOR_TOP_CENTER, 50, 0},
        {ANCHOR_TOP_RIGHT, 100, 0},     {ANCHOR_MIDDLE_LEFT, 0, 50},     {ANCHOR_MIDDLE_CENTER, 50, 50},
        {ANCHOR_MIDDLE_RIGHT, 100, 50}, {ANCHOR_BOTTOM_LEFT, 0, 100},    {ANCHOR_BOTTOM_CENTER, 50, 100},
        {ANCHOR_BOTTOM_RIGHT, 100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.anchor.cx, c.cx);
        EXPECT_EQ(c.anchor.cy, c.cy);
    }
}

TEST(AnchorLayoutTest, DefaultEntryIsAllZero) {
    // A default entry has no child, and its zero anchors and offsets tie both corners to the
    // client origin.
    LayoutEntry entry;
    EXPECT_EQ(entry.hwndChild, nullptr);
    EXPECT_EQ(entry.bTrackHScroll, FALSE);
    EXPECT_EQ(entry.bRepaint, FALSE);
    for (const CSize& s : {entry.anchorTopLeft, entry.offsetTopLeft, entry.anchorBottomRight, entry.offsetBottomRight}) {
        EXPECT_EQ(s.cx, 0);
        EXPECT_EQ(s.cy, 0);
    }
}

TEST(AnchorLayoutTest, OffsetsAreTakenFromTruncatedAnchorPoints) {
    LayoutEntry entry = CAnchorLayout::MakeEntry(FakeChild(), {}, CSize(50, 100), CSize(-1, 33), 301, 250,
                                                 CRect(10, 20, 200, 240));
    EXPECT_EQ(entry.hwndChild, FakeChild());
    EXPECT_EQ(entry.anchorTopLeft, CSize(50, 100));
    // The anchor point is 301 * 50 / 100 = 150 (from 150.5) across and 250 down, so the offsets
    // are -140 and -230. An offset is the child's edge minus its anchor point and may well be
    // negative.
    EXPECT_EQ(entry.offsetTopLeft, CSize(10 - 150, 20 - 250));
    EXPECT_EQ(entry.anchorBottomRight, CSize(-1, 33));
    // 301 * -1 / 100 = -3 (toward zero); 250 * 33 / 100 = 82 (82.5).
    EXPECT_EQ(entry.offsetBottomRight, CSize(200 + 3, 240 - 82));
}

// Rounds toward zero on both sides, not down: 7 * 33 = 231 gives 2 and -7 * 33 = -231 gives -2,
// not -3. The last case needs a product wider than 32 bits, because 2147483647 * 100 does not fit
// in an int.
TEST(AnchorLayoutTest, AnchorPointTruncatesTowardZero) {
    struct Case { int extent, percent, expected; } cases[] = {
        {301, 50, 150}, {302, 50, 151}, {350, -1, -3}, {-350, 1, -3}, {99, 100, 99},
        {0, 100, 0},    {7, 33, 2},     {-7, 33, -2},  {2147483647, 100, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAnchorLayout::AnchorPoint(c.extent, c.percent), c.expected) << c.extent << " " << c.percent;
}

// Each case registers a child at one client size and arranges it at another. In the first, the
// right edge lies 365 - 376 = -11 from its anchor, so at width 476 it lands on 476 - 11 = 465. In
// the minimised case the same offset gives 0 - 11 = -11, left of the left edge, and the negative
// width is passed on without clamping.
TEST(AnchorLayoutTest, ArrangedRectangles) {
    struct Case {
        const char* what;
        CSize anchorTL, anchorBR;
        CRect child;
        CSize registered, now;
        CRect expected;
    } cases[] = {
        {"top-left and bottom-right keep all four margins", ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT,
         CRect(11, 11, 365, 245), CSize(376, 256), CSize(476, 356), CRect(11, 11, 465, 345)},
        {"shrinking keeps the margins too", ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT, CRect(11, 11, 365, 245),
         CSize(376, 256), CSize(300, 200), CRect(11, 11, 289, 189)},
        {"ANCHOR_NONE with the top-left anchor does not move", ANCHOR_TOP_LEFT, ANCHOR_NONE,
         CRect(11, 11, 365, 245), CSize(376, 256), CSize(476, 356), CRect(11, 11, 365, 245)},
        {"ANCHOR_NONE follows a single anchor keeping the size", ANCHOR_BOTTOM_RIGHT, ANCHOR_NONE,
         CRect(300, 200, 360, 240), CSize(376, 256), CSize(476, 356), CRect(400, 300, 460, 340)},
        {"a centre anchor moves by half the growth", ANCHOR_MIDDLE_CENTER, ANCHOR_MIDDLE_CENTER,
         CRect(100, 100, 200, 150), CSize(300, 200), CSize(400, 300), CRect(150, 150, 250, 200)},
        {"(50,100) at W=301 truncates: growing to 302 moves by 1", CSize(50, 100), CSize(50, 100),
         CRect(140, 90, 160, 95), CSize(301, 100), CSize(302, 100), CRect(141, 90, 161, 95)},
        {"(50,100) from 300 to 301 does not move", CSize(50, 100), CSize(50, 100), CRect(140, 90, 160, 95),
         CSize(300, 100), CSize(301, 100), CRect(140, 90, 160, 95)},
        {"a negative percentage truncates toward zero", CSize(-1, 0), CSize(-1, 0), CRect(0, 0, 10, 10),
         CSize(0, 0), CSize(350, 0), CRect(-3, 0, 7, 10)},
        {"minimised: an empty client area gives negative sizes as they are", ANCHOR_TOP_LEFT,
         ANCHOR_BOTTOM_RIGHT, CRect(11, 11, 365, 245), CSize(376, 256), CSize(0, 0), CRect(11, 11, -11, -11)},
        {"restored: the exact registered rectangle", ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT,
         CRect(11, 11, 365, 245), CSize(376, 256), CSize(376, 256), CRect(11, 11, 365, 245)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The registered size and the new one are both plain arguments, so a case may use an empty
        // client area that no real dialog would be registered with.
        CRect got = Arrange(c.anchorTL, c.anchorBR, c.child, c.registered, c.now);
        ExpectRect(got, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
}

// With ANCHOR_NONE the second corner takes over the first anchor, so both corners move alike and
// the size is kept. For (33, 67) at 301 x 203 the shared anchor point is (99, 136), which gives a
// top-left offset of 13 - 99 = -86 and 17 - 136 = -119.
TEST(AnchorLayoutTest, AnchorNoneEqualsFirstAnchorTwice) {
    for (CSize anchor : {ANCHOR_TOP_LEFT, ANCHOR_TOP_CENTER, ANCHOR_MIDDLE_RIGHT, ANCHOR_BOTTOM_RIGHT, CSize(33, 67)}) {
        CRect child(13, 17, 91, 77);
        LayoutEntry none = CAnchorLayout::MakeEntry(FakeChild(), {}, anchor, ANCHOR_NONE, 301, 203, child);
        LayoutEntry twice = CAnchorLayout::MakeEntry(FakeChild(), {}, anchor, anchor, 301, 203, child);
        EXPECT_EQ(none.anchorBottomRight, twice.anchorBottomRight);
        EXPECT_EQ(none.offsetBottomRight, twice.offsetBottomRight);
        EXPECT_EQ(none.offsetTopLeft, twice.offsetTopLeft);
    }
}

TEST(AnchorLayoutTest, ReturningToTheRegisteredSizeRestoresExactly) {
    // Odd sizes and odd percentages make every product truncate; the offsets
    // cancel the same truncation.
    CSize anchors[] = {CSize(33, 67), CSize(-7, 150), CSize(50, 50), CSize(1, 99)};
    // Registered at 377 wide with 33 percent, the anchor point is 124 (from 124.41) and the left
    // offset 5 - 124 = -119. Back at 377 the same 124 comes out, and 124 - 119 = 5 again.
    CRect child(5, 9, 123, 77);
    for (CSize tl : anchors) {
        for (CSize br : anchors) {
            LayoutEntry entry = CAnchorLayout::MakeEntry(FakeChild(), {}, tl, br, 377, 251, child);
            // The results of these two calls are dropped on purpose. They show that arranging at
            // other sizes leaves nothing behind in the entry that could shift the final rectangle.
            CAnchorLayout::ArrangedRect(entry, 0, 0);
            CAnchorLayout::ArrangedRect(entry, 1024, 768);
            CRect back = CAnchorLayout::ArrangedRect(entry, 377, 251);
            ExpectRect(back, child.left, child.top, child.right, child.bottom);
        }
    }
}

// Class names are compared without regard to case, and the low style bits are read only for a
// class that matches. The EDIT row has the same low bits as a group box and still gets no change.
TEST(AnchorLayoutTest, ClassRules) {
    struct Case {
        const char* className;
        DWORD style;
        // styleChanged and finalStyle are checked separately because they can disagree: a group
        // box that already has WS_CLIPSIBLINGS still reports a change, although its style comes
        // out the same.
        BOOL trackHScroll, repaint, styleChanged;
        DWORD finalStyle;
    } cases[] = {
        {"Button", WS_CHILD | BS_PUSHBUTTON, FALSE, FALSE, FALSE, WS_CHILD | BS_PUSHBUTTON},
        {"BUTTON", WS_CHILD | BS_DEFPUSHBUTTON, FALSE, FALSE, TRUE, WS_CHILD | BS_DEFPUSHBUTTON | WS_CLIPSIBLINGS},
        {"button", BS_CHECKBOX, FALSE, FALSE, TRUE, BS_CHECKBOX | WS_CLIPSIBLINGS},
        {"BUTTON", BS_RADIOBUTTON, FALSE, FALSE, TRUE, BS_RADIOBUTTON | WS_CLIPSIBLINGS},
        {"BUTTON", BS_GROUPBOX, FALSE, FALSE, TRUE, BS_GROUPBOX | WS_CLIPSIBLINGS},
        {"BUTTON", BS_USERBUTTON, FALSE, FALSE, FALSE, BS_USERBUTTON},
        {"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, FALSE, FALSE, TRUE, BS_GROUPBOX | WS_CLIPSIBLINGS},
        {"ListBox", LBS_NOTIFY, TRUE, FALSE, FALSE, LBS_NOTIFY},
        {"Static", 0x50020000 | SS_LEFT, FALSE, TRUE, FALSE, 0x50020000 | SS_LEFT},
        {"STATIC", SS_CENTER, FALSE, TRUE, FALSE, SS_CENTER},
        {"STATIC", SS_RIGHT | SS_NOPREFIX, FALSE, TRUE, FALSE, SS_RIGHT | SS_NOPREFIX},
        {"STATIC", SS_ICON, FALSE, FALSE, FALSE, SS_ICON},
        {"STATIC", SS_ICON | SS_CENTERIMAGE, FALSE, TRUE, FALSE, SS_ICON | SS_CENTERIMAGE},
        {"STATIC", 0x1F, FALSE, FALSE, FALSE, 0x1F},
        {"EDIT", ES_MULTILINE | 7, FALSE, FALSE, FALSE, ES_MULTILINE | 7},
        // Only whole names match.
        {"BUTTONS", BS_CHECKBOX, FALSE, FALSE, FALSE, BS_CHECKBOX},
        {"STATIC2", SS_LEFT, FALSE, FALSE, FALSE, SS_LEFT},
        {"LIST", 0, FALSE, FALSE, FALSE, 0},
        {"", SS_LEFT, FALSE, FALSE, FALSE, SS_LEFT},
        {"#32770", SS_LEFT, FALSE, FALSE, FALSE, SS_LEFT},
    };
    for (const Case& c : cases) {
        // The style is part of the trace because several rows share a class name.
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.style));
        CAnchorLayout::ChildTraits traits = CAnchorLayout::ClassifyChild(c.className, c.style);
        EXPECT_EQ(traits.bTrackHScroll, c.trackHScroll);
        EXPECT_EQ(traits.bRepaint, c.repaint);
        EXPECT_EQ(traits.bStyleChanged, c.styleChanged);
        EXPECT_EQ(traits.style, c.finalStyle);
    }
}

TEST(AnchorLayoutTest, EntryCarriesTheClassFlags) {
    // The lower-case name still counts as a list box, so the traits carry a flag that differs from
    // the default and its copy into the entry can be seen.
    CAnchorLayout::ChildTraits traits = CAnchorLayout::ClassifyChild("listbox", 0);
    LayoutEntry entry = CAnchorLayout::MakeEntry(FakeChild(), traits, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT, 100, 100,
                                                 CRect(0, 0, 10, 10));
    EXPECT_EQ(entry.bTrackHScroll, TRUE);
    EXPECT_EQ(entry.bRepaint, FALSE);
}

// With d as the gain in width, a repaint is needed when the limit is above zero and pos > limit -
// d. The third case shows why the limit is tested first: 40 > 0 - 20 would otherwise be true. In
// the last case d is the largest int and limit - d is 0, so -5 does not exceed it.
TEST(AnchorLayoutTest, ListBoxRepaintRule) {
    struct Case { int oldWidth, newWidth, limit, pos; BOOL repaint; } cases[] = {
        {100, 120, 50, 31, TRUE},    // pos > limit - d (30)
        {100, 120, 50, 30, FALSE},   // pos == limit - d
        {100, 120, 0, 40, FALSE},    // nothing to scroll
        {100, 120, -1, 40, FALSE},
        {100, 100, 50, 51, TRUE},    // unchanged width: only beyond the limit
        {100, 100, 50, 50, FALSE},
        {120, 100, 50, 71, TRUE},    // narrowing: d = -20, limit - d = 70
        {120, 100, 50, 70, FALSE},
        {100, 200, 50, 0, TRUE},     // widened past the limit: limit - d < 0
        {0, 2147483647, 2147483647, -5, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAnchorLayout::ListBoxNeedsRepaint(c.oldWidth, c.newWidth, c.limit, c.pos), c.repaint)
            << c.oldWidth << "->" << c.newWidth << " limit " << c.limit << " pos " << c.pos;
    }
}

// An unchanged top-left corner adds SWP_NOMOVE and an unchanged size adds SWP_NOSIZE, each judged
// on its own. Position and size are filled in even when a flag makes the system ignore them. Sizes
// are plain differences, so the rectangle (11, 11, -11, -11) gives -22 by -22.
TEST(AnchorLayoutTest, MoveFlags) {
    struct Case { CRect newRect, oldRect; UINT flags; int x, y, cx, cy; } cases[] = {
        {CRect(11, 11, 465, 345), CRect(11, 11, 365, 245), 0x214 | SWP_NOMOVE, 11, 11, 454, 334},
        {CRect(20, 30, 120, 80), CRect(10, 10, 110, 60), 0x214 | SWP_NOSIZE, 20, 30, 100, 50},
        {CRect(20, 30, 130, 90), CRect(10, 10, 110, 60), 0x214, 20, 30, 110, 60},
        {CRect(11, 11, -11, -11), CRect(11, 11, 365, 245), 0x214 | SWP_NOMOVE, 11, 11, -22, -22},
        {CRect(5, 5, 5, 5), CRect(5, 5, 5, 5), 0x214 | SWP_NOMOVE | SWP_NOSIZE, 5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        CAnchorLayout::Move move = CAnchorLayout::MoveFor(c.newRect, c.oldRect);
        EXPECT_EQ(move.flags, c.flags);
        EXPECT_EQ(move.x, c.x);
        EXPECT_EQ(move.y, c.y);
        EXPECT_EQ(move.cx, c.cx);
        EXPECT_EQ(move.cy, c.cy);
    }
}

// Changes one coordinate at a time, so a comparison that left out any of the four would fail here.
TEST(AnchorLayoutTest, SameRectComparesAllFourCoordinates) {
    CRect r(1, 2, 3, 4);
    EXPECT_TRUE(CAnchorLayout::SameRect(r, CRect(1, 2, 3, 4)));
    EXPECT_FALSE(CAnchorLayout::SameRect(r, CRect(0, 2, 3, 4)));
    EXPECT_FALSE(CAnchorLayout::SameRect(r, CRect(1, 0, 3, 4)));
    EXPECT_FALSE(CAnchorLayout::SameRect(r, CRect(1, 2, 0, 4)));
    EXPECT_FALSE(CAnchorLayout::SameRect(r, CRect(1, 2, 3, 0)));
    // Two empty rectangles at different places still differ.
    EXPECT_FALSE(CAnchorLayout::SameRect(CRect(0, 0, 0, 0), CRect(5, 5, 5, 5)));
}

TEST(AnchorLayoutTest, GripRectAndHitTest) {
    // The square is measured back from the bottom-right corner: 376 - 17 = 359 and 256 - 17 = 239.
    CRect grip = CAnchorLayout::GripRect(CRect(0, 0, 376, 256), CSize(17, 17));
    ExpectRect(grip, 359, 239, 376, 256);
    // The left and top edges belong to the grip, the right and bottom edges do not: column 375 is
    // inside and column 376 is outside.
    struct Case { POINT p; bool inGrip; } cases[] = {
        {{359, 239}, true}, {{375, 255}, true}, {{376, 255}, false}, {{375, 256}, false},
        {{358, 250}, false}, {{365, 238}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAnchorLayout::InGrip(grip, c.p), c.inGrip) << c.p.x << "," << c.p.y;

    // A client area smaller than the grip: the square reaches negative
    // coordinates, which do not count as the grip.
    CRect small = CAnchorLayout::GripRect(CRect(0, 0, 10, 8), CSize(17, 17));
    // 10 - 17 = -7 and 8 - 17 = -9. The rectangle is not cut off at zero, so it is InGrip that has
    // to turn negative points away, as it does for (-1, 3) and (3, -1).
    ExpectRect(small, -7, -9, 10, 8);
    EXPECT_TRUE(CAnchorLayout::InGrip(small, POINT{0, 0}));
    EXPECT_TRUE(CAnchorLayout::InGrip(small, POINT{9, 7}));
    EXPECT_FALSE(CAnchorLayout::InGrip(small, POINT{-1, 3}));
    EXPECT_FALSE(CAnchorLayout::InGrip(small, POINT{3, -1}));
}
