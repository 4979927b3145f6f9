/*
 * Creates host windows for tests, feeds them mouse input and reads back what they painted. Helpers
 * resolve the handle to a live window or its widget first, and a dead handle yields an empty,
 * false or marker result instead of input or pixels. Client coordinates are shifted to widget
 * coordinates before events are sent. Pixels come from three places: the window's own backing
 * image, a fresh rendering of the widget, and the copy held for the screen; comparing them shows
 * where a repaint went missing. g_held carries the pressed buttons from MousePress to later moves
 * and wheel turns.
 */
#include "platform/testing/WindowTesting.h"

#include "platform/window/system/ScrollBarTracking.h"
#include "platform/window/system/WindowClasses.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

// Null both for a handle that is no longer live and for a live window without a widget, so callers
// need a single test.
QWidget* WidgetOf(HWND window) {
    HWND live = detail::LiveWindow(window);
    return live ? live->widget.data() : nullptr;
}

// The widget point of a client point.
QPoint WidgetPoint(HWND window, int x, int y) {
    // The client area need not start at the widget's corner. If it starts at (2, 20), client point
    // (5, 7) is widget point (7, 27).
    return detail::ClientRectInWidget(window).topLeft() + QPoint(x, y);
}

Qt::MouseButton QtButton(TestButton button) {
    return button == TestButton::Right ? Qt::RightButton : Qt::LeftButton;
}

// Mouse input knows Shift and Control; other bits are ignored.
Qt::KeyboardModifiers QtModifiers(UINT modifiers) {
    Qt::KeyboardModifiers m;
    if (modifiers & TEST_SHIFT) m |= Qt::ShiftModifier;
    if (modifiers & TEST_CONTROL) m |= Qt::ControlModifier;
    return m;
}

// Buttons pressed through MousePress and not yet released, shared by all windows. MouseMove and
// MouseWheel put them into their events, so a press must be paired with a release or later moves
// look like drags.
Qt::MouseButtons g_held;

}  // namespace

LPCSTR TestHostClassName() {
    // The static initialiser registers the class on the first call and never again, however many
    // hosts a test program makes.
    static const bool registered = [] {
        WNDCLASSA cls{0, DefWindowProcA, "WICKMERETESTHOST"};
        return RegisterClassA(&cls) != 0;
    }();
    (void)registered;
    return "WICKMERETESTHOST";
}

// The test's procedure is installed after creation, so messages sent while the window is being
// created go to DefWindowProcA, and `proc` sees those from ShowWindow onwards.
ScopedHostWindow::ScopedHostWindow(int clientWidth, int clientHeight, WNDPROC proc, LPCSTR title) {
    m_hwnd = CreateWindowExA(0, TestHostClassName(), title, WS_OVERLAPPED | WS_CAPTION, 0, 0, clientWidth, clientHeight, nullptr, nullptr, nullptr, nullptr);
    if (m_hwnd && proc) SetWindowProc(m_hwnd, proc);
    if (m_hwnd) {
        ShowWindow(m_hwnd, SW_SHOW);
        // Top-level frames belong to the toolkit: make the client area the
        // size asked for whatever frame was added.
        RECT client;
        GetClientRect(m_hwnd, &client);
        // Grows the outer size by what the client area lacks. Asked for 200 by 100 with an outer
        // size of 200 by 100 and a client area of 192 by 72, the window becomes 208 by 128.
        if (client.right != clientWidth || client.bottom != clientHeight) {
            RECT outer;
            GetWindowRect(m_hwnd, &outer);
            MoveWindow(m_hwnd, outer.left, outer.top, outer.right - outer.left + clientWidth - client.right,
                       outer.bottom - outer.top + clientHeight - client.bottom, TRUE);
        }
        // A window that never shows is reported by the test that looks at it.
        if (QWidget* widget = WidgetOf(m_hwnd)) (void)QTest::qWaitForWindowExposed(widget, 1000);
    }
}

// Activation belongs to the top-level window, so a child window counts as active whenever its
// top-level window is.
bool IsActiveOnScreen(HWND window) {
    QWidget* widget = WidgetOf(window);
    return widget && widget->window()->isActiveWindow();
}

// Activation may arrive later through the event loop, hence the wait of up to a second. Its
// outcome is not reported; IsActiveOnScreen tells whether it worked.
void ActivateOnScreen(HWND window) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    widget->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(widget->window(), 1000);
}

// The test may have destroyed the window itself, so the handle is checked first. Events are pumped
// in either case.
ScopedHostWindow::~ScopedHostWindow() {
    if (IsWindow(m_hwnd)) {
        // The plain procedure may have been replaced by the test's; a host
        // must go away all the same.
        DestroyWindow(m_hwnd);
    }
    // Lets deletions and events left by the window finish here instead of during the next test.
    PumpEvents();
}

void PumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        // processEvents does not deliver deferred deletions, so they are sent explicitly: before
        // it for objects already waiting, and after it for those the handled events released. More
        // rounds pick up events posted by earlier ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// UpdateWindow deals with the window's own pending paint; repaint then makes the toolkit draw the
// widget at once instead of at the next turn of the event loop. The widget is looked up in between
// because a paint handler may have changed it.
void PaintNow(HWND window) {
    UpdateWindow(window);
    if (QWidget* widget = WidgetOf(window)) {
        if (widget->isVisible()) widget->repaint();
    }
}

std::vector<CRect> WindowUpdateRects(HWND window) {
    std::vector<CRect> rects;
    // CRect's right and bottom are exclusive, while QRect::right() is the last column inside. A
    // rectangle at left 10 and 5 wide must end at 15, not 14, so the edges are computed from the
    // width and height.
    if (HWND live = detail::LiveWindow(window))
        for (const QRect& r : live->invalid) rects.emplace_back(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return rects;
}

// Looks at the state without painting, so asking does not use up the update region. A dead handle
// answers FALSE, just like a window with nothing to repaint.
BOOL WindowHasUpdateRegion(HWND window) {
    HWND live = detail::LiveWindow(window);
    return live && !live->invalid.isEmpty() ? TRUE : FALSE;
}

BOOL WindowErasePending(HWND window) {
    HWND live = detail::LiveWindow(window);
    return live && live->erasePending ? TRUE : FALSE;
}

void MousePress(HWND window, int x, int y, TestButton button, UINT modifiers) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    // Set before delivery because the press runs the window's handlers, and a MouseMove made from
    // inside one must already carry the button.
    g_held |= QtButton(button);
    QTest::mousePress(widget, QtButton(button), QtModifiers(modifiers), WidgetPoint(window, x, y));
}

void MouseRelease(HWND window, int x, int y, TestButton button, UINT modifiers) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    // Cleared before delivery for the same reason: a handler of the release must find the button
    // up.
    g_held &= ~Qt::MouseButtons(QtButton(button));
    QTest::mouseRelease(widget, QtButton(button), QtModifiers(modifiers), WidgetPoint(window, x, y));
}

void MouseClick(HWND window, int x, int y, TestButton button, UINT modifiers) {
    MousePress(window, x, y, button, modifiers);
    MouseRelease(window, x, y, button, modifiers);
}

void MouseDoubleClick(HWND window, int x, int y, TestButton button, UINT modifiers) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    // What the toolkit delivers for a double click: press, release, double
    // click, release.
    MouseClick(window, x, y, button, modifiers);
    QTest::mouseDClick(widget, QtButton(button), QtModifiers(modifiers), WidgetPoint(window, x, y));
    MouseRelease(window, x, y, button, modifiers);
}

void MouseMove(HWND window, int x, int y) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    QPoint local = WidgetPoint(window, x, y);
    // A move has no button of its own; the held ones go in the separate set of buttons, by which a
    // handler tells a drag from a hover. sendEvent is synchronous, so the handlers have run on
    // return.
    QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::NoButton, g_held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void MouseWheel(HWND window, int x, int y, int angleDelta, UINT modifiers) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    QPoint local = WidgetPoint(window, x, y);
    // The angle is in eighths of a degree: 120 is one notch of an ordinary wheel, positive away
    // from the user. The pixel delta stays zero, as for a wheel without fine scrolling.
    QWheelEvent event(QPointF(local), QPointF(widget->mapToGlobal(local)), QPoint(0, 0), QPoint(0, angleDelta), g_held,
                      QtModifiers(modifiers), Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The result is in client coordinates, so it can be passed straight to the mouse functions. It is
// empty when the bar is not visible, which callers test before clicking.
CRect ScrollBarPartRect(HWND window, int bar, ScrollPart part) {
    HWND live = detail::LiveWindow(window);
    if (!live || !detail::ScrollBarVisible(live, bar) || !live->widget) return CRect();
    QRect barRect = detail::ScrollBarRect(live, bar);
    QRect rect;
    if (part == ScrollPart::Bar) {
        rect = QRect(QPoint(0, 0), barRect.size());
    } else {
        // The slider is the starting value because ScrollPart::Thumb has no case below and falls
        // to the default.
        QStyle::SubControl control = QStyle::SC_ScrollBarSlider;
        switch (part) {
        case ScrollPart::LineUp: control = QStyle::SC_ScrollBarSubLine; break;
        case ScrollPart::LineDown: control = QStyle::SC_ScrollBarAddLine; break;
        case ScrollPart::PageUp: control = QStyle::SC_ScrollBarSubPage; break;
        case ScrollPart::PageDown: control = QStyle::SC_ScrollBarAddPage; break;
        default: break;
        }
        QStyleOptionSlider option = detail::ScrollBarOption(live, bar);
        rect = live->widget->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, live->widget);
    }
    // Until here the rectangle is relative to the bar. With the client area at (0, 0) and a
    // vertical bar at x 200, a thumb at (0, 30) moves to (200, 30), a point beyond the client area
    // but still inside the widget.
    rect.translate(barRect.topLeft() - detail::ClientRectInWidget(live).topLeft());
    return CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

void ClickScrollArrow(HWND window, int bar, bool down) {
    CRect r = ScrollBarPartRect(window, bar, down ? ScrollPart::LineDown : ScrollPart::LineUp);
    if (r.IsRectEmpty()) return;
    MouseClick(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void DragScrollThumb(HWND window, int bar, int pixels, int steps) {
    CRect r = ScrollBarPartRect(window, bar, ScrollPart::Thumb);
    if (r.IsRectEmpty()) return;
    // The grip point is taken once, before the press, because the thumb itself moves during the
    // drag and the offsets are counted from the start.
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    MousePress(window, x, y);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on `pixels`. For 10 pixels
        // in 4 steps the offsets are 2, 5, 7 and 10; dividing first would stop at 8. Negative
        // distances drag up or left.
        int d = pixels * i / steps;
        if (bar == SB_VERT) MouseMove(window, x, y + d);
        else MouseMove(window, x + d, y);
    }
    if (bar == SB_VERT) MouseRelease(window, x, y + pixels);
    else MouseRelease(window, x + pixels, y);
}

COLORREF WindowPixel(HWND window, int x, int y) {
    HWND live = detail::LiveWindow(window);
    // RGB leaves the top byte zero, so 0xFFFFFFFF cannot be mistaken for a pixel's colour.
    if (!live || !live->painted) return 0xFFFFFFFF;
    detail::EnsureBackingImage(live);
    const QImage& image = live->backing;
    qreal dpr = image.devicePixelRatio();
    QSize logical = detail::ClientRectInWidget(live).size();
    // Bounds are checked in client units; scaling to the image's pixels comes after. At a ratio of
    // 1.5, x 3 reads image column 4, since 4.5 is cut down.
    if (x < 0 || y < 0 || x >= logical.width() || y >= logical.height()) return 0xFFFFFFFF;
    QRgb rgb = image.pixel(int(x * dpr), int(y * dpr));
    return RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb)));
}

namespace {

// Row by row from the top, so pixel (x, y) is at index y * width + x. These are image pixels, more
// than the client units when the device pixel ratio is above 1. Transparency is dropped.
std::vector<COLORREF> PixelsOf(const QImage& image) {
    std::vector<COLORREF> pixels;
    pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            pixels.push_back(RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb))));
        }
    return pixels;
}

// A rectangle of a widget (widget coordinates) as the toolkit's copy of its
// top-level window holds it, read directly: a grab from the offscreen screen
// reaches only part of a window scaled up.
std::vector<COLORREF> ScreenCopyPixels(QWidget* widget, const QRect& rect) {
    QWidget* top = widget->window();
    QBackingStore* store = top->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    // The cast below holds only when the backing store paints into a QImage, so the device type is
    // checked first. Other kinds of store give an empty result.
    if (!device || device->devType() != QInternal::Image) return {};
    const QImage& copy = *static_cast<QImage*>(device);
    const qreal dpr = copy.devicePixelRatio();
    const QPoint inTop = widget->mapTo(top, rect.topLeft());
    // The origin is cut down and the size rounded up to whole image pixels. At a ratio of 1.5, an
    // x of 3 becomes 4 and a width of 5 becomes 8, so a partly covered last column is kept.
    return PixelsOf(copy.copy(QRect(QPoint(int(inTop.x() * dpr), int(inTop.y() * dpr)),
                                    QSize(int(std::ceil(rect.width() * dpr)), int(std::ceil(rect.height() * dpr))))));
}

}  // namespace

std::vector<COLORREF> WindowPixels(HWND window) {
    HWND live = detail::LiveWindow(window);
    if (!live || !live->painted) return {};
    detail::EnsureBackingImage(live);
    return PixelsOf(live->backing);
}

// Does not ask for a paint first, so an area the window failed to repaint shows its old content.
// The order is that of WindowPixels, which allows an element by element comparison.
std::vector<COLORREF> ScreenPixels(HWND window) {
    HWND live = detail::LiveWindow(window);
    QWidget* widget = WidgetOf(window);
    if (!live || !widget || !widget->isVisible()) return {};
    return ScreenCopyPixels(widget, detail::ClientRectInWidget(live));
}

std::vector<COLORREF> ScreenScrollBarPixels(HWND window, int bar) {
    HWND live = detail::LiveWindow(window);
    QWidget* widget = WidgetOf(window);
    if (!live || !widget || !widget->isVisible() || !detail::ScrollBarVisible(live, bar)) return {};
    // The bar's rectangle is already in widget coordinates and needs no shift by the client
    // origin.
    return ScreenCopyPixels(widget, detail::ScrollBarRect(live, bar));
}

// Draws the whole bar afresh from its present state, as a reference for ScreenScrollBarPixels. The
// size is rounded up the same way there, so the two line up when both use the same device pixel
// ratio.
std::vector<COLORREF> StyleScrollBarPixels(HWND window, int bar) {
    HWND live = detail::LiveWindow(window);
    if (!live || !live->widget || !detail::ScrollBarVisible(live, bar)) return {};
    const QRect rect = detail::ScrollBarRect(live, bar);
    const qreal dpr = live->widget->devicePixelRatioF();
    QImage image(int(std::ceil(rect.width() * dpr)), int(std::ceil(rect.height() * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, so the background is filled in before drawing in case
    // the style leaves parts of the bar uncovered.
    image.fill(live->widget->palette().color(QPalette::Window));
    QPainter painter(&image);
    detail::ScrollBarPicture::DrawWhole(painter, detail::ScrollBarOption(live, bar), live->widget);
    // Drawing must be finished before the image is read.
    painter.end();
    return PixelsOf(image);
}

// Brings the window up to date and renders the widget anew, so it tells what the window would show
// now, whereas ScreenPixel tells what was last put on the screen.
COLORREF ShownPixel(HWND window, int x, int y) {
    HWND live = detail::LiveWindow(window);
    QWidget* widget = WidgetOf(window);
    if (!live || !widget) return 0xFFFFFFFF;
    UpdateWindow(window);
    QPoint at = QPoint(x, y) + detail::ClientRectInWidget(live).topLeft();
    // The test is against the whole widget, so points outside the client area, such as those on a
    // scroll bar, can be read too.
    if (!widget->rect().contains(at)) return 0xFFFFFFFF;
    QImage shot = widget->grab(QRect(at, QSize(1, 1))).toImage();
    if (shot.isNull()) return 0xFFFFFFFF;
    // At a device pixel ratio of 2 the one-unit grab is 2 by 2 pixels; the top-left one is taken.
    QRgb rgb = shot.pixel(0, 0);
    return RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb)));
}

COLORREF ScreenPixel(HWND window, int x, int y) {
    HWND live = detail::LiveWindow(window);
    QWidget* widget = WidgetOf(window);
    if (!live || !widget || !widget->isVisible()) return 0xFFFFFFFF;
    QPoint at = QPoint(x, y) + detail::ClientRectInWidget(live).topLeft();
    if (!widget->rect().contains(at)) return 0xFFFFFFFF;
    // The screen's copy of the top-level window, not a fresh rendering of the
    // widget, so that a part the window failed to repaint shows as it was.
    QWidget* top = widget->window();
    // The grab counts from the top-level window's corner, so a child's point is carried over
    // through global coordinates.
    QPoint inTop = top->mapFromGlobal(widget->mapToGlobal(at));
    QScreen* screen = top->screen();
    if (!screen) return 0xFFFFFFFF;
    QImage shot = screen->grabWindow(top->winId(), inTop.x(), inTop.y(), 1, 1).toImage();
    if (shot.isNull()) return 0xFFFFFFFF;
    QRgb rgb = shot.pixel(0, 0);
    return RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb)));
}

// The factor between client units and the pixels WindowPixels returns; 1.0 when the window is dead
// or has no backing image.
double WindowDevicePixelRatio(HWND window) {
    HWND live = detail::LiveWindow(window);
    if (!live) return 1.0;
    detail::EnsureBackingImage(live);
    return live->backing.isNull() ? 1.0 : live->backing.devicePixelRatio();
}

// Pending paints are done first, then the whole widget is rendered, not just the client area. The
// path is read in the system's local 8-bit encoding. False when there is no widget or the file
// cannot be saved.
bool SaveWindowPng(HWND window, const std::string& path) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return false;
    UpdateWindow(window);
    QPixmap shot = widget->grab();
    return shot.save(QString::fromLocal8Bit(path.c_str()), "PNG");
}
