// Solid fills, block transfers and pixel reads. Fills and unscaled copies
// write the image memory directly, in whole device pixels, so that their
// extent is exact; only scaled copies go through QPainter.
#include "platform/gdi/system/GdiHandles.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace detail {
namespace {

QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// [begin, end) in device pixels of a logical span, clipped to [0, limit).
bool DeviceSpan(long long begin, long long end, qreal dpr, int limit, int* from, int* to) {
    if (dpr != 1.0) {
        begin = std::llround(begin * dpr);
        end = std::llround(end * dpr);
    }
    begin = std::max<long long>(begin, 0);
    end = std::min<long long>(end, limit);
    if (begin >= end)
        return false;
    *from = int(begin);
    *to = int(end);
    return true;
}

// Device rectangle of a logical one. Coordinates are bounded well inside the
// range of int; anything beyond the bound lies outside every image anyway.
QRect DeviceRect(int x, int y, int cx, int cy, qreal dpr) {
    static constexpr long long kBound = 1LL << 28;
    auto device = [dpr](long long v) { return std::clamp<long long>(std::llround(v * dpr), -kBound, kBound); };
    const long long l = device(x), t = device(y);
    const long long r = device((long long)x + cx), b = device((long long)y + cy);
    return QRect(int(l), int(t), int(r - l), int(b - t));
}

// A view of an image's pixels at ratio 1, so that QPainter works in device
// pixels.
QImage DeviceView(QImage* image) {
    return QImage(image->bits(), image->width(), image->height(), image->bytesPerLine(), QImage::Format_RGB32);
}

// A logical rectangle as a QRect, bounded as DeviceRect bounds it.
QRect LogicalRect(long long left, long long top, long long right, long long bottom) {
    static constexpr long long kBound = 1LL << 28;
    auto bound = [](long long v) { return int(std::clamp(v, -kBound, kBound)); };
    return QRect(QPoint(bound(left), bound(top)), QPoint(bound(right) - 1, bound(bottom) - 1));
}

void FillOnImage(QImage* target, long long left, long long top, long long right, long long bottom, COLORREF colour) {
    const qreal dpr = target->devicePixelRatio();
    int x0, x1, y0, y1;
    if (!DeviceSpan(left, right, dpr, target->width(), &x0, &x1) ||
        !DeviceSpan(top, bottom, dpr, target->height(), &y0, &y1))
        return;
    EndTextPainterOn(target);
    const QRgb value = ToRgb(colour);
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    for (int row = y0; row < y1; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + row * stride);
        std::fill(line + x0, line + x1, value);
    }
}

// The device pixels of a context's clip region.
QRegion DeviceClip(const HDC__* dc, qreal dpr) {
    QRegion device;
    for (const QRect& r : dc->clip)
        device += DeviceRect(r.x(), r.y(), r.width(), r.height(), dpr);
    return device;
}

}  // namespace

void FillSolid(HDC__* dc, int x, int y, int cx, int cy, COLORREF colour) {
    // A negative extent covers the pixels before x (or above y).
    long long left = x, right = (long long)x + cx, top = y, bottom = (long long)y + cy;
    if (cx < 0)
        std::swap(left, right);
    if (cy < 0)
        std::swap(top, bottom);
    if (left >= right || top >= bottom)
        return;
    // Callers fill many rectangles that lie wholly outside a memory bitmap
    // (the connectors of tree nodes scrolled out of view); those end here,
    // on the bitmap's logical size, before the image is looked at.
    if (dc->kind == DCKind::Memory && dc->state.bitmap) {
        const HBITMAP__* bitmap = dc->state.bitmap;
        if (right <= 0 || bottom <= 0 || left >= bitmap->width || top >= bitmap->height)
            return;
    }
    QImage* target = dc->target();
    if (!target)
        return;
    if (!dc->clipped) {
        FillOnImage(target, left, top, right, bottom, colour);
        return;
    }
    for (const QRect& part : dc->clip.intersected(LogicalRect(left, top, right, bottom)))
        FillOnImage(target, part.left(), part.top(), (long long)part.right() + 1, (long long)part.bottom() + 1, colour);
}


BOOL Blit(HDC__* dst, int x, int y, int cx, int cy, HDC__* src, int x1, int y1, int cx1, int cy1) {
    QImage* to = dst->target();
    QImage* from = src->target();
    if (!to || !from || cx <= 0 || cy <= 0 || cx1 <= 0 || cy1 <= 0)
        return FALSE;
    EndTextPainterOn(to);
    EndTextPainterOn(from);
    QRect target = DeviceRect(x, y, cx, cy, to->devicePixelRatio());
    QRect source = DeviceRect(x1, y1, cx1, cy1, from->devicePixelRatio());
    if (target.isEmpty() || source.isEmpty())
        return TRUE;

    if (target.size() == source.size()) {
        // Clip both rectangles together, to the source image and to the
        // target image; pixels with no source stay as they are.
        const QRect sourceClip = source.intersected(from->rect());
        target.translate(sourceClip.topLeft() - source.topLeft());
        target.setSize(sourceClip.size());
        const QRect targetClip = target.intersected(to->rect());
        if (targetClip.isEmpty())
            return TRUE;
        // Within one image, parts of a clip region could read what another
        // part has just written: those copy from a copy.
        QImage kept;
        const QImage* source = from;
        QPoint sourceAt = sourceClip.topLeft() - target.topLeft();
        if (to == from && dst->clipped && dst->clip.rectCount() > 1) {
            kept = from->copy(QRect(sourceClip.topLeft(), targetClip.size()).translated(targetClip.topLeft() - target.topLeft()));
            source = &kept;
            sourceAt = -targetClip.topLeft();
        }
        uchar* toBits = to->bits();
        const uchar* fromBits = source == to ? toBits : source->constBits();
        const qsizetype toStride = to->bytesPerLine(), fromStride = source->bytesPerLine();
        auto copy = [&](const QRect& part) {
            const QPoint origin = part.topLeft() + sourceAt;
            const int rows = part.height();
            const std::size_t bytes = std::size_t(part.width()) * sizeof(QRgb);
            auto row = [&](int r) {
                std::memmove(toBits + (part.top() + r) * toStride + part.left() * sizeof(QRgb),
                             fromBits + (origin.y() + r) * fromStride + origin.x() * sizeof(QRgb), bytes);
            };
            // Within one image, rows moving down are copied from the bottom,
            // so that none is read after it was overwritten; in bands as
            // high as the move, each copied top to bottom, which memory
            // serves faster than single rows going up.
            const int shift = source == to ? part.top() - origin.y() : 0;
            if (shift <= 0) {
                for (int r = 0; r < rows; ++r)
                    row(r);
                return;
            }
            for (int end = rows; end > 0; end -= shift)
                for (int r = std::max(end - shift, 0); r < end; ++r)
                    row(r);
        };
        if (!dst->clipped) {
            copy(targetClip);
            return TRUE;
        }
        for (const QRect& part : DeviceClip(dst, to->devicePixelRatio()).intersected(targetClip))
            copy(part);
        return TRUE;
    }

    QImage copy;
    QImage sourceView;
    if (to == from) {
        copy = from->copy(source.intersected(from->rect()));
        source.translate(-source.intersected(from->rect()).topLeft());
        sourceView = copy;
    } else {
        sourceView = QImage(from->constBits(), from->width(), from->height(), from->bytesPerLine(), QImage::Format_RGB32);
    }
    QImage view = DeviceView(to);
    QPainter painter(&view);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (dst->clipped)
        painter.setClipRegion(DeviceClip(dst, to->devicePixelRatio()));
    painter.drawImage(QRectF(target), sourceView, QRectF(source));
    return TRUE;
}

COLORREF PixelAt(HDC__* dc, int x, int y) {
    const QImage* image = dc->target();
    if (!image)
        return CLR_INVALID;
    EndTextPainterOn(image);
    const qreal dpr = image->devicePixelRatio();
    const long long px = dpr == 1.0 ? x : (long long)std::floor(x * dpr);
    const long long py = dpr == 1.0 ? y : (long long)std::floor(y * dpr);
    if (px < 0 || py < 0 || px >= image->width() || py >= image->height())
        return CLR_INVALID;
    const QRgb value = reinterpret_cast<const QRgb*>(image->constScanLine(int(py)))[px];
    return RGB(BYTE(qRed(value)), BYTE(qGreen(value)), BYTE(qBlue(value)));
}

}  // namespace detail
