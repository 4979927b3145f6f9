/*
 * Runs the toolkit's event loop, tying its end to the main window's widget when there is one.
 */
#include "platform/app/system/MessageLoop.h"

#include "platform/window/system/WindowObject.h"

#include <QApplication>

namespace detail {

void RunMessageLoop(bool hasMainWindow, HWND mainWindow) {
    if (!QCoreApplication::instance()) return;
    QGuiApplication::setQuitOnLastWindowClosed(true);
    if (hasMainWindow) {
        HWND main = LiveWindow(mainWindow);
        // Without a widget nothing could be connected to quit, so the loop is not entered.
        if (!main || !main->widget) return;
        QObject::connect(main->widget.data(), &QObject::destroyed, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    QCoreApplication::exec();
}

}  // namespace detail
