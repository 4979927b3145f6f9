#pragma once
#include "platform/base/WinTypes.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x_, int y_) : POINT{x_, y_} {}
    CPoint(const POINT& p) : POINT(p) {}
    // A point packed into a message's lParam, x in the low word.
    explicit CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}
    operator LPPOINT() { return this; }
    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    bool operator==(const CPoint& p) const { return *this == static_cast<const POINT&>(p); }  // see CSize
    bool operator!=(const POINT& p) const { return !(*this == p); }
};
