/*
 * Turns the toolkit's accessibility objects into plain values a test can compare, runs their
 * actions and logs their events as text. A query goes from a window handle to its interface, and
 * the answers are copied out, so a view stays valid after the window is gone. Events come through
 * a sink that the recorder installs and gather in one list shared by the whole program, so
 * recorders do not nest.
 */
#include "platform/testing/AccessTesting.h"

#include "platform/access/Access.h"
#include "platform/window/system/WindowAccess.h"
#include "platform/window/system/WindowObject.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

std::string RoleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Tree: return "tree";
    case QAccessible::TreeItem: return "tree item";
    case QAccessible::PopupMenu: return "popup menu";
    case QAccessible::MenuItem: return "menu item";
    case QAccessible::Separator: return "separator";
    case QAccessible::Button: return "button";
    case QAccessible::StaticText: return "label";
    case QAccessible::Graphic: return "picture";
    case QAccessible::EditableText: return "text";
    case QAccessible::Dialog: return "dialog";
    case QAccessible::Window: return "window";
    // A role without a name here still gives a distinct string: a check box, role 0x2C, becomes
    // "role 44".
    default: return "role " + std::to_string(int(role));
    }
}

// A null interface gives a default view, with an empty role and no children, so callers can pass
// on what a lookup returned unchecked.
AccessibleView Describe(QAccessibleInterface* iface) {
    AccessibleView view;
    if (!iface) return view;
    view.role = RoleName(iface->role());
    view.name = iface->text(QAccessible::Name).toStdString();
    view.description = iface->text(QAccessible::Description).toStdString();
    const QAccessible::State s = iface->state();
    // Each flag is tested by itself, so one item can be both "expandable" and "expanded".
    const std::pair<bool, const char*> flags[] = {
        {bool(s.expandable), "expandable"}, {bool(s.expanded), "expanded"}, {bool(s.collapsed), "collapsed"},
        {bool(s.focused), "focused"},       {bool(s.focusable), "focusable"}, {bool(s.offscreen), "offscreen"},
        {bool(s.disabled), "disabled"},     {bool(s.defaultButton), "default"},
    };
    for (const auto& [on, name] : flags)
        if (on) view.states.insert(name);
    const QRect r = iface->rect();
    // Built from width and height because QRect::right() is the last pixel inside: left 10 and
    // width 5 give 15 here, where right() would give 14.
    view.rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    if (QAccessibleActionInterface* actions = iface->actionInterface())
        for (const QString& action : actions->actionNames()) view.actions.push_back(action.toStdString());
    view.childCount = iface->childCount();
    return view;
}

// Null when the window is not live or has no widget. AccessInstall has to come before the query,
// because Qt keeps the interface it first makes for an object.
QAccessibleInterface* InterfaceOf(HWND window) {
    AccessInstall();
    HWND__* live = detail::LiveWindow(window);
    return live && live->widget ? QAccessible::queryAccessibleInterface(live->widget.data()) : nullptr;
}

QAccessibleInterface* OpenPopup(HWND topLevel) {
    QAccessibleInterface* top = InterfaceOf(topLevel);
    if (!top) return nullptr;
    // Searches from the last child back, so of several popup menus the one with the highest index
    // is found.
    for (int i = top->childCount() - 1; i >= 0; --i)
        if (QAccessibleInterface* c = top->child(i); c && c->role() == QAccessible::PopupMenu) return c;
    return nullptr;
}

// True means that the action was offered and invoked; doAction reports no result, so its effect
// has to be checked separately.
bool RunAction(QAccessibleInterface* iface, const std::string& action) {
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QString::fromStdString(action))) return false;
    actions->doAction(QString::fromStdString(action));
    return true;
}

// A function-local static, because Record is a plain function with no recorder object to write to.
std::vector<std::string>& Recorded() {
    static std::vector<std::string> events;
    return events;
}

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* target = event->accessibleInterface();
    // An event without a target keeps its line with an empty name, so a focus event becomes "focus
    // " with the trailing space.
    const std::string name = target ? target->text(QAccessible::Name).toStdString() : std::string();
    std::string line;
    switch (event->type()) {
    case QAccessible::Focus: line = "focus " + name; break;
    case QAccessible::StateChanged: line = "state-changed " + name; break;
    case QAccessible::ObjectCreated: line = "created " + name; break;
    case QAccessible::ObjectDestroyed: line = "destroyed " + name; break;
    case QAccessible::NameChanged: line = "name-changed " + name; break;
    case QAccessible::ObjectAttributeChanged: line = "look-changed " + name; break;
    case QAccessible::VisibleDataChanged: line = "scrolled"; break;
    case QAccessible::ObjectReorder: line = "reordered"; break;
    case QAccessible::PopupMenuStart: line = "popup"; break;
    default: return;  // the toolkit's own traffic
    }
    Recorded().push_back(line);
}

}  // namespace

AccessibleView DescribeWindow(HWND window) { return Describe(InterfaceOf(window)); }

// Element i describes child i, the index DoChildAction takes. A null child still adds an empty
// view, which keeps the positions aligned.
std::vector<AccessibleView> DescribeChildren(HWND window) {
    std::vector<AccessibleView> children;
    if (QAccessibleInterface* iface = InterfaceOf(window))
        for (int i = 0; i < iface->childCount(); ++i) children.push_back(Describe(iface->child(i)));
    return children;
}

// `child` is left untouched when nothing is found at the point.
bool DescribeChildAt(HWND window, POINT screen, AccessibleView& child) {
    QAccessibleInterface* iface = InterfaceOf(window);
    QAccessibleInterface* found = iface ? iface->childAt(int(screen.x), int(screen.y)) : nullptr;
    if (found)
        child = Describe(found);
    return found != nullptr;
}

// Rows keep the menu's own positions, separators included, so an index here fits DoPopupRowAction.
std::vector<AccessibleView> DescribeOpenPopup(HWND topLevel) {
    std::vector<AccessibleView> rows;
    if (QAccessibleInterface* popup = OpenPopup(topLevel))
        for (int i = 0; i < popup->childCount(); ++i) rows.push_back(Describe(popup->child(i)));
    return rows;
}

bool DoChildAction(HWND window, int index, const std::string& action) {
    QAccessibleInterface* iface = InterfaceOf(window);
    return iface && RunAction(iface->child(index), action);
}

bool DoPopupRowAction(HWND topLevel, int index, const std::string& action) {
    QAccessibleInterface* popup = OpenPopup(topLevel);
    return popup && RunAction(popup->child(index), action);
}

AccessEventRecorder::AccessEventRecorder() {
    AccessInstall();
    // Lines left by earlier events are dropped before the sink goes in, so the recording starts
    // empty.
    Recorded().clear();
    detail::SetAccessEventSinkForTests(Record);
}

AccessEventRecorder::~AccessEventRecorder() {
    // The sink is removed before the list is cleared, so that no later event can refill it.
    detail::SetAccessEventSinkForTests(nullptr);
    Recorded().clear();
}

std::vector<std::string> AccessEventRecorder::Take() {
    std::vector<std::string> events;
    // The swap hands over the lines and leaves the shared list empty in one step.
    events.swap(Recorded());
    return events;
}
