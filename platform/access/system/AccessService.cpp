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
#include <QEvent>

namespace {

QAccessibleInterface* PlatformFactory(const QString& /*key*/, QObject* object) {
    if (auto* popup = dynamic_cast<detail::MenuPopup*>(object)) return new detail::AccessMenu(popup);
    if (auto* widget = dynamic_cast<detail::WindowWidget*>(object); widget && widget->window())
        return new detail::AccessWindow(widget);
    return nullptr;
}

// A window with items that takes the toolkit's focus, as the program is
// active again or a dialog closes, has its focus item told after it.
class FocusWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !detail::AccessListening()) return false;
        if (auto* widget = dynamic_cast<detail::WindowWidget*>(watched); widget && widget->window())
            if (auto* described = dynamic_cast<detail::AccessWindow*>(QAccessible::queryAccessibleInterface(widget)); described && described->Items())
                described->TellFocusSoon();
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
}
