#pragma once
// The state of one scroll bar of a window: range, page, position and, while
// the thumb is dragged, the track position. Pure arithmetic, no toolkit.

#include "platform/WinTypes.h"

namespace detail {

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;  // the thumb is being dragged

    // The highest position the bar allows: max - (page - 1), never below min.
    // A page of 0 behaves like a page of 1.
    int Limit() const;
    // Applies the fields named by info.fMask; the position is then pulled
    // into min .. Limit(). Returns the resulting position.
    int SetInfo(const SCROLLINFO& info);
    // Sets the position, clamped into min .. Limit(); returns the previous one.
    int SetPos(int newPos);
    // Fills the fields named by info->fMask.
    void GetInfo(SCROLLINFO* info) const;

private:
    void Clamp();
};

}  // namespace detail
