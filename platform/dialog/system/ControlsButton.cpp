// The "BUTTON" class: push buttons backed by the toolkit's push button.
#include "platform/base/system/Codec.h"
#include "platform/dialog/system/Controls.h"
#include "platform/window/Keyboard.h"
#include "platform/window/system/WindowObject.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>

namespace detail {

namespace {

// Backs a "BUTTON" window with a Qt push button and carries traffic both ways between them. A
// click goes from the widget to the parent window as WM_COMMAND, while WM_SETTEXT goes from the
// window's stored text to the widget. The widget keeps the window's serial, not its handle, and
// looks the window up again at each use, because handling a click can destroy it.
class ButtonWidget : public QPushButton {
public:
    ButtonWidget(HWND window, QWidget* parent) : QPushButton(parent), m_serial(window->serial) {
        setText(ToQString(window->text));
        setAutoDefault(false);
        // The low four bits hold one button type as a number, so they are compared whole: a type
        // of 3 also has bit 1 set but is not BS_DEFPUSHBUTTON (1).
        setDefault((window->style & 0xF) == BS_DEFPUSHBUTTON);
        setFocusPolicy((window->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        connect(this, &QPushButton::clicked, this, [this] { NotifyParent(); });
    }

protected:
    bool event(QEvent* event) override {
        ControlEventScope scope(m_serial);
        return QPushButton::event(event);
    }

    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        // The toolkit's style draws the focused button as it draws the
        // default one; the dotted rectangle inside tells them apart, once
        // the window shows its focus cues.
        HWND window = FindWindowBySerial(m_serial);
        if (!hasFocus() || !window || (SendMessageA(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) return;
        QPainter painter(this);
        QPen pen(palette().color(QPalette::ButtonText), 1, Qt::CustomDashLine);
        pen.setDashPattern({1, 1});
        painter.setPen(pen);
        // A one-pixel pen draws one pixel past the rectangle's width and height, hence 5 against
        // 4: on a button 80 wide the outline covers columns 4 to 75, leaving four free on each
        // side.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Enter presses the push button that has the focus, as it would the
        // default button.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Goes through the clicked signal, so Enter reaches NotifyParent just as a mouse click
            // does.
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }

private:
    void NotifyParent() {
        HWND window = FindWindowBySerial(m_serial);
        if (!window) return;
        if (HWND parent = GetParent(window))
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(window->id, BN_CLICKED), reinterpret_cast<LPARAM>(window));
    }

    std::uint64_t m_serial;
};

}  // namespace

QWidget* MakeButtonWidget(HWND window, QWidget* parentWidget) {
    return new ButtonWidget(window, parentWidget);
}

void SetPushButtonDefault(HWND button, bool isDefault, bool redraw) {
    HWND window = LiveWindow(button);
    if (!window) return;
    if (auto* widget = qobject_cast<QPushButton*>(window->widget.data())) {
        widget->setDefault(isDefault);
        if (redraw) widget->update();
    }
}

LRESULT ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        // Must run before the widget is updated, which copies window->text rather than reading
        // lParam.
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        if (auto* button = qobject_cast<QPushButton*>(window->widget.data())) button->setText(ToQString(window->text));
        return result;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace detail
