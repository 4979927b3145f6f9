#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogSeam.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace detail {

namespace {
CommonDialogAnswerer* g_answerer = nullptr;
CommonDialogShownHook& ShownHook() {
    static CommonDialogShownHook hook;
    return hook;
}
}  // namespace

CommonDialogAnswerer* SetCommonDialogAnswerer(CommonDialogAnswerer* answerer) {
    CommonDialogAnswerer* previous = g_answerer;
    g_answerer = answerer;
    return previous;
}

CommonDialogAnswerer* GetCommonDialogAnswerer() { return g_answerer; }

CommonDialogShownHook SetCommonDialogShownHook(CommonDialogShownHook hook) {
    CommonDialogShownHook previous = std::move(ShownHook());
    ShownHook() = std::move(hook);
    return previous;
}

QWidget* CommonDialogParent(HWND owner) {
    if (HWND__* window = LiveWindow(owner); window && window->widget)
        return window->widget->window();
    return QApplication::activeWindow();
}

int RunCommonDialog(QDialog& dialog) {
    if (ShownHook()) {
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &dialog, [guard] {
            CommonDialogShownHook hook = ShownHook();
            if (guard && hook)
                hook(*guard);
        });
    }
    return dialog.exec();
}

}  // namespace detail
