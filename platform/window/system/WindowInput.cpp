#include "platform/window/system/WindowInput.h"

#include "platform/window/system/ScrollBarTracking.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QWidget>

namespace detail {

UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

LPARAM PackPoint(QPoint point) {
    return MAKELPARAM(point.x(), point.y());
}

namespace {

HWND TopLevelOf(HWND window) {
    while (window && IsChild(window) && window->parent) window = window->parent;
    return window;
}

// The window that takes a mouse event at a screen point: the window under it,
// or the nearest ancestor whose hit test is not HTTRANSPARENT.
HWND HitTarget(HWND under, QPoint screenPoint, LRESULT* code) {
    HWND window = under;
    while (LiveWindow(window)) {
        std::uint64_t serial = window->serial;
        LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, PackPoint(screenPoint));
        if (!FindWindowBySerial(serial)) return nullptr;
        if (hit != HTTRANSPARENT) {
            *code = hit;
            return window;
        }
        window = IsChild(window) ? window->parent : nullptr;
    }
    return nullptr;
}

// While a modal window runs, input reaches only it and the windows it owns.
// The window system enforces this for real input; input handed straight to a
// widget (as tests give it) is checked here the same way.
bool BlockedByModal(QWidget* receiver) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !receiver) return false;
    QWidget* top = receiver->window();
    for (QWidget* w = top; w; w = w->parentWidget())
        if (w == modal) return false;
    for (HWND w = WindowFromWidget(top); LiveWindow(w); w = w->parent)
        if (w->widget && w->widget->window() == modal) return false;
    return true;
}

struct MouseMessages {
    UINT client;
    UINT nonClient;
};

bool MessagesFor(MouseAction action, Qt::MouseButton button, MouseMessages* out) {
    switch (action) {
    case MouseAction::Move:
        *out = {WM_MOUSEMOVE, WM_NCMOUSEMOVE};
        return true;
    case MouseAction::Press:
        if (button == Qt::LeftButton) *out = {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN};
        else if (button == Qt::RightButton) *out = {WM_RBUTTONDOWN, WM_NCRBUTTONDOWN};
        else return false;
        return true;
    case MouseAction::DoubleClick:
        if (button == Qt::LeftButton) *out = {WM_LBUTTONDBLCLK, WM_NCLBUTTONDBLCLK};
        else if (button == Qt::RightButton) *out = {WM_RBUTTONDOWN, WM_NCRBUTTONDOWN};
        else return false;
        return true;
    case MouseAction::Release:
        if (button == Qt::LeftButton) *out = {WM_LBUTTONUP, WM_NCLBUTTONUP};
        else if (button == Qt::RightButton) *out = {WM_RBUTTONUP, WM_NCRBUTTONUP};
        else return false;
        return true;
    }
    return false;
}

}  // namespace

void DeliverMouse(QWidget* receiver, MouseAction action, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint screenPoint) {
    if (BlockedByModal(receiver)) return;
    if (ScrollTrackingActive()) {
        ScrollTrackingMouse(action, screenPoint);
        return;
    }
    MouseMessages messages;
    if (!MessagesFor(action, button, &messages)) return;

    // Without capture a mouse message goes to the window under the pointer,
    // which after a drag need not be the widget where the button went down.
    HWND top = TopLevelOf(WindowFromWidget(receiver));
    LRESULT code = HTNOWHERE;
    HWND target = nullptr;
    if (LiveWindow(top) && top->iconic) {
        // A window the platform shows minimised is all caption: its hidden
        // children and the program's own hit test (a grip, say) do not
        // apply to the small window.
        if (!top->widget || !QRect(top->widget->mapToGlobal(QPoint(0, 0)), top->widget->size()).contains(screenPoint)) return;
        target = top;
        code = HTCAPTION;
    } else {
        target = HitTarget(WindowFromScreenPoint(top, screenPoint), screenPoint, &code);
    }
    if (!target) return;
    std::uint64_t serial = target->serial;

    if (code == HTCLIENT) {
        QPoint client = screenPoint - ClientOriginOnScreen(target);
        SendMessageA(target, messages.client, MouseKeyFlags(buttons, modifiers), PackPoint(client));
    } else {
        SendMessageA(target, messages.nonClient, WPARAM(code), PackPoint(screenPoint));
    }
    if (action == MouseAction::Release && button == Qt::RightButton && FindWindowBySerial(serial))
        SendMessageA(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), PackPoint(screenPoint));
}

void DeliverWheel(QWidget* receiver, int angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint screenPoint) {
    if (BlockedByModal(receiver)) return;
    HWND top = TopLevelOf(WindowFromWidget(receiver));
    HWND target = WindowFromScreenPoint(top, screenPoint);
    if (!target) target = WindowFromWidget(receiver);
    if (!LiveWindow(target)) return;

    // A notch is 120 units; finer wheels and touchpads report parts of one.
    // Parts are gathered until they make a whole notch; turning the other way
    // drops what was gathered.
    if ((target->wheelRemainder > 0 && angleDelta < 0) || (target->wheelRemainder < 0 && angleDelta > 0))
        target->wheelRemainder = 0;
    target->wheelRemainder += angleDelta;
    std::uint64_t serial = target->serial;
    while (FindWindowBySerial(serial) && (target->wheelRemainder >= WHEEL_DELTA || target->wheelRemainder <= -WHEEL_DELTA)) {
        int step = target->wheelRemainder > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
        target->wheelRemainder -= step;
        WPARAM wParam = MAKEWPARAM(MouseKeyFlags(buttons, modifiers), step);
        SendMessageA(target, WM_MOUSEWHEEL, wParam, PackPoint(screenPoint));
    }
}

}  // namespace detail
