#include "platform/window/system/WindowWidget.h"

#include "platform/window/system/KeyInput.h"
#include "platform/window/system/NonClient.h"
#include "platform/window/system/ScrollBarTracking.h"
#include "platform/window/system/WindowInput.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

#include <utility>

namespace detail {

namespace {

// Counts the toolkit events a window's widget is handling, so that a window
// destroyed from inside one of them defers deleting its widget.
class DispatchScope {
public:
    explicit DispatchScope(HWND window) : m_serial(window ? window->serial : 0) {
        if (HWND w = FindWindowBySerial(m_serial)) ++w->dispatching;
    }
    ~DispatchScope() {
        if (HWND w = FindWindowBySerial(m_serial)) --w->dispatching;
    }

private:
    std::uint64_t m_serial;
};

class ControlWatcher : public QObject {
public:
    ControlWatcher(HWND window, QObject* parent) : QObject(parent), m_serial(window->serial) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        HWND window = FindWindowBySerial(m_serial);
        if (!window) return false;
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            SyncClientSize(window);
            break;
        case QEvent::Close:
            if (!window->destroying) {
                event->ignore();
                SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::uint64_t m_serial;
};

}  // namespace

WindowWidget::WindowWidget(HWND window, QWidget* parent) : QWidget(parent), m_window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    EnsureKeyboardWatch();
}

bool WindowWidget::event(QEvent* event) {
    DispatchScope scope(m_window);
    // Keys become key messages before the toolkit can use Tab for its own
    // focus chain.
    if (event->type() == QEvent::KeyPress && DeliverKeyPress(this, static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyRelease && DeliverKeyRelease(this, static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        // The platform's focus window still is the one that had the keys.
        HWND had = LiveWindow(GetFocus());
        m_focusBeforeClick = had && had != m_window ? had->serial : 0;
    }
    return QWidget::event(event);
}

void WindowWidget::KeepFocusOffTheFrame(QPoint screenPoint) {
    const std::uint64_t before = std::exchange(m_focusBeforeClick, 0);
    HWND window = m_window;
    if (!before || !LiveWindow(window) || IsChild(window)) return;
    const LRESULT code = SendMessageA(window, WM_NCHITTEST, 0, PackPoint(screenPoint));
    if (code == HTCLIENT || !LiveWindow(window)) return;
    if (HWND had = FindWindowBySerial(before); had && IsWindowVisible(had)) SetFocus(had);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    HWND window = m_window;
    if (!LiveWindow(window)) return;
    EnsureBackingImage(window);
    ++window->inToolkitPaint;
    window->toolkitPaintRegion = event->region();
    PaintIfInvalid(window);
    if (!LiveWindow(window)) return;
    --window->inToolkitPaint;
    window->toolkitPaintRegion = QRegion();

    QPainter painter(this);
    QRect client = ClientRectInWidget(window);
    if (!client.isEmpty()) {
        // Only what the event shows, a rectangle at a time: a copy clipped to
        // a region of several rectangles costs far more.
        const qreal dpr = window->backing.devicePixelRatio();
        for (const QRect& part : event->region().intersected(client)) {
            const QRectF source(QPointF(part.topLeft() - client.topLeft()) * dpr, QSizeF(part.size()) * dpr);
            painter.drawImage(QRectF(part), window->backing, source);
        }
    }
    DrawScrollBars(window, painter, event->region());
    if (auto paint = NonClient().paint) paint(window, painter);

    // A paint that invalidated the window again (the tree view does when its
    // drawn height crosses the client height) gets one more paint, and what
    // it asked to be shown again is shown.
    if (!window->invalid.isEmpty())
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    if (!window->updateAfterPaint.isEmpty()) {
        QRegion again = window->updateAfterPaint;
        window->updateAfterPaint = QRegion();
        QMetaObject::invokeMethod(this, [this, again] { update(again); }, Qt::QueuedConnection);
    }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    if (LiveWindow(m_window)) SyncClientSize(m_window);
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && LiveWindow(m_window)) SyncClientSize(m_window);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The user closing a top-level window asks the program, as the system
    // menu's Close would; the window goes away only if the program destroys it.
    HWND window = m_window;
    if (!LiveWindow(window) || window->destroying) {
        event->accept();
        return;
    }
    event->ignore();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    KeepFocusOffTheFrame(e->globalPosition().toPoint());
    DeliverMouse(this, MouseAction::Press, e->button(), e->buttons(), e->modifiers(), e->globalPosition().toPoint());
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    DeliverMouse(this, MouseAction::Release, e->button(), e->buttons(), e->modifiers(), e->globalPosition().toPoint());
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    KeepFocusOffTheFrame(e->globalPosition().toPoint());
    DeliverMouse(this, MouseAction::DoubleClick, e->button(), e->buttons(), e->modifiers(), e->globalPosition().toPoint());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    DeliverMouse(this, MouseAction::Move, Qt::NoButton, e->buttons(), e->modifiers(), e->globalPosition().toPoint());
}

void WindowWidget::wheelEvent(QWheelEvent* e) {
    int delta = e->angleDelta().y();
    if (delta == 0) {
        e->ignore();
        return;
    }
    DeliverWheel(this, delta, e->buttons(), e->modifiers(), e->globalPosition().toPoint());
}

void WatchControlWidget(HWND window, QWidget* widget) {
    widget->installEventFilter(new ControlWatcher(window, widget));
}

void DrawScrollBars(HWND window, QPainter& painter, const QRegion& shown) {
    const qreal dpr = window->widget->devicePixelRatioF();
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!ScrollBarVisible(window, bar)) continue;
        const QRect rect = ScrollBarRect(window, bar);
        if (rect.isEmpty() || !shown.intersects(rect)) continue;
        window->barPictures[bar].Draw(painter, rect.topLeft(), ScrollBarOption(window, bar), window->widget, dpr);
    }
    if (ScrollBarVisible(window, SB_VERT) && ScrollBarVisible(window, SB_HORZ)) {
        // The square where the two bars meet.
        QRect v = ScrollBarRect(window, SB_VERT);
        QRect h = ScrollBarRect(window, SB_HORZ);
        QRect corner(v.left(), h.top(), v.width(), h.height());
        painter.fillRect(corner, window->widget->palette().color(QPalette::Window));
    }
}

}  // namespace detail
