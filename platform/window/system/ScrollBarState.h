#pragma once
// The state of one scroll bar of a window: range, page, position and, while
// the thumb is dragged, the track position. Pure arithmetic, no toolkit.
//
// A hidden bar does not scroll: its limit is its minimum and it reports its
// minimum as the position. Range and page are kept while it is hidden, and so
// is the position within them, so that showing the bar again brings back
// what it showed.

#include "platform/base/WinTypes.h"

namespace detail {

struct ScrollBarState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;  // always within min .. RangeLimit(); see Pos()
    int trackPos = 0;
    bool tracking = false;  // the thumb is being dragged
    bool shown = false;

    // The state of a newly created window's bar: a window created with the
    // bar gets the range 0 .. 100, one created without it the range 0 .. 0.
    static ScrollBarState ForNewWindow(bool shownAtCreation);

    // The highest position the range and page allow: max - (page - 1), never
    // below min. A page of 0 behaves like a page of 1.
    int RangeLimit() const;
    // The highest position the bar allows now: RangeLimit() while shown, min
    // while hidden.
    int Limit() const;
    // The position the bar reports: the kept position while shown, min while
    // hidden.
    int Pos() const;
    // Applies the fields named by info.fMask; the kept position is then pulled
    // into min .. RangeLimit(), also while the bar is hidden, since the info
    // describes the bar as it will be shown. Returns the resulting Pos().
    int SetInfo(const SCROLLINFO& info);
    // Sets the position, clamped into min .. Limit() (so to min while the bar
    // is hidden); returns the previous Pos().
    int SetPos(int newPos);
    // Shows or hides the bar. The kept position already lies within the range,
    // so a shown bar is at once where its range and page put it.
    void SetShown(bool show);
    // Fills the fields named by info->fMask.
    void GetInfo(SCROLLINFO* info) const;

private:
    void Clamp();
};

}  // namespace detail
