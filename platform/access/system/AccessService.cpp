// The handle-level functions of Access.h: the factory that gives the
// platform's widgets their accessibility objects, and the window's events.

#include "platform/access/Access.h"

#include "platform/access/system/AccessInterfaces.h"
#include "platform/menu/system/MenuPopup.h"
#include "platform/window/system/WindowAccess.h"
#include "platform/window/system/WindowObject.h"
#include "platform/window/system/WindowWidget.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace {

QAccessibleInterface* PlatformFactory(const QString& /*key*/, QObject* object) {
    if (auto* popup = dynamic_cast<detail::MenuPopup*>(object)) return new detail::AccessMenu(popup);
    if (auto* widget = dynamic_cast<detail::WindowWidget*>(object); widget && widget->window())
        return new detail::AccessWindow(widget);
    if (auto* dialog = qobject_cast<QDialog*>(object); dialog && dynamic_cast<detail::WindowWidget*>(dialog->parentWidget()))
        return new detail::AccessHostedDialog(dialog);
    return nullptr;
}

// The window with the keyboard, if it has items, tells its focus item.
void TellFocusOf(QWidget* widget) {
    if (auto* window = dynamic_cast<detail::WindowWidget*>(widget); window && window->window())
        if (auto* described = dynamic_cast<detail::AccessWindow*>(QAccessible::queryAccessibleInterface(window)); described && described->Items())
            described->TellFocusSoon();
}

// A screen reader that connects after the program has started has heard
// nothing of the focus yet.
class ActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        HWND focus = active ? detail::LiveWindow(::GetFocus()) : nullptr;
        if (focus && focus->widget) TellFocusOf(focus->widget.data());
    }
};

// A window with items that takes the toolkit's focus, as the program is
// active again or a dialog closes, has its focus item told after it.
class FocusWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() && detail::AccessListening())
            TellFocusOf(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

BOOL AccessIsActive() { return detail::AccessListening() ? TRUE : FALSE; }

void AccessNotify(HWND window, UINT event, const void* key) {
    if (!detail::AccessListening()) return;
    HWND__* live = detail::LiveWindow(window);
    if (!live || !live->widget) return;
    // Only a window whose description exists has anyone to tell.
    if (auto* described = dynamic_cast<detail::AccessWindow*>(QAccessible::queryAccessibleInterface(live->widget.data())))
        described->Notify(event, key);
}

void AccessInstall() {
    // The toolkit asks the factory installed last first, so this one answers
    // for the platform's widgets before the toolkit's own.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(PlatformFactory);
    if (qApp) qApp->installEventFilter(new FocusWatch(qApp));
    static ActivationWatch activation;
    QAccessible::installActivationObserver(&activation);
}
