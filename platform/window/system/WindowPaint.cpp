// Repainting: the update region, WM_PAINT, paint and window device contexts
// onto the window's backing image.
#include "platform/window/Window.h"

#include "platform/gdi/system/GdiInternals.h"
#include "platform/window/system/WindowObject.h"
#include "platform/window/system/WindowWidget.h"

#include <QPainter>
#include <QPalette>

#include <cmath>
#include <cstring>
#include <vector>

namespace detail {

void EnsureBackingImage(HWND window) {
    if (!LiveWindow(window) || !window->painted || !window->widget) return;
    QSize logical = ClientRectInWidget(window).size().expandedTo(QSize(1, 1));
    qreal dpr = window->widget->devicePixelRatioF();
    QSize device(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr)));
    QImage& backing = window->backing;
    if (!backing.isNull() && backing.size() == device && backing.devicePixelRatio() == dpr) return;
    bool dprChanged = !backing.isNull() && backing.devicePixelRatio() != dpr;

    QImage fresh(device, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(dpr);
    fresh.fill(window->widget->palette().color(QPalette::Window));
    if (!backing.isNull() && !dprChanged) {
        QPainter painter(&fresh);
        painter.drawImage(QPoint(0, 0), backing);
    }
    backing = fresh;
    window->backingSheet = QImage();
    if (dprChanged) InvalidateRect(window, nullptr, TRUE);
}

void ScheduleScreenUpdate(HWND window, const QRect& widgetRect) {
    if (!LiveWindow(window) || !window->widget) return;
    if (window->inToolkitPaint) {
        // The paint event shows only the region it was given, so a part the
        // program changed while painting (a scroll bar whose range the paint
        // set) is asked for again once the event is over.
        window->updateAfterPaint += QRegion(widgetRect.isNull() ? window->widget->rect() : widgetRect) - window->toolkitPaintRegion;
        return;
    }
    if (widgetRect.isNull()) window->widget->update();
    else window->widget->update(widgetRect);
}

void ScheduleNonClientUpdate(HWND window) {
    if (!LiveWindow(window) || !window->widget) return;
    for (int bar : {SB_VERT, SB_HORZ})
        if (ScrollBarVisible(window, bar)) ScheduleScreenUpdate(window, ScrollBarRect(window, bar));
}

void EraseBackground(HWND window, const QRegion& clientRegion) {
    if (!LiveWindow(window) || !window->painted || !window->widget) return;
    EnsureBackingImage(window);
    QPainter painter(&window->backing);
    QColor colour = window->widget->palette().color(QPalette::Window);
    for (const QRect& r : clientRegion) painter.fillRect(r, colour);
}

void PaintIfInvalid(HWND window) {
    if (!LiveWindow(window) || window->invalid.isEmpty()) return;
    QRegion before = window->invalid;
    window->beganPaint = false;
    std::uint64_t serial = window->serial;
    SendMessageA(window, WM_PAINT, 0, 0);
    if (!FindWindowBySerial(serial)) return;
    // A procedure that does not paint must not make the window ask forever.
    if (!window->beganPaint) {
        window->invalid -= before;
        if (window->invalid.isEmpty()) window->erasePending = false;
    }
}

namespace {

HDC GetWindowDC(HWND window) {
    if (!LiveWindow(window)) return nullptr;
    if (!window->painted) return CreateMeasureDC(window->widget ? window->widget->devicePixelRatioF() : 1.0);
    EnsureBackingImage(window);
    // What is drawn shows once control returns to the event loop.
    ScheduleScreenUpdate(window, ClientRectInWidget(window));
    return CreateImageDC(&window->backing);
}

int ReleaseWindowDC(HWND window, HDC dc) {
    BOOL released = DestroyDC(dc);
    if (LiveWindow(window)) ScheduleScreenUpdate(window, ClientRectInWidget(window));
    return released ? 1 : 0;
}

// The provider is installed before any window can exist.
const bool g_providerInstalled = [] {
    SetWindowDCProvider(GetWindowDC, ReleaseWindowDC);
    return true;
}();

}  // namespace

HDC WindowDC(HWND window) {
    (void)g_providerInstalled;
    return GetWindowDC(window);
}

}  // namespace detail

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase) {
    if (!detail::LiveWindow(window)) return FALSE;
    QRect client(QPoint(0, 0), detail::ClientRectInWidget(window).size());
    QRect area = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)).intersected(client) : client;
    if (area.isEmpty()) return TRUE;
    window->invalid += area;
    if (erase) window->erasePending = true;
    if (window->inToolkitPaint == 0) detail::ScheduleScreenUpdate(window, area.translated(detail::ClientRectInWidget(window).topLeft()));
    return TRUE;
}

namespace {

bool Whole(qreal value) { return value == std::round(value); }

// Copies the pixels of row `y` of a 32-bit image `width` wide that lie
// outside `inside`.
void CopyOutside(const uchar* from, uchar* to, int y, const QRect& inside, int width) {
    if (y < inside.top() || y > inside.bottom()) {
        std::memmove(to, from, std::size_t(width) * 4);
        return;
    }
    const int right = inside.right() + 1;
    std::memmove(to, from, std::size_t(inside.left()) * 4);
    std::memmove(to + qsizetype(right) * 4, from + qsizetype(right) * 4, std::size_t(width - right) * 4);
}

// Points the backing image at the sheet's rows from `origin` on.
void ViewSheet(HWND window, int origin) {
    QImage& sheet = window->backingSheet;
    QImage view(sheet.bits() + qsizetype(origin) * sheet.bytesPerLine(), sheet.width(), window->backing.height(), sheet.bytesPerLine(),
                sheet.format());
    view.setDevicePixelRatio(window->backing.devicePixelRatio());
    window->backing = view;
    window->backingOrigin = origin;
}

// Moves the pixels of `area` (client coordinates) by `dy` by moving the
// backing image's view over its sheet, which leaves every row in place: a
// scroll then costs no more than the pixels outside `area`, which are put
// back. Where the view would run off the sheet, the rows move once, to the
// sheet's middle. FALSE where this does not apply and the pixels must be
// moved as any copy moves them.
bool ScrollBackingRows(HWND window, const QRect& area, int dy) {
    QImage& backing = window->backing;
    const qreal dpr = backing.devicePixelRatio();
    if (backing.paintingActive() || backing.depth() != 32 || !Whole(area.left() * dpr) || !Whole(area.top() * dpr) || !Whole(area.width() * dpr) ||
        !Whole(area.height() * dpr))
        return false;
    const QRect inside(QPoint(int(area.left() * dpr), int(area.top() * dpr)), QSize(int(area.width() * dpr), int(area.height() * dpr)));
    const int height = backing.height();
    const int width = backing.width();
    // The view slides only where little lies outside the area: the frame
    // of a view that scrolls its inside.
    if (qint64(width) * height - qint64(inside.width()) * inside.height() > qint64(width) * height / 8) return false;

    const int slack = height / 2;
    QImage& sheet = window->backingSheet;
    const bool onSheet = !sheet.isNull() && sheet.width() == width && sheet.height() == height + 2 * slack &&
                         backing.constBits() == sheet.constBits() + qsizetype(window->backingOrigin) * sheet.bytesPerLine();
    if (!onSheet) {
        // The first scroll: the image moves into the middle of a sheet.
        QImage fresh(width, height + 2 * slack, backing.format());
        for (int y = 0; y < height; ++y) std::memcpy(fresh.scanLine(slack + y), backing.constScanLine(y), std::size_t(width) * 4);
        sheet = fresh;
        ViewSheet(window, slack);
    }

    // What lies outside the area stays where it is: it is copied back from
    // the rows as they were, or, where the rows move, from a copy of them.
    const int shift = int(std::lround(dy * dpr));
    const qsizetype line = sheet.bytesPerLine();
    int origin = window->backingOrigin - shift;
    std::vector<uchar> before;
    if (origin < 0 || origin > 2 * slack) {
        before.resize(std::size_t(height) * std::size_t(line));
        for (int y = 0; y < height; ++y) CopyOutside(backing.constScanLine(y), before.data() + qsizetype(y) * line, y, inside, width);
        // The rows that stay in view move to where the view starts anew.
        const int rows = height - std::abs(shift);
        if (rows > 0) {
            uchar* bits = sheet.bits();
            const int from = window->backingOrigin + std::max(0, -shift);
            const int to = slack + std::max(0, shift);
            std::memmove(bits + qsizetype(to) * line, bits + qsizetype(from) * line, std::size_t(rows) * std::size_t(line));
        }
        origin = slack;
    }
    const uchar* from = before.empty() ? sheet.constBits() + qsizetype(window->backingOrigin) * line : before.data();
    ViewSheet(window, origin);
    uchar* to = sheet.bits() + qsizetype(origin) * line;
    // In the order that reads each row of the sheet before it is written over.
    for (int i = 0; i < height; ++i) {
        const int y = shift > 0 ? i : height - 1 - i;
        CopyOutside(from + qsizetype(y) * line, to + qsizetype(y) * line, y, inside, width);
    }
    return true;
}

}  // namespace

BOOL ScrollWindow(HWND window, int dx, int dy, LPCRECT rect, LPCRECT clip) {
    if (!detail::LiveWindow(window)) return FALSE;
    auto toQRect = [](const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); };
    const QRect client(QPoint(0, 0), detail::ClientRectInWidget(window).size());
    const QRect area = rect ? toQRect(*rect).intersected(client) : client;
    const QRect bounds = clip ? toQRect(*clip).intersected(client) : client;
    const QRect affected = area.intersected(bounds);
    if (affected.isEmpty() || (dx == 0 && dy == 0)) return TRUE;
    const RECT all{affected.left(), affected.top(), affected.right() + 1, affected.bottom() + 1};
    if (!window->painted || !window->widget) return InvalidateRect(window, &all, TRUE);
    detail::EnsureBackingImage(window);
    const qreal dpr = window->backing.devicePixelRatio();
    if (dx * dpr != std::round(dx * dpr) || dy * dpr != std::round(dy * dpr)) return InvalidateRect(window, &all, TRUE);

    // The pixels move on the backing image: by sliding its view where only
    // rows move, or else through a context clipped to where they may land.
    const QRect landed = area.translated(dx, dy).intersected(bounds);
    if (!landed.isEmpty() && !(dx == 0 && area == bounds && ScrollBackingRows(window, area, dy))) {
        HDC dc = detail::CreateImageDC(&window->backing);
        detail::SetClipRegion(dc, QRegion(bounds));
        ::BitBlt(dc, area.left() + dx, area.top() + dy, area.width(), area.height(), dc, area.left(), area.top(), SRCCOPY);
        detail::DestroyDC(dc);
    }
    const QRegion inside = window->invalid.intersected(area);
    window->invalid = (window->invalid - area) + inside.translated(dx, dy).intersected(bounds);
    const QRegion uncovered = QRegion(affected) - landed;
    for (const QRect& part : uncovered) {
        const RECT r{part.left(), part.top(), part.right() + 1, part.bottom() + 1};
        InvalidateRect(window, &r, TRUE);
    }
    // The screen's copy moves the same way, and only what was uncovered
    // is shown anew.
    const QRect onWidget = affected.translated(detail::ClientRectInWidget(window).topLeft());
    if (window->inToolkitPaint || !window->widget->isVisible()) detail::ScheduleScreenUpdate(window, onWidget);
    else window->widget->scroll(dx, dy, onWidget);
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    if (!detail::LiveWindow(window)) return FALSE;
    if (window->invalid.isEmpty()) return TRUE;
    std::uint64_t serial = window->serial;
    detail::PaintIfInvalid(window);
    if (detail::FindWindowBySerial(serial)) detail::ScheduleScreenUpdate(window, detail::ClientRectInWidget(window));
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!detail::LiveWindow(window) || !paint) return nullptr;
    detail::EnsureBackingImage(window);
    // Painting validates the update region at its start, so that whatever is
    // invalidated while the paint runs asks for another paint.
    QRegion region = window->invalid;
    bool erase = window->erasePending;
    window->invalid = QRegion();
    window->erasePending = false;
    window->beganPaint = true;
    window->painting = region;
    HDC dc = window->painted ? detail::CreateImageDC(&window->backing) : detail::CreateMeasureDC();
    // Only the update region reaches the window, so the paint's context is
    // clipped to it; a paint without one (WM_PAINT sent directly) paints it all.
    QRegion client(QRect(QPoint(0, 0), detail::ClientRectInWidget(window).size()));
    if (window->painted && !region.isEmpty() && !(client - region).isEmpty())
        detail::SetClipRegion(dc, region);
    paint->hdc = dc;
    paint->fErase = FALSE;
    QRect bounds = region.boundingRect();
    paint->rcPaint = bounds.isEmpty() ? RECT{0, 0, 0, 0} : RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
    if (erase) {
        std::uint64_t serial = window->serial;
        LRESULT erased = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        if (!detail::FindWindowBySerial(serial)) return dc;
        paint->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) detail::DestroyDC(paint->hdc);
    if (!detail::LiveWindow(window)) return TRUE;
    // What the paint drew shows: its region, or all of it without one.
    const QRect client = detail::ClientRectInWidget(window);
    const QRegion painted = window->painting.isEmpty() ? QRegion(client) : window->painting.translated(client.topLeft());
    window->painting = QRegion();
    for (const QRect& part : painted) detail::ScheduleScreenUpdate(window, part);
    return TRUE;
}
