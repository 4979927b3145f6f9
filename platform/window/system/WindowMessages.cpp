// Message delivery and the default window procedure.
#include "platform/window/Window.h"

#include "platform/base/system/Codec.h"
#include "platform/window/system/IconObject.h"
#include "platform/window/system/KeyInput.h"
#include "platform/window/system/NonClient.h"
#include "platform/window/system/ScrollBarTracking.h"
#include "platform/window/system/WindowInput.h"
#include "platform/window/system/WindowObject.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace {

// A posted message travels as an event to one dispatcher object and is sent
// when the event loop reaches it, if its window still exists.
class PostedMessageEvent : public QEvent {
public:
    // The event number is registered once, on the first call, and kept, so the events being built
    // and the dispatcher's check in event() agree on one value.
    static QEvent::Type EventType() {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    // The target is kept as a serial, not a handle: before the event is delivered the window may
    // be destroyed and another made at the same address, and the serial cannot be mistaken for the
    // newer one.
    PostedMessageEvent(std::uint64_t serial, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), serial(serial), message(message), wParam(wParam), lParam(lParam) {}
    std::uint64_t serial;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class PostedMessageDispatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // A message whose window is gone is dropped, yet still counts as handled. The result of
    // SendMessageA is discarded, since the poster has long since moved on.
    bool event(QEvent* event) override {
        if (event->type() != PostedMessageEvent::EventType()) return QObject::event(event);
        auto* posted = static_cast<PostedMessageEvent*>(event);
        if (HWND window = detail::FindWindowBySerial(posted->serial))
            SendMessageA(window, posted->message, posted->wParam, posted->lParam);
        return true;
    }
};

// The dispatcher is made on first use and belongs to the application object, which deletes it. The
// QPointer then reads null, so a later application object gets a fresh dispatcher. With no
// application the result is nullptr and PostMessageA fails.
QObject* Dispatcher() {
    static QPointer<PostedMessageDispatcher> dispatcher;
    if (!dispatcher && QCoreApplication::instance()) dispatcher = new PostedMessageDispatcher(QCoreApplication::instance());
    return dispatcher.data();
}

// The screen point is first made relative to the widget: with the widget at (100, 50), the point
// (130, 90) becomes (30, 40). Whatever lies inside the widget but in neither the client area nor a
// visible bar counts as border.
LRESULT DefaultHitTest(HWND window, QPoint screenPoint) {
    if (!window->widget) return HTNOWHERE;
    QPoint local = screenPoint - window->widget->mapToGlobal(QPoint(0, 0));
    if (!window->widget->rect().contains(local)) return HTNOWHERE;
    if (detail::ClientRectInWidget(window).contains(local)) return HTCLIENT;
    if (detail::ScrollBarVisible(window, SB_VERT) && detail::ScrollBarRect(window, SB_VERT).contains(local)) return HTVSCROLL;
    if (detail::ScrollBarVisible(window, SB_HORZ) && detail::ScrollBarRect(window, SB_HORZ).contains(local)) return HTHSCROLL;
    return HTBORDER;
}

}  // namespace

// The procedure runs before this returns and may destroy the window, so a caller that goes on
// using the handle must check it again. A dead window gives 0, which a procedure may also return.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!detail::LiveWindow(window) || !window->proc) return 0;
    return window->proc(window, message, wParam, lParam);
}

// TRUE means only that the message was queued; the window can still vanish before delivery. The
// event queue takes ownership of the event.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!detail::LiveWindow(window)) return FALSE;
    QObject* dispatcher = Dispatcher();
    if (!dispatcher) return FALSE;
    QCoreApplication::postEvent(dispatcher, new PostedMessageEvent(window->serial, message, wParam, lParam));
    return TRUE;
}

// Runs the given procedure rather than the window's current one, so a replacement procedure can
// pass messages on to the one SetWindowProc returned without calling itself.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(window, message, wParam, lParam);
}

WNDPROC GetWindowProc(HWND window) {
    return detail::LiveWindow(window) ? window->proc : nullptr;
}

WNDPROC SetWindowProc(HWND window, WNDPROC proc) {
    if (!detail::LiveWindow(window) || !proc) return nullptr;
    WNDPROC previous = window->proc;
    window->proc = proc;
    return previous;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!detail::LiveWindow(window)) return 0;
    // The frame of a top-level window comes first (NonClient.h).
    LRESULT frameResult = 0;
    // A true return means the frame has dealt with the message, even when its result is 0; the
    // keyboard step below follows the same rule.
    if (auto frame = detail::NonClient().defWindowProc; frame && frame(window, message, wParam, lParam, &frameResult))
        return frameResult;
    if (detail::KeyboardDefWindowProc(window, message, wParam, lParam, &frameResult)) return frameResult;
    switch (message) {
    case WM_NCHITTEST:
        return DefaultHitTest(window, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));

    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A press on a scroll bar starts the bar's own tracking.
        if (wParam == WPARAM(HTVSCROLL) || wParam == WPARAM(HTHSCROLL))
            detail::StartScrollTracking(window, wParam == WPARAM(HTVSCROLL) ? SB_VERT : SB_HORZ, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;

    case WM_PAINT: {
        // BeginPaint and EndPaint run even when there is nothing to draw, so the paint is
        // completed for a window that leaves WM_PAINT to the default.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (!dc) return 0;
        if (detail::LiveWindow(window) && window->iconic) {
            // A minimised window shows its icon centred, on the background
            // that WM_ICONERASEBKGND gives.
            SendMessageA(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            // The background message ran program code that may have destroyed the window, so it is
            // checked again before its icons are read.
            HICON icon = detail::LiveWindow(window) ? (window->icons[ICON_BIG] ? window->icons[ICON_BIG] : window->icons[ICON_SMALL]) : nullptr;
            RECT client{};
            GetClientRect(window, &client);
            // Adding one puts the odd spare pixel on the left or top: a client width of 101 and an
            // icon width of 32 give (101 - 32 + 1) / 2 = 35, leaving 34 on the right.
            int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
            if (icon) DrawIcon(dc, (client.right - cx + 1) / 2, (client.bottom - cy + 1) / 2, icon);
        }
        EndPaint(window, &ps);
        return 0;
    }

    case WM_ERASEBKGND:
        // Within a paint only the region being painted is filled; outside one, the whole client
        // area is, with its origin at (0, 0) because the region is in client coordinates.
        detail::EraseBackground(window, window->painting.isEmpty() ? QRegion(QRect(QPoint(0, 0), detail::ClientRectInWidget(window).size())) : window->painting);
        return 1;

    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // A child passes what it does not use on to its parent.
        if (detail::IsChild(window)) return SendMessageA(window->parent, message, wParam, lParam);
        return 0;

    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        window->text = text ? text : "";
        // Only a top-level widget has a title to update; for a child the text is just stored.
        if (window->widget && window->widget->isWindow()) window->widget->setWindowTitle(detail::ToQString(window->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        int size = int(wParam);
        if (!buffer || size <= 0) return 0;
        // The size in wParam includes the terminator: "Window" read into a buffer of 5 copies
        // min(6, 4) = 4 characters, "Wind", then the null, and returns 4.
        int n = std::min<int>(int(window->text.size()), size - 1);
        std::memcpy(buffer, window->text.data(), std::size_t(n));
        buffer[n] = '\0';
        return n;
    }
    // The terminator is not counted, so a buffer for WM_GETTEXT needs one more than this.
    case WM_GETTEXTLENGTH:
        return LRESULT(window->text.size());

    case WM_CLOSE:
        DestroyWindow(window);
        return 0;

    case WM_SYSCOMMAND:
        // The low four bits are masked off before comparing, so 0xF063 is treated as 0xF060.
        switch (wParam & 0xFFF0) {
        // Closing goes through WM_CLOSE instead of destroying directly, so the window's own
        // procedure can refuse.
        case SC_CLOSE: SendMessageA(window, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(window, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
        default: break;
        }
        return 0;

    // The replaced icon is returned and not destroyed here. An lParam of 0 clears the slot, and
    // any wParam other than ICON_BIG selects the small one.
    case WM_SETICON: {
        int which = wParam == ICON_BIG ? 1 : 0;
        HICON previous = window->icons[which];
        window->icons[which] = reinterpret_cast<HICON>(lParam);
        // The toolkit shows one icon set for a window: the big icon wins, the
        // small one stands in while there is no big one.
        if (window->widget && window->widget->isWindow()) {
            HICON shown = window->icons[1] ? window->icons[1] : window->icons[0];
            window->widget->setWindowIcon(shown ? detail::IconToQIcon(shown) : QIcon());
        }
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(window->icons[wParam == ICON_BIG ? 1 : 0]);

    default:
        return 0;
    }
}
