#pragma once
// The scroll bar's own tracking: a press on an arrow or a page area sends
// WM_VSCROLL (or WM_HSCROLL) and repeats while the button is held; dragging the
// thumb sends SB_THUMBTRACK with the track position, and the release ends with
// SB_THUMBPOSITION (after a drag) and SB_ENDSCROLL. The bar never moves its
// position itself: it shows what the program sets.

#include "platform/base/WinTypes.h"
#include "platform/window/system/MouseAction.h"

#include <QPoint>
#include <QStyleOptionSlider>

namespace detail {

// Starts tracking bar SB_VERT or SB_HORZ of the window for a press at a screen
// point (what DefWindowProcA does with WM_NCLBUTTONDOWN on HTVSCROLL).
void StartScrollTracking(HWND window, int bar, QPoint screenPoint);
bool ScrollTrackingActive();
// Mouse input while tracking goes here instead of to the windows.
void ScrollTrackingMouse(MouseAction action, QPoint screenPoint);
// Ends any tracking of that window without sending anything.
void CancelScrollTracking(HWND window);

// The style option that draws and hit-tests the bar, in coordinates relative
// to the bar's own rectangle.
QStyleOptionSlider ScrollBarOption(HWND window, int bar);

}  // namespace detail
