#pragma once
// Driving windows from tests as a user would. Input is delivered as toolkit
// events to the widget behind a window, so it takes the same path as real
// input: hit test, client or non-client messages, the scroll bar's own
// tracking. Coordinates are client coordinates of the window unless a
// function says otherwise; they may lie outside the client area (on the
// scroll bar, for example), as long as they fall on the window.

#include "platform/base/Rect.h"
#include "platform/window/Window.h"

#include <string>
#include <vector>

enum class TestButton { Left, Right };

// Modifier keys held during a mouse event.
constexpr UINT TEST_SHIFT = 0x1;
constexpr UINT TEST_CONTROL = 0x2;

// A visible top-level window of a plain class whose client area has the
// given size. Its procedure is DefWindowProcA unless one is given. Destroyed
// with the object (if it still exists).
class ScopedHostWindow {
public:
    ScopedHostWindow(int clientWidth, int clientHeight, WNDPROC proc = nullptr, LPCSTR title = "Test host");
    ~ScopedHostWindow();
    ScopedHostWindow(const ScopedHostWindow&) = delete;
    ScopedHostWindow& operator=(const ScopedHostWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

// The class name of the plain host windows ("WICKMERETESTHOST"), registered
// on first use; its procedure is DefWindowProcA.
LPCSTR TestHostClassName();

// Whether the window's top-level window is the one the window system gives
// the keys to; ActivateOnScreen makes it so, as a click on it would.
bool IsActiveOnScreen(HWND window);
void ActivateOnScreen(HWND window);

// Processes pending events (posted messages, repaints, deferred deletions)
// until none are left, at most `rounds` times.
void PumpEvents(int rounds = 10);
// Paints the window now if it is invalid, and shows the result.
void PaintNow(HWND window);

// The window's update region, what was invalidated and is not painted yet,
// as non-overlapping rectangles in client coordinates; empty for a valid
// window or one that does not exist.
std::vector<CRect> WindowUpdateRects(HWND window);
BOOL WindowHasUpdateRegion(HWND window);
// TRUE when an invalidation asked for the background to be erased before
// the next paint.
BOOL WindowErasePending(HWND window);

void MousePress(HWND window, int x, int y, TestButton button = TestButton::Left, UINT modifiers = 0);
void MouseRelease(HWND window, int x, int y, TestButton button = TestButton::Left, UINT modifiers = 0);
void MouseClick(HWND window, int x, int y, TestButton button = TestButton::Left, UINT modifiers = 0);
void MouseDoubleClick(HWND window, int x, int y, TestButton button = TestButton::Left, UINT modifiers = 0);
// Moves the pointer, with whatever buttons are held since the last press.
void MouseMove(HWND window, int x, int y);
// One wheel event of `angleDelta` units (120 is one notch of an ordinary
// wheel; touchpads send smaller steps). Positive turns away from the user.
void MouseWheel(HWND window, int x, int y, int angleDelta, UINT modifiers = 0);

// Parts of a scroll bar (SB_VERT or SB_HORZ), as rectangles in the window's
// client coordinates; empty when the bar is hidden.
enum class ScrollPart { LineUp, LineDown, PageUp, PageDown, Thumb, Bar };
CRect ScrollBarPartRect(HWND window, int bar, ScrollPart part);
// A click in the middle of the bar's down (or right) or up (or left) arrow.
void ClickScrollArrow(HWND window, int bar, bool down);
// Presses on the thumb, moves it by `pixels` along the bar in `steps` moves,
// and releases it.
void DragScrollThumb(HWND window, int bar, int pixels, int steps = 4);

// A pixel of the window's backing image (client coordinates, logical pixels),
// or 0xFFFFFFFF outside it or for a window without one.
COLORREF WindowPixel(HWND window, int x, int y);
// Every pixel of the window's backing image, row by row in device pixels;
// empty for a window without one.
std::vector<COLORREF> WindowPixels(HWND window);
// A pixel of what the window shows, its non-client parts such as the scroll
// bars included (client coordinates, which may lie on a scroll bar), or
// 0xFFFFFFFF outside the window.
COLORREF ShownPixel(HWND window, int x, int y);
// A pixel as the screen holds it now: what the window's last repaints put
// there, without drawing anything anew (client coordinates, which may lie on
// a scroll bar), or 0xFFFFFFFF outside the window. Pending events are not
// processed; call PumpEvents first to let requested repaints reach it.
COLORREF ScreenPixel(HWND window, int x, int y);
// Every pixel of the client area as the screen holds it, as ScreenPixel
// reads one, row by row in device pixels; empty for a window not shown.
std::vector<COLORREF> ScreenPixels(HWND window);
// The scroll bar SB_VERT or SB_HORZ as the screen holds it, row by row in
// device pixels; and as the style draws the whole bar in its present state
// over the window's background. Both empty for a hidden bar.
std::vector<COLORREF> ScreenScrollBarPixels(HWND window, int bar);
std::vector<COLORREF> StyleScrollBarPixels(HWND window, int bar);
// The device pixel ratio of the window's backing image.
double WindowDevicePixelRatio(HWND window);
// Saves what the window shows, its scroll bars included, as PNG.
bool SaveWindowPng(HWND window, const std::string& path);
