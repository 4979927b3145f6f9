#pragma once
// One scroll bar as the style draws it, with the thumb drawn a second time
// from a darker button colour so that it stands out from the track.
//
// Drawing a whole bar is costly at high pixel densities (the style strokes
// its outlines as paths), and a scroll changes nothing but the thumb's
// place. So the track (the bar without its thumb) is kept as an image
// between paints and only the thumb is drawn anew over it, for as long as
// the bar's state other than the thumb's place stays the same. A style is
// first checked to give this way, pixel for pixel, what it draws whole; a
// style that does not, a disabled or pressed bar, and a thumb that meets the
// arrows are drawn whole.

#include <QImage>
#include <QStyleOptionSlider>

class QPainter;
class QStyle;
class QWidget;

namespace detail {

class ScrollBarPicture {
public:
    // Draws the bar described by `option` (whose rectangle starts at 0,0)
    // with its top-left at `topLeft` of the painter, whose device has the
    // pixel ratio `dpr`.
    void Draw(QPainter& painter, QPoint topLeft, const QStyleOptionSlider& option, const QWidget* widget, qreal dpr);

    // The style's own drawing of the whole bar, what Draw gives in the end.
    static void DrawWhole(QPainter& painter, const QStyleOptionSlider& option, const QWidget* widget);

private:
    // Whether a track drawn for `kept` serves `option`: everything but the
    // thumb's place the same, and the range and page unless the style's
    // track does not change with them.
    bool SameTrack(const QStyleOptionSlider& kept, const QStyleOptionSlider& option) const;
    // Whether the style's thumb over its track gives bars like `option`
    // pixel for pixel as it draws them whole; found once for each style and
    // pixel ratio.
    bool StyleDrawsOverTrack(const QStyleOptionSlider& option, const QWidget* widget, qreal dpr);

    QImage m_track;
    QStyleOptionSlider m_keptFor;
    const QStyle* m_checkedStyle = nullptr;
    qreal m_checkedDpr = 0;
    bool m_overTrack = false;
    bool m_rangeFree = false;  // the style's track is alike for every range and page
};

}  // namespace detail
