#pragma once
// The frame the platform draws around top-level windows, so that a window
// looks and behaves the same on every desktop: the widget has no frame from
// the window manager (Qt::FramelessWindowHint) and covers the whole window
// rectangle; the frame's parts are painted with the current style and answer
// WM_NCHITTEST like any other non-client area.
//
// Parts by style: WS_CAPTION gives the caption (title, and the small icon
// when WS_SYSMENU is set and the frame is not DS_MODALFRAME); WS_SYSMENU
// gives the close button, WS_MINIMIZEBOX and WS_MAXIMIZEBOX theirs;
// WS_THICKFRAME a sizing border, a caption or WS_DLGFRAME without it a thin
// dialog border, WS_BORDER alone a one-pixel line. A maximised window keeps
// its caption and loses its border.

#include "platform/window/system/WindowObject.h"
#include "platform/window/system/WindowInput.h"

#include <QRect>

class QPainter;
class QWidget;

namespace detail {

// TRUE for windows whose frame the platform draws: every top-level window.
bool HasPlatformFrame(HWND window);
// Insets of the client area for a top-level window of this style.
NonClientInsets FrameInsetsForStyle(DWORD style, bool maximized);
NonClientInsets FrameInsets(HWND window);
// Frame metrics for GetSystemMetrics (SM_CYCAPTION, SM_CXFRAME,
// SM_CXDLGFRAME, SM_CXBORDER and their y twins); FALSE for other indices.
bool FrameSystemMetric(int index, int* value);

// The caption and its buttons in widget coordinates; empty when absent.
QRect CaptionRect(HWND window);
QRect CaptionButtonRect(HWND window, LRESULT hitCode);  // HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE
// The hit-test code of a widget point in the frame; HTNOWHERE when the point
// is not in the frame (the client area and the scroll bars are not).
LRESULT FrameHitTest(HWND window, QPoint widgetPoint);

// Prepares a new top-level widget: no window-manager frame.
void PrepareTopLevelWidget(HWND window, QWidget* widget);
// Paints the frame around the client area.
void PaintFrame(HWND window, QPainter& painter);
void UpdateFrame(HWND window);

// The frame's default processing: WM_NCHITTEST, the non-client mouse
// messages, WM_SYSCOMMAND (SC_MOVE, SC_SIZE), WM_CONTEXTMENU on the caption,
// WM_SETICON, WM_ICONERASEBKGND and WM_QUERYDRAGICON. TRUE and *result set
// when handled; FALSE leaves the message to the rest of DefWindowProcA.
bool FrameDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Forgets a move or size in progress for a window that is being destroyed.
void ForgetFrame(HWND window);

// The button being pressed in a window's caption (for its sunken look), or
// HTNOWHERE.
LRESULT PressedCaptionButton(HWND window);

}  // namespace detail
