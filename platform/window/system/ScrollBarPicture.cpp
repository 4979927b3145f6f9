#include "platform/window/system/ScrollBarPicture.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace detail {

namespace {

bool Whole(qreal value) { return value == std::round(value); }

// The bar without its thumb, as the style draws it.
QImage Track(const QStyleOptionSlider& option, const QWidget* widget, qreal dpr) {
    const QSize size = option.rect.size();
    QImage image(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QStyleOptionSlider without = option;
    without.subControls &= ~QStyle::SubControls(QStyle::SC_ScrollBarSlider);
    QPainter painter(&image);
    widget->style()->drawComplexControl(QStyle::CC_ScrollBar, &without, &painter, widget);
    return image;
}

void DrawOverTrack(QPainter& painter, const QImage& track, const QStyleOptionSlider& option, const QWidget* widget) {
    painter.drawImage(QPoint(0, 0), track);
    QStyleOptionSlider thumb = option;
    thumb.subControls &= QStyle::SC_ScrollBarSlider;
    if (thumb.subControls) ScrollBarPicture::DrawWhole(painter, thumb, widget);
}

// Styles draw the thumb's outline over the arrows' edges, and the arrows
// in their own way where the thumb meets them, so the thumb is drawn over
// the kept track only with some room to either side.
bool ThumbClearOfArrows(const QStyleOptionSlider& option, const QWidget* widget) {
    const QStyle* style = widget->style();
    const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, widget).adjusted(-2, -2, 2, 2);
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast})
        if (thumb.intersects(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow, widget))) return false;
    return true;
}

// The image is fully opaque: drawn over anything, it leaves only itself.
bool Opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

}  // namespace

void ScrollBarPicture::DrawWhole(QPainter& painter, const QStyleOptionSlider& option, const QWidget* widget) {
    widget->style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, widget);
    if (option.state & QStyle::State_Enabled) {
        // Styles draw the thumb and the track from the same button colour,
        // which in a light palette leaves a near-white thumb on a
        // light-grey track.
        QStyleOptionSlider thumb = option;
        thumb.subControls &= QStyle::SC_ScrollBarSlider;
        thumb.palette.setColor(QPalette::Button, option.palette.color(QPalette::Dark));
        widget->style()->drawComplexControl(QStyle::CC_ScrollBar, &thumb, &painter, widget);
    }
}

bool ScrollBarPicture::SameTrack(const QStyleOptionSlider& kept, const QStyleOptionSlider& option) const {
    const bool sameRange = m_rangeFree || (kept.minimum == option.minimum && kept.maximum == option.maximum &&
                                           kept.pageStep == option.pageStep && kept.singleStep == option.singleStep);
    return sameRange && kept.rect == option.rect && kept.state == option.state && kept.direction == option.direction &&
           kept.palette == option.palette && kept.orientation == option.orientation && kept.upsideDown == option.upsideDown &&
           kept.subControls == option.subControls && kept.activeSubControls == option.activeSubControls;
}

bool ScrollBarPicture::StyleDrawsOverTrack(const QStyleOptionSlider& option, const QWidget* widget, qreal dpr) {
    const QStyle* style = widget->style();
    if (style == m_checkedStyle && dpr == m_checkedDpr) return m_overTrack;
    m_checkedStyle = style;
    m_checkedDpr = dpr;
    m_track = QImage();
    // A short bar of the same breadth, its thumb at places clear of the
    // arrows: the track must not change with the thumb's place, and the
    // thumb drawn over it must give what the style draws whole.
    QStyleOptionSlider probe = option;
    const int breadth = option.orientation == Qt::Vertical ? option.rect.width() : option.rect.height();
    const int length = 12 * std::max(1, breadth);
    probe.rect.setSize(option.orientation == Qt::Vertical ? QSize(breadth, length) : QSize(length, breadth));
    probe.minimum = 0;
    probe.maximum = 100;
    probe.pageStep = 20;
    probe.sliderPosition = probe.sliderValue = probe.maximum / 2;
    const QImage track = Track(probe, widget, dpr);
    m_overTrack = m_rangeFree = false;
    int checked = 0;
    for (int at : {probe.maximum / 4, probe.maximum / 2, probe.maximum * 3 / 4}) {
        probe.sliderPosition = probe.sliderValue = at;
        if (!ThumbClearOfArrows(probe, widget)) continue;
        QImage whole(track.size(), QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(dpr);
        whole.fill(Qt::transparent);
        QImage layered = whole;
        QPainter painter(&whole);
        DrawWhole(painter, probe, widget);
        painter.end();
        painter.begin(&layered);
        DrawOverTrack(painter, track, probe, widget);
        painter.end();
        if (!Opaque(whole) || layered != whole || Track(probe, widget, dpr) != track) return m_overTrack;
        ++checked;
    }
    m_overTrack = checked > 0;
    // Nor, with most styles, does the track change with the range and the
    // page, which change as nodes open and close.
    QStyleOptionSlider other = probe;
    other.maximum = 1000;
    other.pageStep = 7;
    other.sliderPosition = other.sliderValue = 500;
    m_rangeFree = m_overTrack && Track(other, widget, dpr) == track;
    return m_overTrack;
}

void ScrollBarPicture::Draw(QPainter& painter, QPoint topLeft, const QStyleOptionSlider& option, const QWidget* widget, qreal dpr) {
    painter.save();
    painter.translate(topLeft);
    painter.setClipRect(QRect(QPoint(0, 0), option.rect.size()));
    // The track lands pixel for pixel only where the bar starts on a whole
    // device pixel; a pressed bar may draw its parts in any way.
    const bool overTrack = Whole(topLeft.x() * dpr) && Whole(topLeft.y() * dpr) && (option.state & QStyle::State_Enabled) &&
                           !(option.state & QStyle::State_Sunken) && ThumbClearOfArrows(option, widget) &&
                           StyleDrawsOverTrack(option, widget, dpr);
    if (overTrack) {
        if (m_track.isNull() || !SameTrack(m_keptFor, option)) {
            m_track = Track(option, widget, dpr);
            m_keptFor = option;
        }
        DrawOverTrack(painter, m_track, option, widget);
    } else {
        DrawWhole(painter, option, widget);
    }
    painter.restore();
}

}  // namespace detail
