#pragma once
// Changes a user or a program makes to a window's vertical scroll bar, each
// followed by the check that the screen then holds what the style draws for
// the whole bar in its new state: the bar keeps its track between paints,
// and nothing it keeps may outlive the state it was drawn for. Run at each
// pixel density by the programs that test them.

#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace scrollbarsteps {

inline void SetRangeAndPage(HWND view, int min, int max, UINT page) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, min, max, page, 0, 0};
    SetScrollInfo(view, SB_VERT, &info, TRUE);
}

inline POINT ThumbCentre(HWND view) {
    const CRect thumb = ScrollBarPartRect(view, SB_VERT, ScrollPart::Thumb);
    return POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
}

struct Step {
    const char* name;
    std::function<void(HWND)> apply;
};

inline const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"shown", [](HWND v) { SetRangeAndPage(v, 0, 999, 150); ShowScrollBar(v, SB_VERT, TRUE); }},
        {"moved down", [](HWND v) { SetScrollPos(v, SB_VERT, 300, TRUE); }},
        {"moved to the end", [](HWND v) { SetScrollPos(v, SB_VERT, 999, TRUE); }},
        {"moved one up from the end", [](HWND v) { SetScrollPos(v, SB_VERT, GetScrollPos(v, SB_VERT) - 1, TRUE); }},
        {"range grown", [](HWND v) { SetRangeAndPage(v, 0, 4999, 150); }},
        {"page grown", [](HWND v) { SetRangeAndPage(v, 0, 4999, 2000); }},
        {"disabled", [](HWND v) { SetRangeAndPage(v, 0, 100, 200); }},
        {"enabled again", [](HWND v) { SetRangeAndPage(v, 0, 999, 150); SetScrollPos(v, SB_VERT, 200, TRUE); }},
        {"thumb pressed", [](HWND v) { const POINT p = ThumbCentre(v); MousePress(v, p.x, p.y); }},
        {"thumb released", [](HWND v) { const POINT p = ThumbCentre(v); MouseRelease(v, p.x, p.y); }},
        {"shorter", [](HWND v) { MoveWindow(v, 0, 0, 200, 111, TRUE); }},
        {"moved after the resize", [](HWND v) { SetScrollPos(v, SB_VERT, 500, TRUE); }},
        {"moved to the top", [](HWND v) { SetScrollPos(v, SB_VERT, 0, TRUE); }},
    };
    return steps;
}

// Runs every step on `view`, a shown child window without a bar yet.
inline void ExpectTheStyleDrawingAfterEachStep(HWND view) {
    for (const Step& step : Steps()) {
        step.apply(view);
        PumpEvents();
        const std::vector<COLORREF> screen = ScreenScrollBarPixels(view, SB_VERT);
        ASSERT_FALSE(screen.empty()) << step.name;
        EXPECT_TRUE(screen == StyleScrollBarPixels(view, SB_VERT)) << "the bar differs from the style's drawing once " << step.name;
    }
}

}  // namespace scrollbarsteps
