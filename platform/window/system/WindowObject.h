#pragma once
// The object behind a window handle. Every window is backed by one toolkit
// widget. Windows of the platform's own classes use a painted widget
// (WindowWidget) that shows the window's backing image and draws its
// non-client parts (the scroll bars); control classes may instead be backed by
// a toolkit widget of their own (see WindowClasses.h).
//
// Coordinates: the widget covers the whole window rectangle; the client area
// is that rectangle less the non-client insets and the visible scroll bars.
// Everything is in logical pixels; the backing image has the widget's device
// pixel ratio.

#include "platform/window/Window.h"
#include "platform/window/system/ScrollBarPicture.h"
#include "platform/window/system/ScrollBarState.h"
#include "platform/window/system/WindowLifetime.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace detail {
struct WindowClass;
}

struct HWND__ {
    std::uint64_t serial = 0;  // distinguishes a window from a later one at the same address
    const detail::WindowClass* windowClass = nullptr;
    std::string className;  // upper case
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent = nullptr;  // the parent of a child window, the owner of a top-level one
    std::vector<HWND> children;  // creation order; the last is on top
    std::string text;  // UTF-8
    HFONT font = nullptr;  // the font the window's own painting uses, if set
    HICON icons[2] = {nullptr, nullptr};  // ICON_SMALL, ICON_BIG
    HMENU systemMenu = nullptr;  // made on the first GetSystemMenu, destroyed with the window

    QPointer<QWidget> widget;
    QRect normalGeometry;  // a maximised top-level window's rectangle before it was maximised
    // Without a window manager the platform shows a minimised top-level
    // window itself, as a small window with the icon (see ShowWindow).
    bool iconic = false;
    QRect iconicRestore;  // the rectangle to restore, the normal one of a maximised window
    bool iconicWasMaximized = false;
    std::uint64_t iconicFocus = 0;  // the descendant that had the focus when it was minimised
    bool painted = false;  // backed by a WindowWidget with a backing image
    // The client area, at the widget's device pixel ratio. Once the window
    // scrolls, it is a view onto rows of a taller image, the sheet, and a
    // vertical scroll moves the view over the sheet instead of moving pixels.
    QImage backingSheet;
    int backingOrigin = 0;  // the sheet's row where the view starts
    QImage backing;
    QRegion invalid;       // client coordinates
    QRegion painting;      // the region of the paint in progress (BeginPaint .. EndPaint)
    bool erasePending = false;
    bool beganPaint = false;  // BeginPaint ran since the last check
    int inToolkitPaint = 0;   // inside the widget's paint event
    QRegion updateAfterPaint; // widget coordinates: screen updates asked for inside the paint event
    QRegion toolkitPaintRegion; // widget coordinates: what the paint event in progress shows
    QSize notifiedClient{-1, -1};  // client size last reported by WM_SIZE
    UINT notifiedType = SIZE_RESTORED;

    detail::ScrollBarState bars[2];  // SB_HORZ, SB_VERT
    detail::ScrollBarPicture barPictures[2];
    int wheelRemainder = 0;  // wheel units gathered towards the next message
    bool destroying = false;
    int dispatching = 0;  // toolkit events of this window's widget being handled
};

namespace detail {

// The live window behind a handle, or nullptr for a destroyed or bogus one.
HWND__* LiveWindow(HWND window);
// The window a widget belongs to (the widget itself or its nearest ancestor
// that backs a window), or nullptr.
HWND WindowFromWidget(const QWidget* widget);
// Makes `window` the focus window, with the focus messages, where the
// toolkit has already put its focus inside the window's widget: on a field
// of a dialog that the toolkit draws, which must keep it.
void FollowToolkitFocus(HWND window);

// Whether the window is a top-level window that has the keys now; and,
// for one that had them and has just been hidden or destroyed, hands them
// to its owner, as no window manager may be there to do it.
bool ActiveTopLevel(HWND window);
void ActivateOwner(HWND owner);

// Whether a window manager looks after the top-level windows (one that
// iconifies, maximises and decorates them). The offscreen platform has
// none; under X, one that has announced itself on the root window counts.
bool WindowManagerRunning();
// Whether the program can place its top-level windows on the screen. On
// Wayland only the compositor places them and the program never learns
// where they are, so a move it asks for does nothing.
bool ProgramPlacesWindows();
// Tests put other answers in place of both above; nullptr asks the window
// system again.
struct WindowSystemTraits {
    bool windowManager;
    bool programPlacesWindows;
};
void OverrideWindowSystem(const WindowSystemTraits* traits);
// The client size of a top-level window that the platform itself shows
// minimised: room for the icon with a margin around it.
QSize IconicClientSize();

// Non-client geometry, all in one place so that a self-drawn frame can be
// added: insets of the client area from the widget's edges, not counting the
// scroll bars.
struct NonClientInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
NonClientInsets Insets(HWND window);
int ScrollBarExtent();
bool ScrollBarVisible(HWND window, int bar);
// Rectangles in widget coordinates.
QRect ClientRectInWidget(HWND window);
QRect ScrollBarRect(HWND window, int bar);
// The top-left of the client area in screen coordinates.
QPoint ClientOriginOnScreen(HWND window);

// Brings the backing image to the client size and the widget's device pixel
// ratio, keeping what it showed.
void EnsureBackingImage(HWND window);
// Reports a changed client size with WM_SIZE (once per change) and
// invalidates the whole client area.
void SyncClientSize(HWND window);
// Asks the widget to show the backing image and the non-client parts again.
void ScheduleScreenUpdate(HWND window, const QRect& widgetRect = QRect());
void ScheduleNonClientUpdate(HWND window);
// Fills the client area of the backing image with the window's background.
void EraseBackground(HWND window, const QRegion& clientRegion);

// Sends WM_PAINT now when the window is invalid; validates a window whose
// procedure did not paint, so that no paint loop arises.
void PaintIfInvalid(HWND window);
// Paints every shown window of the program that is invalid, as
// PaintIfInvalid does; TRUE when any was.
bool PaintAllInvalid();

// The window whose rectangle holds a screen point, searching `top` and its
// visible descendants (the topmost child wins). nullptr when outside `top`.
HWND WindowFromScreenPoint(HWND top, QPoint screenPoint);

// The device context onto the window's backing image (GetDC(window)).
HDC WindowDC(HWND window);

// Tell the listeners of WindowLifetime.h.
void NotifyWindowCreated(HWND window);
void NotifyWindowDestroyed(HWND window);

// The top-level windows' minimum and maximum tracking sizes, asked of the
// program with WM_GETMINMAXINFO and given to the toolkit window.
void ApplyMinMaxInfo(HWND window);

}  // namespace detail
