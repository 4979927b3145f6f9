// The scroll bars of a window: their state, and showing or hiding them.
#include "platform/window/Window.h"

#include "platform/window/system/WindowLifetime.h"
#include "platform/window/system/WindowObject.h"

namespace {

// Gives null for a dead window and for anything but SB_VERT or SB_HORZ, SB_BOTH included, because
// `bar` indexes the window's array directly. The state belongs to the window, so the pointer is
// for use within the call only.
detail::ScrollBarState* Bar(HWND window, int bar) {
    if (!detail::LiveWindow(window) || (bar != SB_VERT && bar != SB_HORZ)) return nullptr;
    return &window->bars[bar];
}

// Runs after the state has changed, so a FALSE `redraw` or a hidden bar leaves only the picture as
// it was, not the values.
void Redraw(HWND window, int bar, BOOL redraw) {
    if (redraw && detail::ScrollBarVisible(window, bar)) detail::ScheduleScreenUpdate(window, detail::ScrollBarRect(window, bar));
}

}  // namespace

int detail::ScrollLimit(HWND handle, int bar) {
    HWND window = detail::LiveWindow(handle);
    if (!window || (bar != SB_VERT && bar != SB_HORZ)) return 0;
    return window->bars[bar].Limit();
}

int GetScrollPos(HWND window, int bar) {
    detail::ScrollBarState* state = Bar(window, bar);
    return state ? state->Pos() : 0;
}

// The 0 returned for a dead window or a wrong bar looks the same as a previous position of 0.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    detail::ScrollBarState* state = Bar(window, bar);
    if (!state) return 0;
    int previous = state->SetPos(pos);
    Redraw(window, bar, redraw);
    return previous;
}

BOOL GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos) {
    detail::ScrollBarState* state = Bar(window, bar);
    if (!state) return FALSE;
    if (minPos) *minPos = state->min;
    if (maxPos) *maxPos = state->max;
    return TRUE;
}

// `SetInfo` decides the resulting position, and that is what the caller gets back.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    detail::ScrollBarState* state = Bar(window, bar);
    if (!state || !info) return 0;
    int pos = state->SetInfo(*info);
    Redraw(window, bar, redraw);
    return pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    detail::ScrollBarState* state = Bar(window, bar);
    if (!state || !info) return FALSE;
    state->GetInfo(info);
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    if (!detail::LiveWindow(window)) return FALSE;
    DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : 0;
    if (!bits) return FALSE;
    DWORD style = show ? (window->style | bits) : (window->style & ~bits);
    // With SB_BOTH and just one bar showing, the combined style still differs, so the call goes on
    // and sets both bars.
    if (style == window->style) return TRUE;
    window->style = style;
    if (bits & WS_VSCROLL) window->bars[SB_VERT].SetShown(show);
    if (bits & WS_HSCROLL) window->bars[SB_HORZ].SetShown(show);
    // The bar takes its strip from the client area, which the window hears
    // about at once, before this call returns.
    detail::ScheduleScreenUpdate(window);
    // Style and bar states are settled before this, since the window hears of its new size from
    // inside the call.
    detail::SyncClientSize(window);
    return TRUE;
}
