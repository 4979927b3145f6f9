/*
 * Rectangle arithmetic on plain records, plus a scaled integer division. The rectangle functions
 * accept null pointers and answer FALSE for them, except that IsRectEmpty treats null as empty.
 * Union and intersection rely on that emptiness test, and zero the destination when they have no
 * area to report.
 */
#include "platform/base/WinTypes.h"
#include <algorithm>
#include <climits>

BOOL CopyRect(LPRECT dst, LPCRECT src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

// Inverted edges count as empty too, not just zero width or height.
BOOL IsRectEmpty(LPCRECT r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL EqualRect(LPCRECT a, LPCRECT b) {
    if (!a || !b)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(LPCRECT r, POINT p) {
    // The left and top edges are inside, the right and bottom ones outside, so adjoining
    // rectangles never both claim a point.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b)
        return FALSE;
    const bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // An empty rectangle contributes nothing, even if its coordinates lie far away; otherwise the
    // union would stretch to reach it.
    if (aEmpty) {
        *dst = *b;
        return TRUE;
    }
    if (bEmpty) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b)
        return FALSE;
    // Built in a local, so the destination may be the same object as either source.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    // Rectangles that merely touch do not intersect: spans 0..10 and 10..20 give left 10 and right
    // 10, which is empty.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // Widened before multiplying, since the product of two ints can exceed an int even when the
    // final quotient fits.
    const long long product = static_cast<long long>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Work on magnitudes so that halves round away from zero on both sides.
    const unsigned long long magnitude = product < 0 ? 0ULL - static_cast<unsigned long long>(product)
                                                     : static_cast<unsigned long long>(product);
    const unsigned long long divisor = denominator < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(denominator))
                                                       : static_cast<unsigned long long>(denominator);
    unsigned long long quotient = magnitude / divisor;
    // Rounds up when the remainder is at least half the divisor: 5 * 1 / 2 has quotient 2 and
    // remainder 1, giving 3, and -5 gives -3.
    if ((magnitude % divisor) * 2 >= divisor)
        ++quotient;
    if (negative) {
        // The negative side reaches one further than INT_MAX, so INT_MIN is still a valid result.
        if (quotient > static_cast<unsigned long long>(INT_MAX) + 1)
            return -1;
        return static_cast<int>(0LL - static_cast<long long>(quotient));
    }
    if (quotient > static_cast<unsigned long long>(INT_MAX))
        return -1;
    return static_cast<int>(quotient);
}
