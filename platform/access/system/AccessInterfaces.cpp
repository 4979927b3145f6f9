/*
 * Answers the toolkit's accessibility queries for the platform's windows, the popup menu that is
 * open, and the items, rows and caption buttons inside them. An AccessWindow or AccessMenu makes
 * AccessChild objects on demand, registers them with the toolkit and remembers their ids. A child
 * holds only its parent's id, a kind and a data word, and passes its questions back to the parent,
 * which works out the answer from the window's or popup's present state. News travels the other
 * way: Notify turns a window's item events into toolkit events. Windows with items must announce a
 * removal before and after it, because the first event needs the key still listed and the second
 * drops children whose keys are gone.
 */
#include "platform/access/system/AccessInterfaces.h"

#include "platform/base/system/Codec.h"
#include "platform/frame/system/Frame.h"
#include "platform/menu/system/MenuObject.h"
#include "platform/menu/system/MenuPopup.h"
#include "platform/window/system/WindowAccess.h"
#include "platform/window/system/WindowObject.h"
#include "platform/window/system/WindowWidget.h"

#include <QAccessible>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace detail {

namespace {

// The explicit length carries the std::string over without a scan for its end. With the mnemonic
// marks resolved, "E&xit" comes out as "Exit" and "A && B" as "A & B".
QString ShownName(const std::string& text) {
    return ToQString(AccessShownText(CString(text.c_str(), int(text.size()))).GetString());
}

// Only the origin is converted and the size is carried over. With the client area at (100, 50),
// the rectangle {10, 20, 60, 40} becomes x 110, y 70, width 50, height 20. An empty rectangle,
// which stands for an item not laid out, must stay empty and not turn into a point on the screen.
QRect ClientToScreenRect(HWND window, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return QRect();
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return QRect(origin.x + r.left, origin.y + r.top, r.right - r.left, r.bottom - r.top);
}

// Climbs from a child window to the first ancestor that is not a child. A dead window anywhere on
// the way ends the climb and gives nullptr, so callers need no liveness check of their own.
HWND TopLevelOf(HWND window) {
    while (LiveWindow(window) && IsChild(window)) window = window->parent;
    return LiveWindow(window) ? window : nullptr;
}

// The maximize button is named after what pressing it would do now, so its name changes with
// IsZoomed and must stay in step with CaptionButtonCommand.
const char* CaptionButtonName(HWND window, LRESULT code) {
    switch (code) {
    case HTSYSMENU: return "System menu";
    case HTMINBUTTON: return "Minimize";
    case HTMAXBUTTON: return IsZoomed(window) ? "Restore" : "Maximize";
    case HTCLOSE: return "Close";
    default: return "";
    }
}

// The system menu button has no command here. The 0 it gets makes ChildActions offer no press for
// it and ChildAction ignore one.
UINT CaptionButtonCommand(HWND window, LRESULT code) {
    switch (code) {
    case HTMINBUTTON: return SC_MINIMIZE;
    case HTMAXBUTTON: return IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
    case HTCLOSE: return SC_CLOSE;
    default: return 0;
    }
}

// The order here is the order of the caption buttons among a window's children, since counting and
// indexing both walk this array.
constexpr LRESULT kCaptionButtons[] = {HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE};

}  // namespace

// These strings are both what ChildActions lists and what ChildAction compares against, so the two
// sides must take them from here.
QString ExpandActionName() { return QStringLiteral("expand"); }
QString CollapseActionName() { return QStringLiteral("collapse"); }

// --- AccessContainer ---

QAccessibleInterface* AccessContainer::Child(QAccessibleInterface* self, ChildKind kind, quintptr data) {
    const auto key = std::make_pair(kind, data);
    if (auto found = m_children.find(key); found != m_children.end()) {
        // The toolkit may have dropped the interface while the id was still remembered. Such an
        // entry is stale: it is erased and a new child made below.
        if (QAccessibleInterface* existing = QAccessible::accessibleInterface(found->second)) return existing;
        m_children.erase(found);
    }
    // The child gets the parent's id and not its address, so a child that outlives its parent
    // finds nothing under that id instead of following a dangling pointer.
    auto* made = new AccessChild(QAccessible::uniqueId(self), kind, data);
    // Registration puts the object in the toolkit's keeping. From here on it is removed with
    // deleteAccessibleInterface, never with a plain delete.
    m_children[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// Erasing yields the next iterator, so the loop steps forward by hand only for children that stay.
// The id is looked up before deletion because the toolkit may have let go of the object already. A
// retired child is not in the map and is left alone here.
template <class Keep>
void AccessContainer::Prune(Keep&& keep) {
    for (auto it = m_children.begin(); it != m_children.end();) {
        if (keep(it->first.first, it->first.second)) {
            ++it;
            continue;
        }
        if (QAccessible::accessibleInterface(it->second)) QAccessible::deleteAccessibleInterface(it->second);
        it = m_children.erase(it);
    }
}

// A child that was never handed out has nothing to renew, so an unknown key leaves everything as
// it is, the earlier retired child included.
void AccessContainer::Renew(ChildKind kind, quintptr data) {
    const auto found = m_children.find(std::make_pair(kind, data));
    if (found == m_children.end()) return;
    // The old child stays until the next is renewed, so that a screen reader
    // that still holds it finds it alive and hears only what changed; it
    // takes no room any more, so that it is not taken for the new one.
    if (m_retired && QAccessible::accessibleInterface(m_retired)) QAccessible::deleteAccessibleInterface(m_retired);
    // Taking the entry out of the map is what makes the next Child call build a new object. If the
    // item had id 7, m_retired becomes 7 and the same key is then registered under another id.
    m_retired = found->second;
    m_children.erase(found);
    if (auto* old = dynamic_cast<AccessChild*>(QAccessible::accessibleInterface(m_retired))) old->Retire();
}

// Keeps nothing: the map is emptied through Prune, and the retired child, which is no longer in
// the map, is deleted separately. Clearing m_retired prevents a second deletion by id.
void AccessContainer::ForgetAll() {
    Prune([](ChildKind, quintptr) { return false; });
    if (m_retired && QAccessible::accessibleInterface(m_retired)) QAccessible::deleteAccessibleInterface(m_retired);
    m_retired = 0;
}

// --- AccessWindow ---

AccessWindow::AccessWindow(WindowWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

// The base class does not release the children itself, so without this call they would stay
// registered under a parent that is gone.
AccessWindow::~AccessWindow() { ForgetAll(); }

// The cast relies on the constructor accepting nothing but a WindowWidget. The result is nullptr
// once the widget has gone or its window is no longer live, and callers must expect that.
HWND AccessWindow::Window() const {
    auto* widget = static_cast<WindowWidget*>(this->widget());
    HWND window = widget ? widget->window() : nullptr;
    return LiveWindow(window) ? window : nullptr;
}

// The window is asked afresh on every call and the pointer is not stored, since a window may stop
// offering items. One that is being destroyed is not asked, as its items may be half torn down.
CAccessibleItems* AccessWindow::Items() const {
    HWND window = Window();
    if (!window || window->destroying) return nullptr;
    return reinterpret_cast<CAccessibleItems*>(SendMessageA(window, WM_GETACCESSIBLEITEMS, 0, 0));
}

namespace {

// A static control that shows an icon, whose text names the icon resource.
bool ShowsIcon(HWND window) { return window->className == "STATIC" && (window->style & SS_TYPEMASK) == SS_ICON; }

}  // namespace

// The order of the tests matters: items win over the window class, and the icon test comes before
// the general "STATIC" one, which would otherwise claim icons as text.
QAccessible::Role AccessWindow::role() const {
    HWND window = Window();
    if (!window) return QAccessible::Client;
    if (Items()) return QAccessible::Tree;
    if (ShowsIcon(window)) return QAccessible::Graphic;
    if (window->className == "STATIC") return QAccessible::StaticText;
    // A top-level window with a dialog frame is a dialog too: the frames that
    // host the toolkit's colour, font and file dialogs.
    if (!IsChild(window)) return window->className == "#32770" || (window->style & DS_MODALFRAME) ? QAccessible::Dialog : QAccessible::Window;
    return QAccessible::Client;
}

// Text the toolkit already has takes precedence, and only a missing name is filled in. Mnemonic
// marks are resolved for static controls alone; other windows' text is given as it stands.
QString AccessWindow::text(QAccessible::Text t) const {
    const QString own = QAccessibleWidget::text(t);
    if (!own.isEmpty() || t != QAccessible::Name) return own;
    HWND window = Window();
    // The icon's text is a resource name ("#128"), which says nothing of
    // what it shows.
    if (!window || ShowsIcon(window)) return own;
    return window->className == "STATIC" ? ShownName(window->text) : ToQString(window->text);
}

QAccessible::State AccessWindow::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (Items()) s.focusable = true;
    return s;
}

// The qualified call reaches the toolkit's own count. Calling the override instead would come back
// here through childCount and never end.
int AccessWindow::OwnChildCount() const { return QAccessibleWidget::childCount(); }

// An empty rectangle means that the window has no such button. Child windows are ruled out first
// and count none.
int AccessWindow::CaptionButtonCount() const {
    HWND window = Window();
    if (!window || IsChild(window)) return 0;
    int count = 0;
    for (LRESULT code : kCaptionButtons)
        if (!CaptionButtonRect(window, code).isEmpty()) ++count;
    return count;
}

// The index runs over the buttons present, not over the array. With neither minimize nor maximize
// shown, index 0 is HTSYSMENU and index 1 is HTCLOSE. An index out of range ends as HTNOWHERE.
LRESULT AccessWindow::CaptionButton(int index) const {
    HWND window = Window();
    for (LRESULT code : kCaptionButtons) {
        if (CaptionButtonRect(window, code).isEmpty()) continue;
        if (index-- == 0) return code;
    }
    return HTNOWHERE;
}

// A popup may be owned by a child window deep inside the frame, so its owner is traced to the top.
// That way just the one top-level window lists it.
MenuPopup* AccessWindow::OpenPopup() const {
    HWND window = Window();
    MenuPopup* popup = MenuPopup::Active();
    if (!window || IsChild(window) || !popup || !popup->IsOpen()) return nullptr;
    return TopLevelOf(popup->Owner()) == window ? popup : nullptr;
}

// Items replace the other children entirely. Otherwise the order is toolkit children, caption
// buttons, popup; child, indexOfChild and ChildIndex rely on that same order and must change
// together with it.
int AccessWindow::childCount() const {
    if (CAccessibleItems* items = Items()) return items->GetItemCount();
    return OwnChildCount() + CaptionButtonCount() + (OpenPopup() ? 1 : 0);
}

// The window's key itself becomes the child's data, so the same key leads to the same registered
// child. The const_cast is needed because const queries fill the child map on first use.
QAccessibleInterface* AccessWindow::ItemChild(const void* key) const {
    if (!key) return nullptr;
    auto* self = const_cast<AccessWindow*>(this);
    return self->Child(self, ChildKind::Item, reinterpret_cast<quintptr>(key));
}

// Each group's size is taken off the index in turn. With 2 toolkit children, 3 caption buttons and
// an open popup, index 3 becomes 1, the second caption button; index 5 becomes 3 and then 0, the
// popup; index 6 gives nullptr.
QAccessibleInterface* AccessWindow::child(int index) const {
    if (index < 0) return nullptr;
    if (CAccessibleItems* items = Items()) return ItemChild(items->GetItem(index));
    const int own = OwnChildCount();
    if (index < own) return QAccessibleWidget::child(index);
    index -= own;
    if (index < CaptionButtonCount()) {
        auto* self = const_cast<AccessWindow*>(this);
        return self->Child(self, ChildKind::CaptionButton, quintptr(CaptionButton(index)));
    }
    index -= CaptionButtonCount();
    if (MenuPopup* popup = OpenPopup(); popup && index == 0) return QAccessible::queryAccessibleInterface(popup);
    return nullptr;
}

// The parent id is compared because an AccessChild of another window may carry equal kind and
// data. The popup is recognised by its object and sits right behind the caption buttons.
int AccessWindow::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    if (auto* own = dynamic_cast<const AccessChild*>(child); own && own->ParentId() == QAccessible::uniqueId(const_cast<AccessWindow*>(this)))
        return ChildIndex(own->Kind(), own->Data());
    if (Items()) return -1;
    if (MenuPopup* popup = OpenPopup(); popup && child->object() == popup) return OwnChildCount() + CaptionButtonCount();
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* AccessWindow::childAt(int x, int y) const {
    // A window's own items know where they are: asking each for its
    // rectangle would cost every item of a long list.
    if (CAccessibleItems* items = Items()) {
        // The toolkit passes screen coordinates, while GetItemAt expects client ones.
        POINT point{x, y};
        ScreenToClient(Window(), &point);
        return ItemChild(items->GetItemAt(point));
    }
    const int count = childCount();
    // Children are tried in child order, so where rectangles overlap the one with the lower index
    // wins.
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* c = child(i);
        if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QAccessibleInterface* AccessWindow::focusChild() const {
    if (CAccessibleItems* items = Items()) return ItemChild(items->GetFocusItem());
    return QAccessibleWidget::focusChild();
}

void AccessWindow::TellFocusSoon() {
    // The toolkit tells of the window itself taking the keyboard only after
    // the window has heard of it (and again when the program is active
    // again); told at once, the item would be overtaken by the window. So
    // the item is told once the events pending are out, whichever it is
    // then, and only while the window has the keyboard.
    if (m_focusPending) return;
    m_focusPending = true;
    // The widget may be destroyed before the queued call runs. The lambda therefore holds a
    // guarded pointer and looks the interface up again instead of capturing this.
    QPointer<QWidget> target = widget();
    QMetaObject::invokeMethod(target, [target] {
        auto* self = target ? dynamic_cast<AccessWindow*>(QAccessible::queryAccessibleInterface(target.data())) : nullptr;
        if (!self) return;
        // Cleared before the early return below; left set, it would block every later focus
        // announcement of this window.
        self->m_focusPending = false;
        CAccessibleItems* items = self->Items();
        const int index = items ? items->FindItem(items->GetFocusItem()) : -1;
        if (index < 0) return;
        QAccessibleEvent e(target.data(), QAccessible::Focus);
        // The event names the widget and a child index, so the index must be the one that child()
        // understands. With items present, that is the item's place in the list.
        e.setChild(index);
        SendAccessEvent(&e);
    }, Qt::QueuedConnection);
}

// The key is checked with FindItem before a child is made for it, so that no child gets registered
// for an item the window does not show. A window without items sends nothing.
void AccessWindow::Notify(UINT event, const void* key) {
    CAccessibleItems* items = Items();
    if (!items) return;
    auto send = [](QAccessibleEvent& e) { SendAccessEvent(&e); };
    switch (event) {
    case ACCESS_EVENT_FOCUS:
        TellFocusSoon();
        break;
    case ACCESS_EVENT_EXPANDED:
    case ACCESS_EVENT_COLLAPSED:
        if (QAccessibleInterface* item = items->FindItem(key) >= 0 ? ItemChild(key) : nullptr) {
            // These flags say which states changed, not their new values. Opening or closing flips
            // both, so both are set for either event; the new values are read through ChildState.
            QAccessible::State changed;
            changed.expanded = true;
            changed.collapsed = true;
            QAccessibleStateChangeEvent e(item, changed);
            send(e);
            // The toolkit's bridge passes on no change of the open state, and
            // a screen reader hears a focus item told again as nothing new.
            // The focus item is therefore made anew and told, which a screen
            // reader reads out whole: its name and its new state.
            if (items->GetFocusItem() == key) {
                Renew(ChildKind::Item, reinterpret_cast<quintptr>(key));
                TellFocusSoon();
            }
        }
        break;
    case ACCESS_EVENT_SHOWN:
        // The item is already in place when this arrives, so its index is the new one.
        if (int index = items->FindItem(key); index >= 0) {
            QAccessibleEvent e(widget(), QAccessible::ObjectCreated);
            e.setChild(index);
            send(e);
        }
        break;
    case ACCESS_EVENT_HIDING:
        // The item is still listed at this point, which is why its child can be found or made. The
        // child object itself lives on until ACCESS_EVENT_HIDDEN prunes it.
        if (QAccessibleInterface* item = items->FindItem(key) >= 0 ? ItemChild(key) : nullptr) {
            QAccessibleEvent e(item, QAccessible::ObjectDestroyed);
            send(e);
        }
        break;
    case ACCESS_EVENT_HIDDEN:
        // Drops the children of items that are no longer found and leaves other kinds alone.
        // Should the window later use the same key for another item, that item gets a new child
        // and not the old one.
        Prune([items](ChildKind kind, quintptr data) {
            return kind != ChildKind::Item || items->FindItem(reinterpret_cast<const void*>(data)) >= 0;
        });
        break;
    case ACCESS_EVENT_NAME_CHANGED:
    case ACCESS_EVENT_LOOK_CHANGED:
        if (QAccessibleInterface* item = items->FindItem(key) >= 0 ? ItemChild(key) : nullptr) {
            QAccessibleEvent e(item, event == ACCESS_EVENT_NAME_CHANGED ? QAccessible::NameChanged : QAccessible::ObjectAttributeChanged);
            send(e);
        }
        break;
    case ACCESS_EVENT_SCROLLED: {
        QAccessibleEvent e(widget(), QAccessible::VisibleDataChanged);
        send(e);
        break;
    }
    case ACCESS_EVENT_REORDERED: {
        // Pruning comes before the event, so that a listener that reads the children in response
        // does not meet children of items that have gone.
        Prune([items](ChildKind kind, quintptr data) {
            return kind != ChildKind::Item || items->FindItem(reinterpret_cast<const void*>(data)) >= 0;
        });
        QAccessibleEvent e(widget(), QAccessible::ObjectReorder);
        send(e);
        break;
    }
    default:
        break;
    }
}

// An item child is valid while its key is listed, a caption button while it has a rectangle. A
// kind that does not belong to a window is never valid.
bool AccessWindow::ChildValid(ChildKind kind, quintptr data) const {
    if (kind == ChildKind::Item) {
        CAccessibleItems* items = Items();
        return items && items->FindItem(reinterpret_cast<const void*>(data)) >= 0;
    }
    return kind == ChildKind::CaptionButton && Window() && !CaptionButtonRect(Window(), LRESULT(data)).isEmpty();
}

int AccessWindow::ChildIndex(ChildKind kind, quintptr data) const {
    if (kind == ChildKind::Item) {
        CAccessibleItems* items = Items();
        return items ? items->FindItem(reinterpret_cast<const void*>(data)) : -1;
    }
    // Finds the button's place among those shown and adds the toolkit's children in front. With 2
    // of those and HTCLOSE as the third button shown, the index is 4.
    for (int i = 0; i < CaptionButtonCount(); ++i)
        if (CaptionButton(i) == LRESULT(data)) return OwnChildCount() + i;
    return -1;
}

QString AccessWindow::ChildText(ChildKind kind, quintptr data, QAccessible::Text t) const {
    HWND window = Window();
    if (!window) return QString();
    if (kind == ChildKind::CaptionButton) return t == QAccessible::Name ? QString::fromLatin1(CaptionButtonName(window, LRESULT(data))) : QString();
    CAccessibleItems* items = Items();
    ACCESSITEMINFO info;
    if (!items || !items->DescribeItem(reinterpret_cast<const void*>(data), &info)) return QString();
    if (t == QAccessible::Name) return ToQString(AccessShownText(info.name).GetString());
    // The bridge has no place for the level, so the description carries it.
    if (t == QAccessible::Description)
        return QStringLiteral("level %1, %2 of %3").arg(info.level).arg(info.position).arg(info.siblings);
    return QString();
}

QAccessible::Role AccessWindow::ChildRole(ChildKind kind, quintptr) const {
    return kind == ChildKind::Item ? QAccessible::TreeItem : QAccessible::Button;
}

// A child whose window or item has gone reports itself invalid instead of giving made-up flags.
// Caption buttons tell only whether they are pressed.
QAccessible::State AccessWindow::ChildState(ChildKind kind, quintptr data) const {
    QAccessible::State s;
    HWND window = Window();
    if (!window) {
        s.invalid = true;
        return s;
    }
    if (kind == ChildKind::CaptionButton) {
        s.pressed = PressedCaptionButton(window) == LRESULT(data);
        return s;
    }
    CAccessibleItems* items = Items();
    ACCESSITEMINFO info;
    if (!items || !items->DescribeItem(reinterpret_cast<const void*>(data), &info)) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.focused = info.focused != FALSE;
    s.expandable = info.expandable != FALSE;
    // An item that cannot open gets neither flag, so it is not read out as collapsed.
    if (info.expandable) {
        s.expanded = info.expanded != FALSE;
        s.collapsed = info.expanded == FALSE;
    }
    RECT client{};
    GetClientRect(window, &client);
    RECT shown{};
    // An item counts as offscreen when no part of it overlaps the client area. With a client
    // height of 100, an item from 120 to 140 is offscreen and one from 90 to 110 is not. An item
    // not laid out has an empty rectangle, which intersects nothing.
    s.offscreen = !IntersectRect(&shown, &info.rect, &client) || !IsWindowVisible(window);
    return s;
}

// Caption button rectangles are relative to the widget and item rectangles to the client area, so
// the two take different routes to screen coordinates.
QRect AccessWindow::ChildRect(ChildKind kind, quintptr data) const {
    HWND window = Window();
    if (!window) return QRect();
    if (kind == ChildKind::CaptionButton) {
        const QRect r = CaptionButtonRect(window, LRESULT(data));
        return widget() ? QRect(widget()->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }
    CAccessibleItems* items = Items();
    ACCESSITEMINFO info;
    if (!items || !items->DescribeItem(reinterpret_cast<const void*>(data), &info)) return QRect();
    return ClientToScreenRect(window, info.rect);
}

// Items offer the same actions whatever their state, while a caption button offers a press only if
// it has a system command.
QStringList AccessWindow::ChildActions(ChildKind kind, quintptr data) const {
    if (kind == ChildKind::Item) return {ExpandActionName(), CollapseActionName(), QAccessibleActionInterface::toggleAction()};
    if (Window() && CaptionButtonCommand(Window(), LRESULT(data))) return {QAccessibleActionInterface::pressAction()};
    return {};
}

void AccessWindow::ChildAction(ChildKind kind, quintptr data, const QString& action) {
    HWND window = Window();
    if (!window) return;
    if (kind == ChildKind::CaptionButton) {
        // The command is posted, not sent, so this call returns before the window acts on it.
        // Handled at once, a close could destroy the window, and this object with it, in mid-call.
        if (UINT command = CaptionButtonCommand(window, LRESULT(data)); command && action == QAccessibleActionInterface::pressAction())
            PostMessageA(window, WM_SYSCOMMAND, command, 0);
        return;
    }
    CAccessibleItems* items = Items();
    const void* key = reinterpret_cast<const void*>(data);
    // A screen reader may act on a child it has held for some time, so the key must be found again
    // before the window is handed it. Action names not matched below do nothing.
    if (!items || items->FindItem(key) < 0) return;
    if (action == ExpandActionName())
        items->DoItemAction(key, ACCESS_EXPAND);
    else if (action == CollapseActionName())
        items->DoItemAction(key, ACCESS_COLLAPSE);
    else if (action == QAccessibleActionInterface::toggleAction())
        items->DoItemAction(key, ACCESS_TOGGLE);
}

// --- AccessHostedDialog ---

AccessHostedDialog::AccessHostedDialog(QWidget* dialog) : QAccessibleWidget(dialog, QAccessible::Client) {}

// Just the name is held back, because the title belongs to the surrounding frame. Other texts
// still come from the toolkit.
QString AccessHostedDialog::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
}

// --- AccessMenu ---

AccessMenu::AccessMenu(MenuPopup* popup) : QAccessibleWidget(popup, QAccessible::PopupMenu) {}

AccessMenu::~AccessMenu() { ForgetAll(); }

MenuPopup* AccessMenu::Popup() const { return static_cast<MenuPopup*>(widget()); }

// Mirrors OpenPopup: the popup's parent has to be the same top-level window that lists it as a
// child, or walking up and down the tree would disagree. The toolkit's parent serves when that
// window or its widget is gone.
QAccessibleInterface* AccessMenu::parent() const {
    MenuPopup* popup = Popup();
    HWND top = popup ? TopLevelOf(popup->Owner()) : nullptr;
    if (top && top->widget) return QAccessible::queryAccessibleInterface(top->widget.data());
    return QAccessibleWidget::parent();
}

QAccessible::State AccessMenu::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = !(Popup() && Popup()->IsOpen());
    return s;
}

int AccessMenu::childCount() const { return Popup() ? Popup()->ItemCount() : 0; }

// Rows are known by index, so a child stands for whatever the popup has at that row now. The range
// check comes first, so that no child is registered for a row that does not exist.
QAccessibleInterface* AccessMenu::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto* self = const_cast<AccessMenu*>(this);
    return self->Child(self, ChildKind::MenuRow, quintptr(index));
}

// A null child fails the cast and gives -1, as does a row belonging to another menu.
int AccessMenu::indexOfChild(const QAccessibleInterface* child) const {
    auto* own = dynamic_cast<const AccessChild*>(child);
    if (!own || own->ParentId() != QAccessible::uniqueId(const_cast<AccessMenu*>(this))) return -1;
    return ChildIndex(own->Kind(), own->Data());
}

// With no row highlighted, an index outside the rows yields nullptr through the range check in
// child.
QAccessibleInterface* AccessMenu::focusChild() const { return Popup() ? child(Popup()->Highlighted()) : nullptr; }

// A registered row child may outlast its row when the popup comes to hold fewer items; it then
// turns invalid here, and the other answers rely on this test.
bool AccessMenu::ChildValid(ChildKind kind, quintptr data) const {
    return kind == ChildKind::MenuRow && Popup() && int(data) < Popup()->ItemCount();
}

int AccessMenu::ChildIndex(ChildKind kind, quintptr data) const { return ChildValid(kind, data) ? int(data) : -1; }

QString AccessMenu::ChildText(ChildKind kind, quintptr data, QAccessible::Text t) const {
    if (t != QAccessible::Name || !ChildValid(kind, data)) return QString();
    MenuPopup* popup = Popup();
    const int index = int(data);
    if (popup->ItemFlags(index) & MF_OWNERDRAW) {
        // Owner-drawn items are named by a record at the start of their data.
        const ULONG_PTR itemData = popup->ItemData(index);
        if (!itemData) return QString();
        MENUITEMNAME record;
        // The signature is read on its own first, because item data without it may be something
        // other than a name record and must not be read as one. Copying the bytes also makes no
        // demand on the data's alignment.
        std::memcpy(&record.dwSignature, reinterpret_cast<const void*>(itemData), sizeof record.dwSignature);
        if (record.dwSignature != MENUITEM_NAME_SIGNATURE) return QString();
        std::memcpy(&record, reinterpret_cast<const void*>(itemData), sizeof record);
        return record.pszName ? ShownName(record.pszName) : QString();
    }
    const std::string& text = popup->ItemText(index);
    // Text behind a tab is left out of the name: "&Open\tCtrl+O" gives "Open". Without a tab, find
    // returns npos and substr keeps the whole text.
    return ShownName(text.substr(0, text.find('\t')));
}

QAccessible::Role AccessMenu::ChildRole(ChildKind, quintptr data) const {
    return Popup() && (Popup()->ItemFlags(int(data)) & MF_SEPARATOR) ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State AccessMenu::ChildState(ChildKind kind, quintptr data) const {
    QAccessible::State s;
    if (!ChildValid(kind, data)) {
        s.invalid = true;
        return s;
    }
    const UINT flags = Popup()->ItemFlags(int(data));
    // A separator keeps the plain state: it is neither focusable nor reported as disabled.
    if (flags & MF_SEPARATOR) return s;
    s.disabled = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    s.focusable = true;
    // The popup's highlight plays the part of the focus, in line with focusChild.
    s.focused = Popup()->Highlighted() == int(data);
    return s;
}

QRect AccessMenu::ChildRect(ChildKind kind, quintptr data) const {
    if (!ChildValid(kind, data)) return QRect();
    const QRect r = Popup()->ItemRect(int(data));
    return QRect(Popup()->mapToGlobal(r.topLeft()), r.size());
}

QStringList AccessMenu::ChildActions(ChildKind kind, quintptr data) const {
    // A separator and a greyed row cannot be chosen.
    if (!ChildValid(kind, data) || (Popup()->ItemFlags(int(data)) & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void AccessMenu::ChildAction(ChildKind kind, quintptr data, const QString& action) {
    // The allowed actions are worked out again at this moment, since the row may have been greyed
    // or removed after the screen reader asked for them.
    if (action == QAccessibleActionInterface::pressAction() && ChildActions(kind, data).contains(action)) Popup()->ChooseItem(int(data));
}

// --- AccessChild ---

AccessContainer* AccessChild::Container() const { return dynamic_cast<AccessContainer*>(QAccessible::accessibleInterface(m_parent)); }

bool AccessChild::isValid() const {
    AccessContainer* container = Container();
    return container && container->ChildValid(m_kind, m_data);
}

QWindow* AccessChild::window() const {
    QAccessibleInterface* p = parent();
    return p ? p->window() : nullptr;
}

QAccessibleInterface* AccessChild::parent() const { return QAccessible::accessibleInterface(m_parent); }

QString AccessChild::text(QAccessible::Text t) const {
    AccessContainer* container = Container();
    return container ? container->ChildText(m_kind, m_data, t) : QString();
}

QRect AccessChild::rect() const {
    // A retired child has the same kind and data as its successor and would otherwise report the
    // same place on the screen.
    if (m_retired) return QRect();
    AccessContainer* container = Container();
    return container ? container->ChildRect(m_kind, m_data) : QRect();
}

QAccessible::Role AccessChild::role() const {
    AccessContainer* container = Container();
    return container ? container->ChildRole(m_kind, m_data) : QAccessible::NoRole;
}

QAccessible::State AccessChild::state() const {
    AccessContainer* container = Container();
    if (!container) {
        QAccessible::State s;
        s.invalid = true;
        return s;
    }
    return container->ChildState(m_kind, m_data);
}

// The cast matters because the action interface is the second base: the toolkit takes the void
// pointer as that interface, so it must already point to that part of the object.
void* AccessChild::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList AccessChild::actionNames() const {
    AccessContainer* container = Container();
    return container ? container->ChildActions(m_kind, m_data) : QStringList();
}

// Without a container there is nobody to carry out the action, and the request is dropped.
void AccessChild::doAction(const QString& actionName) {
    if (AccessContainer* container = Container()) container->ChildAction(m_kind, m_data, actionName);
}

}  // namespace detail
