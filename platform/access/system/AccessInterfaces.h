#pragma once
// The toolkit's accessibility objects for the platform's windows and menus.
//
// A window of the platform's own classes is described by an AccessWindow.
// When the window hands out items (WM_GETACCESSIBLEITEMS) it is a tree whose
// children are those items; a top-level window also lists its caption
// buttons and, while one is open, the popup menu it opened, which the
// toolkit's bridge would otherwise not list at all. A popup menu is an
// AccessMenu with one child per row.
//
// Children are AccessChild objects registered with the toolkit, made when
// first asked for and kept until what they stand for goes. They hold no
// pointer to their parent, only its id, so that either may go first.

#include "platform/access/Access.h"
#include "platform/window/Window.h"

#include <QAccessibleInterface>
#include <QAccessibleWidget>

#include <map>
#include <utility>

namespace detail {

class MenuPopup;
class WindowWidget;

enum class ChildKind { Item, CaptionButton, MenuRow };

// What a parent of AccessChild objects answers for them.
class AccessContainer {
public:
    virtual ~AccessContainer() = default;
    virtual bool ChildValid(ChildKind kind, quintptr data) const = 0;
    virtual int ChildIndex(ChildKind kind, quintptr data) const = 0;
    virtual QString ChildText(ChildKind kind, quintptr data, QAccessible::Text t) const = 0;
    virtual QAccessible::Role ChildRole(ChildKind kind, quintptr data) const = 0;
    virtual QAccessible::State ChildState(ChildKind kind, quintptr data) const = 0;
    virtual QRect ChildRect(ChildKind kind, quintptr data) const = 0;
    virtual QStringList ChildActions(ChildKind kind, quintptr data) const = 0;
    virtual void ChildAction(ChildKind kind, quintptr data, const QString& action) = 0;

protected:
    // The registered child for (kind, data), made on first use.
    QAccessibleInterface* Child(QAccessibleInterface* self, ChildKind kind, quintptr data);
    // Forgets the children for which keep() is false.
    template <class Keep>
    void Prune(Keep&& keep);
    // The next Child for (kind, data) is a new object.
    void Renew(ChildKind kind, quintptr data);
    void ForgetAll();

private:
    std::map<std::pair<ChildKind, quintptr>, QAccessible::Id> m_children;
    QAccessible::Id m_retired = 0;  // the child last renewed, 0 for none
};

class AccessWindow : public QAccessibleWidget, public AccessContainer {
public:
    explicit AccessWindow(WindowWidget* widget);
    ~AccessWindow() override;

    HWND Window() const;
    CAccessibleItems* Items() const;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    void Notify(UINT event, const void* key);
    // Tells of the focus item once the events pending are out.
    void TellFocusSoon();

    bool ChildValid(ChildKind kind, quintptr data) const override;
    int ChildIndex(ChildKind kind, quintptr data) const override;
    QString ChildText(ChildKind kind, quintptr data, QAccessible::Text t) const override;
    QAccessible::Role ChildRole(ChildKind kind, quintptr data) const override;
    QAccessible::State ChildState(ChildKind kind, quintptr data) const override;
    QRect ChildRect(ChildKind kind, quintptr data) const override;
    QStringList ChildActions(ChildKind kind, quintptr data) const override;
    void ChildAction(ChildKind kind, quintptr data, const QString& action) override;

private:
    QAccessibleInterface* ItemChild(const void* key) const;
    int OwnChildCount() const;  // the toolkit's children of the widget
    int CaptionButtonCount() const;
    LRESULT CaptionButton(int index) const;  // hit code
    MenuPopup* OpenPopup() const;  // the popup this top-level window opened, if open

    bool m_focusPending = false;
};

// A toolkit dialog hosted in one of the platform's frames: the frame is the
// dialog, with its title, and this is only what fills it.
class AccessHostedDialog : public QAccessibleWidget {
public:
    explicit AccessHostedDialog(QWidget* dialog);
    QString text(QAccessible::Text t) const override;
};

class AccessMenu : public QAccessibleWidget, public AccessContainer {
public:
    explicit AccessMenu(MenuPopup* popup);
    ~AccessMenu() override;

    MenuPopup* Popup() const;

    QAccessibleInterface* parent() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    bool ChildValid(ChildKind kind, quintptr data) const override;
    int ChildIndex(ChildKind kind, quintptr data) const override;
    QString ChildText(ChildKind kind, quintptr data, QAccessible::Text t) const override;
    QAccessible::Role ChildRole(ChildKind kind, quintptr data) const override;
    QAccessible::State ChildState(ChildKind kind, quintptr data) const override;
    QRect ChildRect(ChildKind kind, quintptr data) const override;
    QStringList ChildActions(ChildKind kind, quintptr data) const override;
    void ChildAction(ChildKind kind, quintptr data, const QString& action) override;
};

// The toolkit's interface of an item, row or caption button.
class AccessChild : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessChild(QAccessible::Id parent, ChildKind kind, quintptr data) : m_parent(parent), m_kind(kind), m_data(data) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    ChildKind Kind() const { return m_kind; }
    quintptr Data() const { return m_data; }
    QAccessible::Id ParentId() const { return m_parent; }
    // Stands for what it stood for no more but still answers: see Renew.
    void Retire() { m_retired = true; }

private:
    AccessContainer* Container() const;

    QAccessible::Id m_parent;
    ChildKind m_kind;
    quintptr m_data;
    bool m_retired = false;
};

// The names of the tree items' actions.
QString ExpandActionName();
QString CollapseActionName();

}  // namespace detail
