/*
 * Runs the mouse interaction with a window's scroll bar, from press to release.
 * StartScrollTracking hit-tests the press through the widget's style and creates the single active
 * Tracker, which sends WM_HSCROLL or WM_VSCROLL to the window. Arrows and page areas repeat on a
 * timer, while the thumb follows the mouse moves passed to ScrollTrackingMouse. The position
 * itself is left to the program: tracking changes only the tracking fields of the window's
 * ScrollBarState. ScrollBarOption describes the bar to the style, and hit tests and thumb
 * arithmetic share that description.
 */
#include "platform/window/system/ScrollBarTracking.h"

#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>

#include <memory>

namespace detail {

namespace {

// Delays of the repeat while an arrow or a page area is held, in ms.
constexpr int kRepeatDelay = 500;
// With quick handlers, an arrow held for 600 ms sends its code at 0, 500, 550 and 600 ms.
constexpr int kRepeatInterval = 50;

// One press on one bar. It keeps the window's serial, not its handle, and looks the window up at
// each step, since the program may destroy it between messages.
class Tracker : public QObject {
public:
    Tracker(HWND window, int bar, QStyle::SubControl part, QPoint screenPoint)
        : m_serial(window->serial), m_bar(bar), m_part(part), m_point(screenPoint) {
        // Each repeat starts the next one itself, so a slow handler delays the repeats rather than
        // letting them follow without a pause.
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { Repeat(); });
    }

    std::uint64_t serial() const { return m_serial; }
    int bar() const { return m_bar; }
    QStyle::SubControl part() const { return m_part; }

    void Begin(int grabOffset) {
        HWND window = FindWindowBySerial(m_serial);
        if (!window) return;
        // Pressing the thumb sends nothing yet. From here on, tracking keeps SetPos and SetInfo
        // from overwriting trackPos.
        if (m_part == QStyle::SC_ScrollBarSlider) {
            m_grabOffset = grabOffset;
            ScrollBarState& state = window->bars[m_bar];
            state.tracking = true;
            state.trackPos = state.Pos();
            return;
        }
        Send(CodeOfPart());
        m_timer.start(kRepeatDelay);
    }

    void Move(QPoint screenPoint) {
        // Stored for every part, because Repeat tests this point to see whether the pointer is
        // still on the arrow or page area.
        m_point = screenPoint;
        if (m_part != QStyle::SC_ScrollBarSlider) return;
        HWND window = FindWindowBySerial(m_serial);
        if (!window) return;
        ScrollBarState& state = window->bars[m_bar];
        int value = ThumbValue(window, screenPoint);
        // Several pixels can map to one position, so only a changed value is reported.
        if (value == state.trackPos) return;
        // Set before sending, so that a program asking for the track position in its handler gets
        // the new one.
        state.trackPos = value;
        Send(SB_THUMBTRACK, value);
    }

    // Ends the tracking; sends the closing messages when `notify`.
    void End(bool notify) {
        m_timer.stop();
        HWND window = FindWindowBySerial(m_serial);
        if (!window) return;
        ScrollBarState& state = window->bars[m_bar];
        bool dragged = state.tracking;
        int track = state.trackPos;
        // Without notification this is the whole ending: the track position falls back to the
        // bar's position and the drag leaves no trace in the state.
        state.tracking = false;
        state.trackPos = state.Pos();
        ScheduleScreenUpdate(window, ScrollBarRect(window, m_bar));
        if (!notify) return;
        if (dragged) {
            // The track position stays readable while the program handles it.
            state.tracking = true;
            state.trackPos = track;
            Send(SB_THUMBPOSITION, track);
            // Looked up afresh, as the handler may have destroyed the window. The track position
            // then takes whatever position the program has just set.
            if (HWND w = FindWindowBySerial(m_serial)) {
                w->bars[m_bar].tracking = false;
                w->bars[m_bar].trackPos = w->bars[m_bar].Pos();
            }
        }
        Send(SB_ENDSCROLL);
    }

private:
    // The vertical names serve both bars, since the horizontal codes have the same values. The
    // thumb doesn't come through here: Begin returns early for it and never starts the timer.
    UINT CodeOfPart() const {
        switch (m_part) {
        case QStyle::SC_ScrollBarSubLine: return SB_LINEUP;
        case QStyle::SC_ScrollBarAddLine: return SB_LINEDOWN;
        case QStyle::SC_ScrollBarSubPage: return SB_PAGEUP;
        case QStyle::SC_ScrollBarAddPage: return SB_PAGEDOWN;
        default: return SB_ENDSCROLL;
        }
    }

    // The message has only 16 bits for the position, so 70000 arrives as 4464; the full value is
    // in the bar's trackPos.
    void Send(UINT code, int pos = 0) {
        HWND window = FindWindowBySerial(m_serial);
        if (!window) return;
        UINT message = m_bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        SendMessageA(window, message, MAKEWPARAM(code, pos), 0);
    }

    // Sends the code again if the pointer is still on the pressed part. The timer goes on even
    // when it isn't, so moving back onto the part resumes the repeat.
    void Repeat() {
        HWND window = FindWindowBySerial(m_serial);
        if (!window) return;
        // Arrows and page areas repeat only while the pointer stays on them;
        // a page area ends once the thumb has moved under the pointer.
        QRect barRect = ScrollBarRect(window, m_bar);
        QPoint local = window->widget->mapFromGlobal(m_point) - barRect.topLeft();
        QStyleOptionSlider option = ScrollBarOption(window, m_bar);
        QStyle::SubControl under = window->widget->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, local, window->widget);
        if (under == m_part) Send(CodeOfPart());
        m_timer.start(kRepeatInterval);
    }

    // Turns the pointer into a position by the thumb's leading edge, not the pointer itself. With
    // range 0 to 100 and page 11 the limit is 90; in a groove of 200 pixels with a thumb of 20 the
    // span is 180. A pointer 95 pixels into the groove that grabbed the thumb 5 pixels in gives
    // pixel 90, so position 45.
    int ThumbValue(HWND window, QPoint screenPoint) const {
        QStyle* style = window->widget->style();
        QStyleOptionSlider option = ScrollBarOption(window, m_bar);
        QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, window->widget);
        QRect slider = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, window->widget);
        QPoint local = window->widget->mapFromGlobal(screenPoint) - ScrollBarRect(window, m_bar).topLeft();
        bool vertical = m_bar == SB_VERT;
        int pixel = (vertical ? local.y() - groove.top() : local.x() - groove.left()) - m_grabOffset;
        int span = vertical ? groove.height() - slider.height() : groove.width() - slider.width();
        const ScrollBarState& state = window->bars[m_bar];
        return QStyle::sliderValueFromPosition(state.min, state.Limit(), pixel, span);
    }

    std::uint64_t m_serial;
    int m_bar;
    QStyle::SubControl m_part;
    QPoint m_point;
    int m_grabOffset = 0;
    QTimer m_timer;
};

// At most one tracking exists in the whole program; empty means none.
std::unique_ptr<Tracker>& Active() {
    static std::unique_ptr<Tracker> active;
    return active;
}

}  // namespace

QStyleOptionSlider ScrollBarOption(HWND window, int bar) {
    QStyleOptionSlider option;
    if (!LiveWindow(window) || !window->widget) return option;
    option.initFrom(window->widget);
    QRect rect = ScrollBarRect(window, bar);
    // The bar is described from its own corner, so callers must subtract the top left of
    // ScrollBarRect from widget coordinates before hit-testing.
    option.rect = QRect(QPoint(0, 0), rect.size());
    const ScrollBarState& state = window->bars[bar];
    option.orientation = bar == SB_VERT ? Qt::Vertical : Qt::Horizontal;
    if (bar == SB_HORZ) option.state |= QStyle::State_Horizontal;
    option.minimum = state.min;
    // The highest reachable position, not the end of the range, so the thumb touches the end of
    // the groove when the last page is in view.
    option.maximum = state.Limit();
    option.pageStep = int(std::min<UINT>(state.page, UINT(INT_MAX)));
    option.singleStep = 1;
    // The program's position, not the track position: during a drag the drawn thumb moves only
    // when the program answers by setting the position.
    option.sliderPosition = state.Pos();
    option.sliderValue = state.Pos();
    option.upsideDown = false;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    if (auto& active = Active(); active && active->serial() == window->serial && active->bar() == bar) {
        option.activeSubControls = active->part();
        option.state |= QStyle::State_Sunken;
    }
    // Nothing to scroll, as with range 0 to 9 and page 10, where the limit is 0.
    // StartScrollTracking reads this flag to refuse the press.
    if (option.minimum >= option.maximum) option.state &= ~QStyle::State_Enabled;
    return option;
}

void StartScrollTracking(HWND window, int bar, QPoint screenPoint) {
    if (!LiveWindow(window) || !ScrollBarVisible(window, bar) || !window->widget) return;
    // An earlier tracking is ended without closing messages, but End must still run to clear the
    // tracking flag in its window's state.
    if (Active()) Active()->End(false);
    Active().reset();

    QRect barRect = ScrollBarRect(window, bar);
    QPoint local = window->widget->mapFromGlobal(screenPoint) - barRect.topLeft();
    QStyleOptionSlider option = ScrollBarOption(window, bar);
    QStyle* style = window->widget->style();
    QStyle::SubControl part = style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, local, window->widget);
    if (part != QStyle::SC_ScrollBarSubLine && part != QStyle::SC_ScrollBarAddLine && part != QStyle::SC_ScrollBarSubPage &&
        part != QStyle::SC_ScrollBarAddPage && part != QStyle::SC_ScrollBarSlider)
        return;
    if (!(option.state & QStyle::State_Enabled)) return;
    QRect slider = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, window->widget);
    // Where inside the thumb it was grabbed; without it the thumb would jump to put its edge under
    // the pointer at the first move.
    int grabOffset = bar == SB_VERT ? local.y() - slider.top() : local.x() - slider.left();

    Active() = std::make_unique<Tracker>(window, bar, part, screenPoint);
    ScheduleScreenUpdate(window, barRect);
    // The tracker is already in Active here, so if the first message makes the bar repaint,
    // ScrollBarOption shows the part as pressed.
    Active()->Begin(grabOffset);
}

// Also discards a tracker whose window is gone, so a true result means its window still exists.
bool ScrollTrackingActive() {
    auto& active = Active();
    if (active && !FindWindowBySerial(active->serial())) active.reset();
    return active != nullptr;
}

void ScrollTrackingMouse(MouseAction action, QPoint screenPoint) {
    auto& active = Active();
    if (!active) return;
    if (action == MouseAction::Move) {
        active->Move(screenPoint);
    } else if (action == MouseAction::Release) {
        // The release point counts as a last move, so the final position is right even if no move
        // event came for it.
        active->Move(screenPoint);
        // The tracker is taken out first: the program may start another
        // tracking, or destroy the window, while it handles the messages.
        std::unique_ptr<Tracker> ending = std::move(active);
        ending->End(true);
    }
}

// A null window cancels whatever tracking is active; otherwise only one on that window. The
// program gets no closing messages.
void CancelScrollTracking(HWND window) {
    auto& active = Active();
    if (active && (!window || active->serial() == window->serial)) {
        active->End(false);
        active.reset();
    }
}

}  // namespace detail
