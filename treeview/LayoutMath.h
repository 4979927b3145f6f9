#pragma once
// Arithmetic shared by the layout passes: positions are summed in 64 bits
// and what is stored or returned is saturated to the int range.

#include "platform/base/Rect.h"

#include <algorithm>
#include <limits>

namespace layoutmath {

// A huge label in a narrow view, one line per character, runs past the int
// range; the running sum is held well inside 64 bits.
constexpr long long kRunningLimit = 1LL << 61;
// Sums of heights are kept below this, which is far enough above the
// running limit that a start anywhere in the int range still reaches it.
constexpr long long kHeightLimit = 1LL << 62;

inline int Saturate(long long value) {
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline long long AddHeights(long long a, long long b) { return a > kHeightLimit - b ? kHeightLimit : a + b; }

// A rectangle in 64 bits, with the platform's union rule: an empty
// rectangle is ignored, and the union of two empty ones is all zero.
struct WideRect {
    long long left, top, right, bottom;

    bool Empty() const { return right <= left || bottom <= top; }
    WideRect Union(const WideRect& other) const {
        if (Empty() && other.Empty())
            return WideRect{0, 0, 0, 0};
        if (Empty())
            return other;
        if (other.Empty())
            return *this;
        return WideRect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right), std::max(bottom, other.bottom)};
    }
    CRect Saturated() const { return CRect(Saturate(left), Saturate(top), Saturate(right), Saturate(bottom)); }
};

}  // namespace layoutmath
