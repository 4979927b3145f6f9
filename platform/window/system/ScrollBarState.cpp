#include "platform/window/system/ScrollBarState.h"

#include "platform/base/Messages.h"

#include <algorithm>

namespace detail {

ScrollBarState ScrollBarState::ForNewWindow(bool shownAtCreation) {
    ScrollBarState state;
    state.max = shownAtCreation ? 100 : 0;
    state.shown = shownAtCreation;
    return state;
}

int ScrollBarState::RangeLimit() const {
    // Computed in 64 bits: a page larger than the range must not wrap.
    long long pageLess = page > 0 ? static_cast<long long>(page) - 1 : 0;
    long long limit = static_cast<long long>(max) - pageLess;
    return static_cast<int>(std::max<long long>(limit, min));
}

int ScrollBarState::Limit() const { return shown ? RangeLimit() : min; }

int ScrollBarState::Pos() const { return shown ? pos : min; }

void ScrollBarState::Clamp() {
    pos = std::clamp(pos, min, RangeLimit());
    if (!tracking) trackPos = Pos();
}

int ScrollBarState::SetInfo(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        min = info.nMin;
        max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) {
        // A page never exceeds the whole range.
        unsigned long long span = static_cast<unsigned long long>(static_cast<long long>(max) - min) + 1;
        page = static_cast<UINT>(std::min<unsigned long long>(info.nPage, span));
    }
    if (info.fMask & SIF_POS) pos = info.nPos;
    // Pulled in by the range, not by the hidden bar's limit: a program that
    // sets the bar up before showing it finds the bar where it put it.
    Clamp();
    return Pos();
}

int ScrollBarState::SetPos(int newPos) {
    int previous = Pos();
    pos = std::clamp(newPos, min, Limit());
    if (!tracking) trackPos = Pos();
    return previous;
}

void ScrollBarState::SetShown(bool show) {
    shown = show;
    Clamp();
}

void ScrollBarState::GetInfo(SCROLLINFO* info) const {
    if (info->fMask & SIF_RANGE) {
        info->nMin = min;
        info->nMax = max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = page;
    if (info->fMask & SIF_POS) info->nPos = Pos();
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = tracking ? trackPos : Pos();
}

}  // namespace detail
