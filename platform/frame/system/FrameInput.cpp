// The frame's behaviour: what the default window procedure does with the
// frame's hit-test codes, and the moving and sizing that follow. Moving and
// sizing are left to the window manager where it offers them
// (QWindow::startSystemMove, startSystemResize); where it does not (no
// window manager, the offscreen platform) the platform tracks the mouse
// itself, through an event filter on the application.

#include "platform/frame/system/Frame.h"

#include "platform/window/system/IconObject.h"
#include "platform/frame/system/SystemMenu.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace detail {

namespace {

// PendingMove is a press on the caption that has not yet travelled far enough to be a drag; Follow
// turns it into Move or hands it to the window manager. KeyMove and KeySize run with no button
// held and also take the arrow keys.
enum class Track { None, PendingMove, Move, Size, Button, KeyMove, KeySize };

// The window is kept by serial, not by pointer, so a window destroyed meanwhile is simply not
// found. A default-constructed value is the idle state, which is how EndTracking resets everything
// at once.
struct Tracking {
    Track kind = Track::None;
    std::uint64_t serial = 0;
    LRESULT code = HTNOWHERE;  // the edges being sized, or the button pressed
    Qt::Edges edges;
    QPoint startScreen;        // where the pointer was when it began
    QRect startGeometry;       // the window's rectangle then
    // Follow adds this to the pointer's travel.
    QPoint keyOffset;          // arrows' movement in the keyboard modes
    bool buttonInside = false;
    // Outer sizes, filled in by QueryLimits when the frame sizes a window; moves and buttons leave
    // the defaults.
    QSize minTrack{0, 0};
    QSize maxTrack{INT_MAX, INT_MAX};
    // Set only in the keyboard modes. It turns null if the widget is deleted, so EndTracking does
    // not release a grab on a dead widget.
    QPointer<QWidget> grabbed;
};

// One state serves the whole application. Callers hold a reference to it, so whatever they need
// after EndTracking must be copied out first.
Tracking& Current() {
    static Tracking tracking;
    return tracking;
}

// Null means either idle or that the window has gone; callers look at the kind to tell the two
// apart.
HWND TrackedWindow() {
    Tracking& t = Current();
    return t.kind == Track::None ? nullptr : FindWindowBySerial(t.serial);
}

// The widget covers the whole window rectangle, frame included, so its origin and size are the
// outer rectangle on the screen.
QRect ScreenGeometry(HWND window) {
    return QRect(window->widget->mapToGlobal(QPoint(0, 0)), window->widget->size());
}

Qt::Edges EdgesFor(LRESULT code) {
    switch (code) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

// Relies on the eight sizing codes being consecutive, HTLEFT (10) to HTBOTTOMRIGHT (17).
bool IsSizingCode(LRESULT code) { return code >= HTLEFT && code <= HTBOTTOMRIGHT; }

// The tracking limits the window asks for, in outer pixels.
void QueryLimits(HWND window, Tracking* t) {
    NonClientInsets insets = FrameInsets(window);
    MINMAXINFO info{};
    // Defaults the program may overwrite in WM_GETMINMAXINFO: the frame plus one pixel of client
    // width. Insets of 4 left and right, 23 above and 4 below give 9 by 27.
    info.ptMinTrackSize = {insets.left + insets.right + 1, insets.top + insets.bottom};
    info.ptMaxTrackSize = {INT_MAX / 4, INT_MAX / 4};
    info.ptMaxSize = info.ptMaxTrackSize;
    std::uint64_t serial = window->serial;
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The handler is program code and may destroy the window; the limits in `t` then stay as they
    // were.
    if (!FindWindowBySerial(serial)) return;
    // The maximum is raised to the minimum where a program answers them crossed, because
    // std::clamp in SizedRect needs low <= high. A minimum of 200 with a maximum of 150 gives 200
    // for both.
    t->minTrack = QSize(std::max<int>(1, info.ptMinTrackSize.x), std::max<int>(1, info.ptMinTrackSize.y));
    t->maxTrack = QSize(std::max<int>(t->minTrack.width(), info.ptMaxTrackSize.x), std::max<int>(t->minTrack.height(), info.ptMaxTrackSize.y));
}

void EndTracking() {
    Tracking& t = Current();
    // Looked up before the reset, which wipes the serial it is found by.
    HWND window = TrackedWindow();
    bool repaint = t.kind == Track::Button;
    if (t.grabbed) {
        t.grabbed->releaseMouse();
        t.grabbed->releaseKeyboard();
    }
    t = Tracking{};
    // Repainted after the reset, so that PressedCaptionButton already answers HTNOWHERE and the
    // button is drawn raised.
    if (repaint && window) UpdateFrame(window);
}

void MoveTo(HWND window, QPoint topLeft) {
    SetWindowPos(window, nullptr, topLeft.x(), topLeft.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The rectangle that dragging the tracked edges by `delta` gives, within the
// window's limits; the edges opposite the dragged ones stay where they are.
QRect SizedRect(const Tracking& t, QPoint delta) {
    int left = t.startGeometry.left(), top = t.startGeometry.top();
    // Right and bottom are one past the last pixel, so that right - left is the width;
    // QRect::right() would be one less.
    int right = left + t.startGeometry.width(), bottom = top + t.startGeometry.height();
    if (t.edges & Qt::LeftEdge) left += delta.x();
    if (t.edges & Qt::RightEdge) right += delta.x();
    if (t.edges & Qt::TopEdge) top += delta.y();
    if (t.edges & Qt::BottomEdge) bottom += delta.y();
    int width = std::clamp(right - left, t.minTrack.width(), t.maxTrack.width());
    int height = std::clamp(bottom - top, t.minTrack.height(), t.maxTrack.height());
    // Clamping is paid for by the dragged edge. With left 100, width 300 and a minimum of 120,
    // dragging the left edge by 250 gives 350 to 400, clamped to 120 wide, so left becomes 280 and
    // right stays 400.
    if (t.edges & Qt::LeftEdge) left = right - width;
    else right = left + width;
    if (t.edges & Qt::TopEdge) top = bottom - height;
    else bottom = top + height;
    return QRect(left, top, right - left, bottom - top);
}

void ApplySize(HWND window, const QRect& rect) {
    SetWindowPos(window, nullptr, rect.left(), rect.top(), rect.width(), rect.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Follow(HWND window, QPoint screenPoint) {
    Tracking& t = Current();
    // Measured from the start of the tracking and not from the last event, so clamped or skipped
    // steps do not add up to a drift.
    QPoint delta = screenPoint - t.startScreen + t.keyOffset;
    switch (t.kind) {
    case Track::PendingMove:
        // With a drag distance of 10, a pointer 6 across and 3 down (9) still waits, and 6 across
        // and 4 down starts the move.
        if ((screenPoint - t.startScreen).manhattanLength() < QApplication::startDragDistance()) return;
        // Far enough to be a drag: the window manager moves the window if it
        // can, else the platform does.
        if (window->widget->windowHandle() && window->widget->windowHandle()->startSystemMove()) {
            // The window manager owns the drag from here; tracking on would have both of them
            // moving the window.
            EndTracking();
            return;
        }
        t.kind = Track::Move;
        MoveTo(window, t.startGeometry.topLeft() + delta);
        return;
    case Track::Move:
    case Track::KeyMove:
        MoveTo(window, t.startGeometry.topLeft() + delta);
        return;
    case Track::Size:
    case Track::KeySize:
        ApplySize(window, SizedRect(t, delta));
        return;
    case Track::Button: {
        QPoint local = screenPoint - window->widget->mapToGlobal(QPoint(0, 0));
        bool inside = FrameHitTest(window, local) == t.code;
        // Repaints only when the pointer crosses the button's edge, not at each mouse move.
        if (inside != t.buttonInside) {
            t.buttonInside = inside;
            UpdateFrame(window);
        }
        return;
    }
    case Track::None:
        return;
    }
}

// Ends tracking on release of the left button. Moves and sizes are already applied by Follow, so
// they only need to stop; a caption button still has to turn into its command.
void Finish(HWND window, QPoint screenPoint) {
    Tracking& t = Current();
    if (t.kind != Track::Button) {
        // A click that did not become a drag restores a minimised window.
        bool click = t.kind == Track::PendingMove;
        EndTracking();
        if (click && window->iconic) SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, MAKELPARAM(screenPoint.x(), screenPoint.y()));
        return;
    }
    QPoint local = screenPoint - window->widget->mapToGlobal(QPoint(0, 0));
    // Copied because EndTracking resets the state. It runs before the command is sent, since the
    // command runs program code that may open a dialog or destroy the window, and the filter would
    // still be swallowing the mouse.
    LRESULT code = t.code;
    bool inside = FrameHitTest(window, local) == code;
    EndTracking();
    // Letting go outside the button takes the press back.
    if (!inside) return;
    UINT command = 0;
    if (code == HTCLOSE) command = SC_CLOSE;
    else if (code == HTMINBUTTON) command = IsIconic(window) ? SC_RESTORE : SC_MINIMIZE;
    else if (code == HTMAXBUTTON) command = IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
    if (command) SendMessageA(window, WM_SYSCOMMAND, command, MAKELPARAM(screenPoint.x(), screenPoint.y()));
}

// PendingMove and Button have not changed the window, so only the other kinds put the starting
// rectangle back. It is copied before EndTracking clears it.
void Cancel(HWND window) {
    Tracking& t = Current();
    QRect start = t.startGeometry;
    bool restore = t.kind == Track::Move || t.kind == Track::KeyMove || t.kind == Track::Size || t.kind == Track::KeySize;
    EndTracking();
    if (restore && window) ApplySize(window, start);
}

void Begin(HWND window, Track kind, LRESULT code, QPoint screenPoint) {
    // Drops whatever was tracked before, releasing its grab and raising its button.
    EndTracking();
    Tracking& t = Current();
    t.kind = kind;
    t.serial = window->serial;
    t.code = code;
    // Empty for the caption and the buttons, which have no edges to drag.
    t.edges = EdgesFor(code);
    t.startScreen = screenPoint;
    t.startGeometry = ScreenGeometry(window);
    // The press itself landed on the button, so it starts out sunken.
    t.buttonInside = true;
    if (kind == Track::Size || kind == Track::KeySize) QueryLimits(window, &t);
    if (kind == Track::KeyMove || kind == Track::KeySize) {
        // Without a button held the pointer and the keys must come here.
        t.grabbed = window->widget;
        window->widget->grabMouse();
        window->widget->grabKeyboard();
    }
    if (kind == Track::Button) UpdateFrame(window);
}

Qt::CursorShape CursorFor(LRESULT code) {
    switch (code) {
    case HTLEFT:
    case HTRIGHT: return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM: return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// The filter sees events for objects of all kinds, QWindow among them; only widgets can be led up
// to their top-level window.
HWND FramedTopLevel(QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    HWND window = WindowFromWidget(static_cast<QWidget*>(object)->window());
    return HasPlatformFrame(window) ? window : nullptr;
}

// Watches the application's input for the frame: the mouse and keys while a
// move or size is tracked, Alt+Space, Alt+F4, and the pointer's shape over
// borders.
class FrameFilter : public QObject {
protected:
    // Installed on the application, this runs before the receiver gets the event; returning true
    // keeps the event from it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return Mouse(watched, static_cast<QMouseEvent*>(event));
        case QEvent::KeyPress:
            return Key(watched, static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool Mouse(QObject* watched, QMouseEvent* e) {
        // The watched object may be any child, so positions are compared in screen coordinates.
        QPoint screen = e->globalPosition().toPoint();
        if (Current().kind != Track::None) {
            HWND window = TrackedWindow();
            if (!window || !window->widget) {
                // The window went away during tracking: the state is cleared and the event goes on
                // to its receiver.
                EndTracking();
                return false;
            }
            bool keyMode = Current().kind == Track::KeyMove || Current().kind == Track::KeySize;
            if (e->type() == QEvent::MouseMove) {
                // A drag whose button was let go where nobody saw it ends.
                if (!keyMode && !(e->buttons() & Qt::LeftButton)) EndTracking();
                else Follow(window, screen);
            } else if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
                Finish(window, screen);
            } else if (keyMode && e->type() == QEvent::MouseButtonPress) {
                // A click in a keyboard mode leaves the window where it is now.
                EndTracking();
            }
            // While tracking, mouse events are kept from the program, even those that change
            // nothing.
            return true;
        }
        if (e->type() == QEvent::MouseMove && e->buttons() == Qt::NoButton) UpdateCursor(watched, screen);
        return false;
    }

    bool Key(QObject* watched, QKeyEvent* e) {
        if (Current().kind != Track::None) {
            HWND window = TrackedWindow();
            if (!window) {
                EndTracking();
                return false;
            }
            Tracking& t = Current();
            constexpr int step = 8;
            switch (e->key()) {
            case Qt::Key_Escape: Cancel(window); break;
            case Qt::Key_Return:
            // Follow has already applied the rectangle, so accepting it is just stopping.
            case Qt::Key_Enter: EndTracking(); break;
            // Passing startScreen makes the pointer's share zero, leaving only keyOffset: three
            // presses of Right and one of Up place the window at (24, -8) from its start.
            case Qt::Key_Left: t.keyOffset.rx() -= step; Follow(window, t.startScreen); break;
            case Qt::Key_Right: t.keyOffset.rx() += step; Follow(window, t.startScreen); break;
            case Qt::Key_Up: t.keyOffset.ry() -= step; Follow(window, t.startScreen); break;
            case Qt::Key_Down: t.keyOffset.ry() += step; Follow(window, t.startScreen); break;
            default: break;
            }
            return true;
        }
        if (e->key() == Qt::Key_Space && (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
            HWND window = FramedTopLevel(watched);
            // Auto-repeat is left out so that holding the keys does not open the menu again and
            // again.
            if (window && (window->style & WS_SYSMENU) && !e->isAutoRepeat()) {
                ShowSystemMenu(window, SystemMenuAnchor(window));
                return true;
            }
        }
        if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
            // Closing asks the program, as the close button does. Where a
            // window manager takes Alt+F4 for itself, the program hears of it
            // as a close request instead and the result is the same. Posted:
            // the window may be destroyed, which must not happen while its
            // key event is being delivered.
            HWND window = FramedTopLevel(watched);
            if (window) {
                // Repeats are swallowed but not posted, so one press asks to close once.
                if (!e->isAutoRepeat()) PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
        }
        return false;
    }

    void UpdateCursor(QObject* watched, QPoint screen) {
        HWND window = FramedTopLevel(watched);
        if (!window) return;
        std::uint64_t serial = window->serial;
        // Asked by message rather than by FrameHitTest, so a program that answers WM_NCHITTEST
        // itself gets the matching cursor.
        LRESULT code = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x(), screen.y()));
        // The handler may have destroyed the window.
        if (!FindWindowBySerial(serial) || !window->widget) return;
        bool sizing = IsSizingCode(code) && !IsZoomed(window);
        if (sizing) window->widget->setCursor(CursorFor(code));
        else if (window->widget->testAttribute(Qt::WA_SetCursor)) window->widget->unsetCursor();
    }
};

void EnsureFilter() {
    // The filter is a child of the application and is deleted with it; the QPointer then turns
    // null, and a later application gets a new filter.
    static QPointer<FrameFilter> filter;
    if (!filter && qApp) {
        filter = new FrameFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

// The macros sign-extend each 16-bit half, which matters on a screen left of or above the primary
// one: x = -10 would otherwise read as 65526.
QPoint PointOf(LPARAM lParam) { return QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

void NcButtonDown(HWND window, LRESULT code, QPoint screen) {
    switch (code) {
    case HTCAPTION:
        if (!IsZoomed(window)) Begin(window, Track::PendingMove, code, screen);
        break;
    case HTSYSMENU:
        ShowSystemMenu(window, SystemMenuAnchor(window));
        break;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
        Begin(window, Track::Button, code, screen);
        break;
    default:
        if (IsSizingCode(code) && !IsZoomed(window) && !IsIconic(window)) {
            QWindow* handle = window->widget->windowHandle();
            if (handle) {
                // The window manager keeps to the minimum size through the
                // widget's size hints.
                std::uint64_t serial = window->serial;
                // A scratch copy, so that asking for limits does not disturb the shared state.
                // Only the minimum is used here; if the window manager declines, Begin asks again
                // for its own tracking.
                Tracking limits;
                QueryLimits(window, &limits);
                if (!FindWindowBySerial(serial) || !window->widget) return;
                window->widget->setMinimumSize(limits.minTrack);
                if (handle->startSystemResize(EdgesFor(code))) break;
            }
            Begin(window, Track::Size, code, screen);
        }
        break;
    }
}

}  // namespace

LRESULT PressedCaptionButton(HWND window) {
    Tracking& t = Current();
    // Sliding off the button clears buttonInside, so the button looks raised until the pointer
    // comes back, though the press is still tracked.
    if (t.kind != Track::Button || !window || window->serial != t.serial || !t.buttonInside) return HTNOWHERE;
    return t.code;
}

void ForgetFrame(HWND window) {
    if (!window) return;
    // Also releases a mouse and keyboard grab the window may hold.
    if (Current().kind != Track::None && Current().serial == window->serial) EndTracking();
}

bool FrameDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!HasPlatformFrame(window)) return false;
    EnsureFilter();
    switch (message) {
    case WM_NCHITTEST: {
        LRESULT code = FrameHitTest(window, PointOf(lParam) - window->widget->mapToGlobal(QPoint(0, 0)));
        if (code == HTNOWHERE) return false;
        *result = code;
        return true;
    }
    case WM_NCLBUTTONDOWN:
        NcButtonDown(window, LRESULT(wParam), PointOf(lParam));
        *result = 0;
        return !(wParam == WPARAM(HTVSCROLL) || wParam == WPARAM(HTHSCROLL));

    case WM_NCLBUTTONDBLCLK:
        if (wParam == WPARAM(HTCAPTION)) {
            EndTracking();
            if (window->style & WS_MAXIMIZEBOX)
                SendMessageA(window, WM_SYSCOMMAND, (IsZoomed(window) || IsIconic(window)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            *result = 0;
            return true;
        }
        if (wParam == WPARAM(HTSYSMENU)) {
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
            *result = 0;
            return true;
        }
        // A second press elsewhere acts as a first.
        NcButtonDown(window, LRESULT(wParam), PointOf(lParam));
        *result = 0;
        return !(wParam == WPARAM(HTVSCROLL) || wParam == WPARAM(HTHSCROLL));

    case WM_CONTEXTMENU: {
        QPoint screen = PointOf(lParam);
        LRESULT code = FrameHitTest(window, screen - window->widget->mapToGlobal(QPoint(0, 0)));
        if (code != HTCAPTION && code != HTSYSMENU) return false;
        ShowSystemMenu(window, screen);
        *result = 0;
        return true;
    }

    case WM_SYSCOMMAND: {
        UINT command = UINT(wParam & 0xFFF0);
        if (command == SC_MOVE && !ProgramPlacesWindows()) {
            // Only the compositor can move the window (Wayland): it is asked
            // to, and runs the move with the pointer if it agrees. Nothing
            // here takes the keys, which the platform could not follow.
            if (!IsZoomed(window) && window->widget->windowHandle()) window->widget->windowHandle()->startSystemMove();
            *result = 0;
            return true;
        }
        if (command == SC_MOVE && !IsZoomed(window)) {
            // The window follows the pointer or the arrow keys until a click
            // or Enter; Escape puts it back.
            QPoint pointer = QCursor::pos();
            Begin(window, Track::KeyMove, HTCAPTION, pointer);
            *result = 0;
            return true;
        }
        if (command == SC_SIZE && (window->style & WS_THICKFRAME) && !IsZoomed(window) && !IsIconic(window)) {
            Begin(window, Track::KeySize, HTBOTTOMRIGHT, QCursor::pos());
            *result = 0;
            return true;
        }
        return false;
    }

    case WM_SETICON:
        // The default procedure keeps the icon; the caption shows it.
        UpdateFrame(window);
        return false;

    case WM_ICONERASEBKGND:
        EraseBackground(window, QRegion(QRect(QPoint(0, 0), ClientRectInWidget(window).size())));
        *result = 1;
        return true;

    case WM_QUERYDRAGICON:
        *result = 0;
        return true;

    default:
        return false;
    }
}

}  // namespace detail
