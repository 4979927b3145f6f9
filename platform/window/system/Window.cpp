// Window lifecycle and attributes: creation, destruction, classes, styles,
// ids, text, focus and enabling.
#include "platform/window/Window.h"

#include "platform/base/system/Codec.h"
#include "platform/base/system/Counters.h"
#include "platform/window/system/NonClient.h"
#include "platform/window/system/ScrollBarTracking.h"
#include "platform/window/system/WindowClasses.h"
#include "platform/window/system/WindowLifetime.h"
#include "platform/window/system/WindowObject.h"
#include "platform/window/system/WindowWidget.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// A handle is a raw pointer, so it is checked by membership here before anything dereferences it.
// CreateWindowExA adds the window and DestroyTree takes it out before its memory is freed.
std::unordered_set<HWND>& LiveSet() {
    static std::unordered_set<HWND> live;
    return live;
}

// Serials are never reused, while a new window may get the address of a deleted one. Code that
// lets window procedures run keeps the serial and looks the window up again afterwards.
std::unordered_map<std::uint64_t, HWND>& BySerial() {
    static std::unordered_map<std::uint64_t, HWND> bySerial;
    return bySerial;
}

// Counting starts at 1, so WindowSerial can return 0 for a handle that is not live.
std::uint64_t g_nextSerial = 1;
detail::WindowListener g_created = nullptr;
detail::WindowListener g_destroyed = nullptr;
HWND g_focus = nullptr;

// Whether the widget of the window or of one of its children is handling a
// toolkit event (owned windows have widgets of their own).
bool SubtreeDispatching(HWND window) {
    // The count is tested at each level, so a busy grandchild is found too. DestroyWindow must ask
    // before the tree is torn down, because the children lists are emptied on the way.
    if (window->dispatching > 0) return true;
    return std::any_of(window->children.begin(), window->children.end(),
                       [](HWND c) { return detail::IsChild(c) && SubtreeDispatching(c); });
}

// Everything of a destroyed window except its widget, children first.
void DestroyTree(HWND window) {
    // Set before any message goes out: a handler of WM_DESTROY that calls DestroyWindow on the
    // same window then gets FALSE instead of destroying it twice.
    window->destroying = true;
    detail::CancelScrollTracking(window);

    // Owned top-level windows go first, then the window hears WM_DESTROY,
    // then its children are destroyed.
    std::vector<HWND> owned, children;
    // The handles are copied because each destroyed window erases itself from this window's
    // children, which would invalidate an iteration over that list.
    for (HWND c : window->children) (detail::IsChild(c) ? children : owned).push_back(c);
    for (HWND c : owned)
        if (detail::LiveWindow(c) && !c->destroying) DestroyWindow(c);

    SendMessageA(window, WM_DESTROY, 0, 0);

    // Liveness is tested for each child, since a WM_DESTROY handler or an earlier sibling's end
    // may already have destroyed it. Only the record is deleted here; DestroyWindow deals with the
    // root's widget.
    for (HWND c : children)
        if (detail::LiveWindow(c) && !c->destroying) {
            DestroyTree(c);
            delete c;
        }

    if (HWND parent = detail::LiveWindow(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    if (g_focus == window) g_focus = nullptr;
    if (auto forget = detail::NonClient().forget) forget(window);
    // The listener runs while the handle is still registered, so LiveWindow and WindowSerial still
    // work for it.
    detail::NotifyWindowDestroyed(window);
    // The widget can outlive the record when its deletion is deferred, so a painted widget is
    // detached before the caller frees the window.
    if (window->painted)
        if (auto* w = dynamic_cast<detail::WindowWidget*>(window->widget.data())) w->DetachWindow();
    LiveSet().erase(window);
    BySerial().erase(window->serial);
    detail::CountReleased(detail::ResourceKind::Window);
}

}  // namespace

namespace detail {

HWND__* LiveWindow(HWND window) {
    if (!window) return nullptr;
    return LiveSet().count(window) ? window : nullptr;
}

HWND FindWindowBySerial(std::uint64_t serial) {
    auto& map = BySerial();
    auto it = map.find(serial);
    return it == map.end() ? nullptr : it->second;
}

// Climbs from an inner widget, such as a part of a composite control, to the nearest one tied to a
// window. That first match decides: if its window is gone the result is nullptr, and no ancestor
// is tried.
HWND WindowFromWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* w = dynamic_cast<const WindowWidget*>(widget)) return LiveWindow(w->window());
        QVariant v = widget->property("wickmereWindowSerial");
        if (v.isValid()) return FindWindowBySerial(v.toULongLong());
    }
    return nullptr;
}

void SetWindowCreatedListener(WindowListener listener) { g_created = listener; }
void SetWindowDestroyedListener(WindowListener listener) { g_destroyed = listener; }

void NotifyWindowCreated(HWND window) {
    if (g_created) g_created(window);
}

void NotifyWindowDestroyed(HWND window) {
    if (g_destroyed) g_destroyed(window);
}

std::uint64_t WindowSerial(HWND window) {
    HWND live = LiveWindow(window);
    return live ? live->serial : 0;
}

bool IsChild(HWND window) {
    return window && (window->style & WS_CHILD) && window->parent;
}

bool PaintAllInvalid() {
    // By serial, since a paint may create or destroy windows.
    std::vector<std::uint64_t> invalid;
    for (HWND window : LiveSet())
        if (!window->invalid.isEmpty() && IsWindowVisible(window)) invalid.push_back(window->serial);
    // The set has no order. Sorting by serial gives creation order, and as a parent must exist
    // before its child, parents are painted first.
    std::sort(invalid.begin(), invalid.end());
    for (std::uint64_t serial : invalid) {
        HWND window = FindWindowBySerial(serial);
        if (!window) continue;
        PaintIfInvalid(window);
        // Looked up again because painting may have destroyed the window, leaving the pointer
        // unusable.
        if (FindWindowBySerial(serial)) ScheduleScreenUpdate(window, ClientRectInWidget(window));
    }
    return !invalid.empty();
}

}  // namespace detail

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE, LPVOID) {
    const detail::WindowClass* cls = detail::FindWindowClass(className);
    if (!cls) return nullptr;
    if (parent && !detail::LiveWindow(parent)) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;

    auto* window = new HWND__;
    window->serial = g_nextSerial++;
    window->windowClass = cls;
    window->className = cls->name;
    window->proc = cls->proc;
    window->style = style;
    window->exStyle = exStyle;
    // The menu argument carries the id only for children: a value of 42 with WS_CHILD gives id 42,
    // while a top-level window gets 0.
    window->id = (style & WS_CHILD) ? int(reinterpret_cast<std::intptr_t>(menuOrId)) : 0;
    window->parent = parent;
    window->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    // A name that is really a resource number is not a readable pointer, so 100 is kept as the
    // text "#100".
    if (windowName && IS_INTRESOURCE(windowName)) window->text = "#" + std::to_string(LOWORD(windowName));
    window->bars[SB_VERT] = detail::ScrollBarState::ForNewWindow((style & WS_VSCROLL) != 0);
    window->bars[SB_HORZ] = detail::ScrollBarState::ForNewWindow((style & WS_HSCROLL) != 0);

    // Only children live inside their parent's widget. An owned top-level
    // window gets a widget of its own: disabling the owner while a modal
    // dialog runs must not disable the dialog.
    QWidget* parentWidget = (style & WS_CHILD) && parent ? parent->widget.data() : nullptr;
    QWidget* widget = nullptr;
    if (cls->makeWidget) {
        widget = cls->makeWidget(window, parentWidget);
        // The window is in no registry or parent list yet, so freeing the record is enough and no
        // WM_DESTROY is sent.
        if (!widget) {
            delete window;
            return nullptr;
        }
        widget->setProperty("wickmereWindowSerial", QVariant::fromValue<qulonglong>(window->serial));
    } else {
        widget = new detail::WindowWidget(window, parentWidget);
        window->painted = true;
    }
    window->widget = widget;
    // Top-level windows draw their own frame.
    if (!(style & WS_CHILD) && window->painted)
        if (auto prepare = detail::NonClient().prepare) prepare(window, widget);

    // Registration comes before WM_CREATE because the functions its handler may call reject
    // handles that are not live. The widget factory above still runs with an unregistered handle.
    LiveSet().insert(window);
    BySerial()[window->serial] = window;
    detail::CountCreated(detail::ResourceKind::Window);
    // Appended last, which puts the window in front for hit-testing: WindowFromScreenPoint walks
    // the children from the back of the list.
    if (parent) parent->children.push_back(window);
    if (cls->makeWidget) detail::WatchControlWidget(window, widget);

    if (style & WS_CHILD) {
        QRect client = detail::ClientRectInWidget(parent);
        // Positions count from the parent's client area. With that area starting at (4, 30), a
        // child at (10, 5) is placed at (14, 35) in the widget. Negative sizes become 0.
        widget->setGeometry(client.left() + x, client.top() + y, std::max(0, width), std::max(0, height));
    } else {
        widget->move(x, y);
        widget->resize(std::max(0, width), std::max(0, height));
        widget->setWindowTitle(detail::ToQString(window->text));
    }

    detail::NotifyWindowCreated(window);
    std::uint64_t serial = window->serial;
    // A result of -1 refuses the creation. The handler may also have destroyed the window itself,
    // so the serial is checked before the pointer is used again.
    if (SendMessageA(window, WM_CREATE, 0, 0) == -1) {
        if (detail::FindWindowBySerial(serial)) DestroyWindow(window);
        return nullptr;
    }
    if (!detail::FindWindowBySerial(serial)) return nullptr;
    detail::SyncClientSize(window);
    if (!detail::FindWindowBySerial(serial)) return nullptr;

    if (style & WS_VISIBLE) {
        // The bit is cleared so that the window counts as hidden until ShowWindow sets it again.
        // When both are requested, maximised wins over minimised.
        window->style &= ~WS_VISIBLE;
        ShowWindow(window, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    } else {
        // An explicit hide is needed for children, since the toolkit otherwise shows them along
        // with their parent.
        widget->setVisible(false);
    }
    // Showing sends messages whose handlers may destroy the window, so the handle is returned only
    // if it is still registered.
    return detail::FindWindowBySerial(serial);
}

bool detail::ActiveTopLevel(HWND window) {
    return LiveWindow(window) && !IsChild(window) && window->widget && window->widget->isActiveWindow();
}

void detail::ActivateOwner(HWND owner) {
    HWND live = LiveWindow(owner);
    while (live && IsChild(live)) live = LiveWindow(live->parent);
    if (!live || !live->widget || !live->widget->isVisible()) return;
    live->widget->activateWindow();
}

BOOL DestroyWindow(HWND window) {
    if (!detail::LiveWindow(window) || window->destroying) return FALSE;
    QPointer<QWidget> widget = window->widget;
    bool defer = SubtreeDispatching(window);
    const bool active = detail::ActiveTopLevel(window);
    // Taken before the widget is hidden, because hiding ends its active state. The owner is
    // remembered by serial since a WM_DESTROY handler may destroy it too.
    const std::uint64_t ownerSerial = active && detail::LiveWindow(window->parent) ? window->parent->serial : 0;
    if (widget) widget->hide();
    DestroyTree(window);
    delete window;
    if (ownerSerial) detail::ActivateOwner(detail::FindWindowBySerial(ownerSerial));
    // A widget whose own event is still being handled is deleted once that
    // event has finished.
    if (widget) {
        if (defer) widget->deleteLater();
        else delete widget.data();
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return detail::LiveWindow(window) ? TRUE : FALSE;
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
    if (!detail::LiveWindow(window) || !buffer || size <= 0) return 0;
    // One byte is reserved for the terminator: "BUTTON" with size 4 gives "BUT" and returns 3.
    int n = std::min<int>(int(window->className.size()), size - 1);
    std::memcpy(buffer, window->className.data(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

LONG GetWindowLongA(HWND window, int index) {
    if (!detail::LiveWindow(window)) return 0;
    switch (index) {
    case GWL_STYLE: return LONG(window->style);
    case GWL_EXSTYLE: return LONG(window->exStyle);
    case GWL_ID: return window->id;
    default: return 0;
    }
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    if (!detail::LiveWindow(window)) return 0;
    LONG previous = GetWindowLongA(window, index);
    switch (index) {
    case GWL_STYLE: {
        DWORD old = window->style;
        window->style = DWORD(value);
        // The scroll bars are part of the frame: changing their bits changes
        // the client area.
        if ((old ^ window->style) & (WS_VSCROLL | WS_HSCROLL)) {
            window->bars[SB_VERT].SetShown((window->style & WS_VSCROLL) != 0);
            window->bars[SB_HORZ].SetShown((window->style & WS_HSCROLL) != 0);
            detail::ScheduleNonClientUpdate(window);
            detail::SyncClientSize(window);
        }
        if ((old ^ window->style) & WS_DISABLED && window->widget) window->widget->setEnabled(!(window->style & WS_DISABLED));
        break;
    }
    case GWL_EXSTYLE: window->exStyle = DWORD(value); break;
    case GWL_ID: window->id = value; break;
    default: return 0;
    }
    return previous;
}

HWND GetParent(HWND window) {
    if (!detail::LiveWindow(window)) return nullptr;
    // For a top-level window this is its owner, as both relations use the same field.
    return detail::LiveWindow(window->parent);
}

HWND GetDlgItem(HWND dialog, int id) {
    if (!detail::LiveWindow(dialog)) return nullptr;
    // Searches direct children only, in creation order, so the earliest of several with the same
    // id is returned. Owned windows in the list are skipped.
    for (HWND child : dialog->children)
        if (detail::IsChild(child) && child->id == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    return detail::LiveWindow(window) ? window->id : 0;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!detail::LiveWindow(window)) return FALSE;
    // The text travels as a message, so the window's procedure decides what to do with it. A null
    // text is sent as an empty string.
    return BOOL(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
    if (!detail::LiveWindow(window) || !buffer || size <= 0) return 0;
    return int(SendMessageA(window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
    if (!detail::LiveWindow(window)) return 0;
    return int(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

HWND MoveFocusWindow(HWND window, bool moveToolkitFocus) {
    HWND previous = detail::LiveWindow(g_focus);
    // A stale handle leaves the focus untouched, while null passes and clears it.
    if (window && !detail::LiveWindow(window)) return nullptr;
    if (window == previous) return previous;
    // Recorded before any message or toolkit call, so GetFocus already gives the new window inside
    // WM_KILLFOCUS, and a nested FollowToolkitFocus for the same window returns without sending
    // messages twice.
    g_focus = window;
    if (previous) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // Checked again because the WM_KILLFOCUS handler may have destroyed the window about to
    // receive the focus.
    if (detail::LiveWindow(window)) {
        if (moveToolkitFocus && window->widget) window->widget->setFocus(Qt::OtherFocusReason);
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

}  // namespace

HWND SetFocus(HWND window) { return MoveFocusWindow(window, true); }

// The toolkit has already moved its focus here, so only the record and the messages follow.
void detail::FollowToolkitFocus(HWND window) { MoveFocusWindow(window, false); }

HWND GetFocus() {
    if (detail::LiveWindow(g_focus)) return g_focus;
    // With no live window recorded, the window is derived from the widget that has the toolkit's
    // focus.
    return detail::WindowFromWidget(QApplication::focusWidget());
}

BOOL EnableWindow(HWND window, BOOL enable) {
    if (!detail::LiveWindow(window)) return FALSE;
    BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable) window->style &= ~WS_DISABLED;
    else window->style |= WS_DISABLED;
    if (window->widget) window->widget->setEnabled(enable != FALSE);
    // WM_ENABLE goes out only on a change: enabling a disabled window compares TRUE with FALSE and
    // sends it, enabling an enabled one compares FALSE with FALSE and does not.
    if (wasDisabled != !enable) SendMessageA(window, WM_ENABLE, WPARAM(enable ? TRUE : FALSE), 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    // Looks at the window's own bit only, so a child of a disabled parent can still report TRUE.
    return detail::LiveWindow(window) && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}
