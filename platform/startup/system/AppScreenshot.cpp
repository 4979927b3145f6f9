#include "platform/startup/system/AppScreenshot.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QTimer>

namespace detail {

AppScreenshot::AppScreenshot() = default;

AppScreenshot::~AppScreenshot() {
    if (m_armed && qApp)
        qApp->removeEventFilter(this);
}

void AppScreenshot::Arm(const std::string& path) {
    m_path = path;
    if (!m_armed && qApp) {
        qApp->installEventFilter(this);
        m_armed = true;
    }
}

bool AppScreenshot::eventFilter(QObject* watched, QEvent* event) {
    if (!m_taken && event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        HWND window = widget->isWindow() ? WindowFromWidget(widget) : nullptr;
        if (window && !IsChild(window)) {
            m_taken = true;
            // Let the window finish its initialisation and first layout.
            QPointer<QWidget> guard(widget);
            QTimer::singleShot(0, this, [this, guard] { Settle(guard, 0, 0); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppScreenshot::Settle(QPointer<QWidget> widget, int round, int quietRounds) {
    // Event rounds before the picture is taken whatever still waits.
    constexpr int kMaxRounds = 100;
    if (!widget) {
        Take(widget);
        return;
    }
    // A round with nothing to paint counts only when the round before had
    // nothing either: the events in between (a queued repaint, a size
    // message) may have invalidated a window again.
    quietRounds = PaintAllInvalid() ? 0 : quietRounds + 1;
    if (quietRounds >= 2 || round >= kMaxRounds) {
        Take(widget);
        return;
    }
    QTimer::singleShot(0, this, [this, widget, round, quietRounds] { Settle(widget, round + 1, quietRounds); });
}

void AppScreenshot::Take(QPointer<QWidget> widget) {
    if (!widget) {
        m_error = "the window closed before it could be saved";
        return;
    }
    HWND window = WindowFromWidget(widget);
    if (window)
        PaintIfInvalid(window);
    QPixmap picture = widget->grab();
    if (picture.isNull() || !picture.save(QFile::decodeName(QByteArray::fromStdString(m_path)), "PNG"))
        m_error = "cannot write the screenshot to " + m_path;
    else
        m_saved = true;
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
}

}  // namespace detail
