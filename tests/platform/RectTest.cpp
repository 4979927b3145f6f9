// Rectangle helpers and MulDiv.
#include "platform/base/Rect.h"
#include <gtest/gtest.h>
#include <climits>

namespace {

// Runs MulDiv and the rectangle calls over small tables of cases and compares exact results. The
// rules behind the expected values are that a rectangle holds its left and top edge but not its
// right and bottom, and that one without positive width and height counts as empty. Results are
// also checked where a call reports FALSE, since the destination is written then too.
struct MulDivCase {
    int number, numerator, denominator, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    const MulDivCase cases[] = {
        {8, 96, 72, 11},    // 8 points at 96 dpi
        {8, 120, 72, 13},   // 8 points at 120 dpi
        {10, 96, 72, 13},   // 13.33
        {9, 96, 72, 12},    // exactly 12
        {3, 1, 2, 2},       // 1.5 -> 2
        {5, 1, 2, 3},       // 2.5 -> 3, not to even
        {-3, 1, 2, -2},     // -1.5 -> -2
        {3, -1, 2, -2},
        {-3, -1, 2, 2},
        {-5, 1, 2, -3},
        {1, 1, 3, 0},       // 0.33 -> 0
        {-1, 1, 3, 0},
        {2, 1, 3, 1},       // 0.67 -> 1
        {-2, 1, 3, -1},
        {0, 5, 7, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product does not overflow
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MAX, 2, 1, -1},  // does not fit
        {7, 3, 0, -1},        // no denominator
    };
    // A result of -1 has two meanings: -2 * 1 / 3 is -0.67 and rounds to -1, while the last two
    // rows get -1 as the mark of failure.
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(Rect, PtInRectExcludesRightAndBottom) {
    const CRect r(10, 20, 30, 40);
    // The width is 20, so x runs from 10 to 29 and 30 is already outside.
    struct { int x, y; bool inside; } cases[] = {
        {10, 20, true}, {29, 39, true}, {30, 20, false}, {10, 40, false}, {9, 25, false}, {15, 19, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(r.PtInRect(CPoint(c.x, c.y))), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(CRect(5, 5, 5, 10).PtInRect(CPoint(5, 6)));  // empty
}

TEST(Rect, UnionIgnoresEmptyRectangles) {
    struct { CRect a, b, expected; BOOL result; } cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 30), CRect(0, 0, 20, 30), TRUE},
        {CRect(5, 5, 5, 50), CRect(10, 10, 20, 20), CRect(10, 10, 20, 20), TRUE},     // zero width ignored
        {CRect(10, 10, 20, 20), CRect(30, 40, 0, 0), CRect(10, 10, 20, 20), TRUE},    // inverted ignored
        {CRect(16, 4, 196, 4), CRect(3, 3, 3, 9), CRect(0, 0, 0, 0), FALSE},         // two empty ones
        {CRect(-10, -5, -2, 3), CRect(1, 1, 2, 2), CRect(-10, -5, 2, 3), TRUE},
    };
    for (const auto& c : cases) {
        // Filled with 99s so that a destination left unwritten shows; two empty sources must still
        // set it to zeros.
        CRect out(99, 99, 99, 99);
        EXPECT_EQ(::UnionRect(&out, &c.a, &c.b), c.result);
        EXPECT_EQ(out, c.expected);
    }
    // The destination may be one of the sources.
    CRect a(0, 0, 4, 4);
    const CRect b(2, 2, 8, 6);
    a.UnionRect(&a, &b);
    EXPECT_EQ(a, CRect(0, 0, 8, 6));
}

TEST(Rect, IntersectOffsetInflateAndDeflate) {
    CRect out;
    const CRect a(0, 0, 10, 10), b(5, 5, 15, 15), c(10, 0, 20, 10);
    EXPECT_TRUE(::IntersectRect(&out, &a, &b));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
    EXPECT_FALSE(::IntersectRect(&out, &a, &c));  // touching edges share no pixel
    // The failed call has to wipe the (5, 5, 10, 10) left by the one before.
    EXPECT_EQ(out, CRect(0, 0, 0, 0));

    CRect r(10, 20, 110, 40);
    r.DeflateRect(4, 2, 4, 2);
    EXPECT_EQ(r, CRect(14, 22, 106, 38));
    // Negative amounts grow the side: the top goes from 22 to 19 and the bottom from 38 to 41.
    r.DeflateRect(5, -3, 0, -3);
    EXPECT_EQ(r, CRect(19, 19, 106, 41));
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(18, 17, 107, 43));
    r.OffsetRect(-18, 3);
    EXPECT_EQ(r, CRect(0, 20, 89, 46));

    CRect copy;
    EXPECT_TRUE(::CopyRect(&copy, &r));
    EXPECT_TRUE(copy.EqualRect(&r));
    copy.SetRectEmpty();
    // Null asks for four zeros, empty only for a missing width or height.
    EXPECT_TRUE(copy.IsRectNull());
    EXPECT_TRUE(copy.IsRectEmpty());
    EXPECT_FALSE(::CopyRect(nullptr, &r));
    EXPECT_EQ(CRect(1, 2, 4, 8).Size(), CSize(3, 6));
}

}  // namespace
