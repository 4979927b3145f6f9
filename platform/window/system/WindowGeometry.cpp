// Window geometry: client and window rectangles, coordinate conversion,
// moving, sizing, showing, deferred batches and system metrics.
#include "platform/window/Window.h"

#include "platform/window/system/DeferredMoveObserver.h"
#include "platform/window/system/NonClient.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#if WICKMERE_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

#include <algorithm>
#include <optional>
#include <utility>
#include <set>
#include <vector>

namespace detail {

NonClientInsets Insets(HWND window) {
    // Top-level windows draw their own frame (NonClient.h); a child with
    // WS_BORDER has a one-pixel frame of its own.
    if (!IsChild(window) && window->painted && NonClient().insets) return NonClient().insets(window);
    NonClientInsets insets;
    if (IsChild(window) && (window->style & WS_BORDER) && window->painted) insets = {1, 1, 1, 1};
    return insets;
}

int ScrollBarExtent() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

bool ScrollBarVisible(HWND window, int bar) {
    if (!window || !window->painted) return false;
    return (window->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

QRect ClientRectInWidget(HWND window) {
    if (!window || !window->widget) return QRect();
    NonClientInsets insets = Insets(window);
    QRect r = window->widget->rect().adjusted(insets.left, insets.top, -insets.right, -insets.bottom);
    int extent = ScrollBarExtent();
    if (ScrollBarVisible(window, SB_VERT)) r.setRight(r.right() - extent);
    if (ScrollBarVisible(window, SB_HORZ)) r.setBottom(r.bottom() - extent);
    if (r.width() < 0) r.setWidth(0);
    if (r.height() < 0) r.setHeight(0);
    return r;
}

QRect ScrollBarRect(HWND window, int bar) {
    if (!ScrollBarVisible(window, bar)) return QRect();
    QRect client = ClientRectInWidget(window);
    int extent = ScrollBarExtent();
    if (bar == SB_VERT) return QRect(client.right() + 1, client.top(), extent, client.height());
    return QRect(client.left(), client.bottom() + 1, client.width(), extent);
}

QPoint ClientOriginOnScreen(HWND window) {
    if (!window || !window->widget) return QPoint();
    return window->widget->mapToGlobal(ClientRectInWidget(window).topLeft());
}

namespace {
std::optional<WindowSystemTraits> g_traits;
}  // namespace

void OverrideWindowSystem(const WindowSystemTraits* traits) {
    g_traits = traits ? std::optional<WindowSystemTraits>(*traits) : std::nullopt;
}

bool ProgramPlacesWindows() {
    if (g_traits) return g_traits->programPlacesWindows;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WindowManagerRunning() {
    if (g_traits) return g_traits->windowManager;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
#if WICKMERE_HAVE_XCB
    if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection) return true;
        // A window manager that follows the desktop conventions names its
        // check window on the root window; asked each time, since one may
        // start or end while the program runs.
        static const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        xcb_atom_t check = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        if (check == XCB_ATOM_NONE) return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (!screen) return true;
        xcb_get_property_reply_t* property =
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        bool announced = property && property->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(property) >= 4;
        std::free(property);
        return announced;
    }
#endif
    return true;
}

QSize IconicClientSize() {
    // The icon with a quarter of its size free on every side.
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    return QSize(cx + cx / 2, cy + cy / 2);
}

namespace {

// Minimised by the window manager: the window is not on the screen and has
// no client area. (A window the platform shows minimised itself keeps the
// client area of its small window.)
bool IsTopLevelIconic(HWND window) {
    return window->widget && window->widget->isWindow() && (window->widget->windowState() & Qt::WindowMinimized);
}

QSize ClientSize(HWND window) {
    if (IsTopLevelIconic(window)) return QSize(0, 0);
    return ClientRectInWidget(window).size();
}

QRect ScreenRect(HWND window) {
    return QRect(window->widget->mapToGlobal(QPoint(0, 0)), window->widget->size());
}

}  // namespace

void SyncClientSize(HWND window) {
    if (!LiveWindow(window) || window->destroying) return;
    QSize size = ClientSize(window);
    UINT type = SIZE_RESTORED;
    if (window->widget && window->widget->isWindow()) {
        if (window->iconic || (window->widget->windowState() & Qt::WindowMinimized)) type = SIZE_MINIMIZED;
        else if (window->widget->windowState() & Qt::WindowMaximized) type = SIZE_MAXIMIZED;
    }
    if (size == window->notifiedClient && type == window->notifiedType) return;
    window->notifiedClient = size;
    window->notifiedType = type;
    EnsureBackingImage(window);
    InvalidateRect(window, nullptr, TRUE);
    SendMessageA(window, WM_SIZE, type, MAKELPARAM(size.width(), size.height()));
}

HWND WindowFromScreenPoint(HWND top, QPoint screenPoint) {
    if (!LiveWindow(top) || !top->widget || !ScreenRect(top).contains(screenPoint)) return nullptr;
    HWND window = top;
    for (;;) {
        QRect client(ClientOriginOnScreen(window), ClientRectInWidget(window).size());
        if (!client.contains(screenPoint)) return window;
        HWND next = nullptr;
        for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
            HWND child = *it;
            if (!IsChild(child) || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED) || !child->widget) continue;
            if (ScreenRect(child).contains(screenPoint)) {
                next = child;
                break;
            }
        }
        if (!next) return window;
        window = next;
    }
}

void ApplyMinMaxInfo(HWND window) {
    if (!LiveWindow(window) || IsChild(window) || !window->widget) return;
    if (window->iconic) {
        // The small window of a minimised one is smaller than any minimum
        // the program asks for.
        window->widget->setMinimumSize(0, 0);
        return;
    }
    QScreen* screen = window->widget->screen() ? window->widget->screen() : QGuiApplication::primaryScreen();
    QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    MINMAXINFO info{};
    info.ptMaxSize = {screenSize.width(), screenSize.height()};
    info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    std::uint64_t serial = window->serial;
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!FindWindowBySerial(serial)) return;
    QSize frameExtra = window->widget->frameGeometry().size() - window->widget->size();
    window->widget->setMinimumSize(std::max(0, int(info.ptMinTrackSize.x) - frameExtra.width()), std::max(0, int(info.ptMinTrackSize.y) - frameExtra.height()));
    window->widget->setMaximumSize(std::min<int>(QWIDGETSIZE_MAX, std::max(1, int(info.ptMaxTrackSize.x))), std::min<int>(QWIDGETSIZE_MAX, std::max(1, int(info.ptMaxTrackSize.y))));
}

}  // namespace detail

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (!detail::LiveWindow(window) || !rect) return FALSE;
    QSize size = detail::IsChild(window) || !window->widget || !(window->widget->windowState() & Qt::WindowMinimized)
                     ? detail::ClientRectInWidget(window).size()
                     : QSize(0, 0);
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (!detail::LiveWindow(window) || !rect || !window->widget) return FALSE;
    QRect r = window->widget->isWindow() ? window->widget->frameGeometry()
                                         : QRect(window->widget->mapToGlobal(QPoint(0, 0)), window->widget->size());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    if (!detail::LiveWindow(window) || !point) return FALSE;
    QPoint origin = detail::ClientOriginOnScreen(window);
    point->x -= origin.x();
    point->y -= origin.y();
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
    if (!detail::LiveWindow(window) || !point) return FALSE;
    QPoint origin = detail::ClientOriginOnScreen(window);
    point->x += origin.x();
    point->y += origin.y();
    return TRUE;
}

namespace {

// Moves and sizes one window; WM_SIZE follows at once when the client size
// changed.
void ApplyWindowPos(HWND window, int x, int y, int cx, int cy, UINT flags) {
    QWidget* widget = window->widget;
    if (!widget) return;
    if (!(flags & SWP_NOMOVE)) {
        if (detail::IsChild(window)) {
            QPoint origin = detail::ClientRectInWidget(window->parent).topLeft();
            widget->move(origin.x() + x, origin.y() + y);
        } else {
            widget->move(x, y);
        }
    }
    if (!(flags & SWP_NOSIZE)) {
        QSize frameExtra = widget->isWindow() ? widget->frameGeometry().size() - widget->size() : QSize(0, 0);
        widget->resize(std::max(0, cx - frameExtra.width()), std::max(0, cy - frameExtra.height()));
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    detail::SyncClientSize(window);
}

// A window manager places and sizes a maximised window and gives its normal
// rectangle back on restore, so there the program only asks for the state.
// A rectangle set beside the request would be a normal window's: the
// manager would grow the window from its old corner, and a Wayland
// compositor that still holds the window maximised ends the program for a
// size it did not configure. Without a window manager nobody else would
// size the window, so the platform does, before the state: under X without
// a window manager, moving a window that is already maximised takes its
// maximised state away again.
void ShowMaximizedOnScreen(HWND window) {
    QWidget* widget = window->widget;
    if (detail::WindowManagerRunning()) {
        window->normalGeometry = QRect();
        widget->showMaximized();
        return;
    }
    if (!(widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) window->normalGeometry = widget->geometry();
    if (QScreen* screen = widget->screen()) widget->setGeometry(screen->availableGeometry());
    widget->showMaximized();
}

void ShowNormalOnScreen(HWND window) {
    QWidget* widget = window->widget;
    widget->showNormal();
    if (window->normalGeometry.isValid()) {
        widget->setGeometry(window->normalGeometry);
        window->normalGeometry = QRect();
    }
}

// Without a window manager nobody would take a minimised window off the
// screen, and the toolkit's minimised state alone leaves it as large as
// before with an empty client area. The platform shows it itself instead:
// a small window at the same top-left corner, without caption, whose paint
// draws the icon centred (the default procedure does, as a program's own
// minimised paint does). Its children are hidden meanwhile. A click on it
// or Restore brings back the rectangle it had, maximised if it was.
void ShowIconicOnScreen(HWND window) {
    QWidget* widget = window->widget;
    if (!window->iconic) {
        bool maximized = (widget->windowState() & Qt::WindowMaximized) != 0;
        window->iconicRestore = maximized && window->normalGeometry.isValid() ? window->normalGeometry : widget->geometry();
        window->iconicWasMaximized = maximized;
        if (maximized) {
            widget->showNormal();
            window->normalGeometry = QRect();
        }
        // Hiding the children takes the focus away from them; it comes
        // back with them.
        window->iconicFocus = 0;
        for (HWND focus = detail::LiveWindow(GetFocus()), up = focus; up && detail::IsChild(up); up = detail::LiveWindow(up->parent))
            if (up->parent == window) window->iconicFocus = focus->serial;
        window->iconic = true;
        for (HWND child : window->children)
            if (detail::IsChild(child) && child->widget) child->widget->hide();
        detail::ApplyMinMaxInfo(window);
        detail::NonClientInsets insets = detail::Insets(window);
        QSize client = detail::IconicClientSize();
        widget->setGeometry(QRect(window->iconicRestore.topLeft(),
                                  QSize(client.width() + insets.left + insets.right, client.height() + insets.top + insets.bottom)));
    }
    widget->show();
}

// Takes a window the platform shows minimised back to its rectangle; TRUE
// when it was maximised before.
bool LeaveIconic(HWND window) {
    if (!window->iconic) return false;
    QWidget* widget = window->widget;
    window->iconic = false;
    detail::ApplyMinMaxInfo(window);
    if (!detail::LiveWindow(window) || !window->widget) return false;
    widget->setGeometry(window->iconicRestore);
    for (HWND child : window->children)
        if (detail::IsChild(child) && child->widget && (child->style & WS_VISIBLE)) child->widget->show();
    window->iconicRestore = QRect();
    const std::uint64_t focusSerial = std::exchange(window->iconicFocus, 0);
    if (HWND focus = focusSerial ? detail::FindWindowBySerial(focusSerial) : nullptr)
        if (IsWindowVisible(focus)) SetFocus(focus);
    return window->iconicWasMaximized;
}

}  // namespace

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    if (!detail::LiveWindow(window)) return FALSE;
    ApplyWindowPos(window, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (repaint && detail::LiveWindow(window)) InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!detail::LiveWindow(window)) return FALSE;
    ApplyWindowPos(window, x, y, cx, cy, flags);
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    if (!detail::LiveWindow(window) || !window->widget) return FALSE;
    BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
    QWidget* widget = window->widget;
    bool topLevel = !detail::IsChild(window);
    if (command == SW_HIDE) {
        window->style &= ~WS_VISIBLE;
        const bool active = detail::ActiveTopLevel(window);
        widget->hide();
        if (active && detail::LiveWindow(window)) detail::ActivateOwner(window->parent);
        return wasVisible;
    }
    window->style |= WS_VISIBLE;
    if (topLevel) {
        detail::ApplyMinMaxInfo(window);
        // An owned window stays in front of its owner.
        HWND owner = detail::LiveWindow(window->parent);
        if (detail::LiveWindow(window) && owner && owner->widget && owner->widget->window()->windowHandle()) {
            widget->winId();
            if (widget->windowHandle()) widget->windowHandle()->setTransientParent(owner->widget->window()->windowHandle());
        }
    }
    if (!detail::LiveWindow(window)) return wasVisible;
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        window->style |= WS_MINIMIZE;
        window->style &= ~WS_MAXIMIZE;
        if (!topLevel) widget->show();
        else if (window->iconic || (window->painted && !detail::WindowManagerRunning())) ShowIconicOnScreen(window);
        else widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        window->style |= WS_MAXIMIZE;
        window->style &= ~WS_MINIMIZE;
        if (topLevel) {
            LeaveIconic(window);
            ShowMaximizedOnScreen(window);
        } else {
            widget->show();
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (!topLevel) {
            widget->show();
        } else if (window->iconic) {
            // Restoring a minimised window gives back the state it had.
            if (LeaveIconic(window)) {
                window->style |= WS_MAXIMIZE;
                ShowMaximizedOnScreen(window);
            } else {
                widget->show();
            }
        } else {
            ShowNormalOnScreen(window);
        }
        break;
    default:
        // A child of a window shown minimised stays hidden until it is restored.
        if (topLevel || !window->parent || !window->parent->iconic) widget->show();
        break;
    }
    detail::SyncClientSize(window);
    return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
    for (HWND w = detail::LiveWindow(window); w; w = detail::IsChild(w) ? detail::LiveWindow(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return detail::LiveWindow(window) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    if (!detail::LiveWindow(window) || !window->widget || detail::IsChild(window)) return FALSE;
    return window->iconic || (window->widget->windowState() & Qt::WindowMinimized) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
    if (!detail::LiveWindow(window) || !window->widget || detail::IsChild(window)) return FALSE;
    return (window->widget->windowState() & Qt::WindowMaximized) ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
    int frameMetric = 0;
    if (auto metric = detail::NonClient().metric; metric && metric(index, &frameMetric)) return frameMetric;
    QStyle* style = QApplication::style();
    QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
    case SM_CXSCREEN: return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN: return screen ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL: return detail::ScrollBarExtent();
    case SM_CYVTHUMB: return style->pixelMetric(QStyle::PM_ScrollBarSliderMin);
    case SM_CYCAPTION: return style->pixelMetric(QStyle::PM_TitleBarHeight);
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return std::max(1, style->pixelMetric(QStyle::PM_DefaultFrameWidth));
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

// A deferred batch: the moves are kept and applied together when it ends.
struct HDWP__ {
    struct Move {
        HWND window;
        int x, y, cx, cy;
        UINT flags;
    };
    std::vector<Move> moves;
};

HDWP BeginDeferWindowPos(int count) {
    if (count < 0) return nullptr;
    auto* batch = new HDWP__;
    batch->moves.reserve(std::size_t(count));
    if (auto* observer = detail::ActiveDeferredMoveObserver()) observer->BatchBegun(batch, count);
    return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!batch) return nullptr;
    if (!detail::LiveWindow(window)) {
        // A bad window spoils the whole batch, which is released.
        delete batch;
        return nullptr;
    }
    batch->moves.push_back({window, x, y, cx, cy, flags});
    if (auto* observer = detail::ActiveDeferredMoveObserver()) observer->MoveDeferred(batch, window, x, y, cx, cy, flags);
    return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
    if (!batch) return FALSE;
    if (auto* observer = detail::ActiveDeferredMoveObserver()) observer->BatchEnded(batch);
    // Painting is held back on the affected top-level windows while the moves
    // are applied, so that no state between two moves is ever shown.
    std::vector<QPointer<QWidget>> held;
    for (const auto& move : batch->moves) {
        if (!detail::LiveWindow(move.window) || !move.window->widget) continue;
        QWidget* top = move.window->widget->window();
        if (top->updatesEnabled() && std::none_of(held.begin(), held.end(), [top](const QPointer<QWidget>& w) { return w == top; })) {
            top->setUpdatesEnabled(false);
            held.emplace_back(top);
        }
    }
    for (const auto& move : batch->moves)
        if (detail::LiveWindow(move.window)) ApplyWindowPos(move.window, move.x, move.y, move.cx, move.cy, move.flags);
    for (auto& top : held)
        if (top) top->setUpdatesEnabled(true);
    delete batch;
    return TRUE;
}
