#pragma once
#include "platform/base/WinTypes.h"

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    CSize(const SIZE& s) : SIZE(s) {}
    bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
    // An exact match for two CSizes, so that C++20's reversed candidates
    // leave no doubt which comparison is meant.
    bool operator==(const CSize& s) const { return *this == static_cast<const SIZE&>(s); }
    bool operator!=(const SIZE& s) const { return !(*this == s); }
};
