#pragma once
// The painted widget behind windows of the platform's own classes. Its paint
// event sends WM_PAINT when the window is invalid, then shows the backing
// image and draws the scroll bars; its input events become window messages
// (WindowInput.h).

#include "platform/base/WinTypes.h"

#include <QWidget>

#include <cstdint>

class QPainter;
class QRegion;

namespace detail {

class WindowWidget : public QWidget {
public:
    WindowWidget(HWND window, QWidget* parent);
    HWND window() const { return m_window; }
    void DetachWindow() { m_window = nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A press on a top-level window's frame (caption, border, buttons) gives
    // the keyboard focus back to the window that had it before the toolkit
    // moved it here for the click.
    void KeepFocusOffTheFrame(QPoint screenPoint);

    HWND m_window;
    std::uint64_t m_focusBeforeClick = 0;  // serial of the window that had the focus
};

// Watches a factory-made control widget so that its window follows resizes
// and state changes, as the painted widget does itself.
void WatchControlWidget(HWND window, QWidget* widget);

// Draws the visible scroll bars of a window with the current style, those
// that meet `shown` (widget coordinates).
void DrawScrollBars(HWND window, QPainter& painter, const QRegion& shown);

}  // namespace detail
