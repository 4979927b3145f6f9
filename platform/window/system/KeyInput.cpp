/*
 * Turns the toolkit's key events into window messages and answers the default processing of the
 * keyboard, help and focus-cue messages. A press goes to the focus window, first through the
 * dialog key handler if one is set, then as a key-down message and one character message per typed
 * byte; a release sends a key-up. While an event is delivered, its modifiers and time are held in
 * shared variables that GetKeyState and GetMessageTime read. An application-wide event filter
 * notes whether mouse or keyboard was used last and reveals the focus cue at the first real key.
 * Handlers may destroy windows, so windows are found again by serial number after a message is
 * sent.
 */
#include "platform/window/system/KeyInput.h"

#include "platform/base/system/Codec.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include <chrono>
#include <unordered_map>

namespace detail {

namespace {

constexpr WORD kHiddenCues = UISF_HIDEFOCUS | UISF_HIDEACCEL;

// The modifiers of the key event being delivered, for GetKeyState.
Qt::KeyboardModifiers g_modifiers;
// True only inside a DeliveryScope; at other times g_modifiers is stale and GetKeyState asks the
// toolkit instead.
bool g_delivering = false;
bool g_pointerLast = false;  // the program's last input was a mouse button
// Set at the start of each key delivery and kept afterwards, so it holds the time of the last key
// delivered.
LONG g_messageTime = 0;

MessageClock& Clock() {
    static MessageClock clock;
    return clock;
}

// Focus-cue state of the windows that heard WM_UPDATEUISTATE; the others
// have their parent's, and a top-level window starts with its cues hidden.
std::unordered_map<std::uint64_t, WORD>& CueStates() {
    // Keyed by window serial, not handle; WM_DESTROY removes the entry.
    static std::unordered_map<std::uint64_t, WORD> states;
    return states;
}

// Walks from the window up through its parents and returns the first recorded state. With an entry
// only on the top-level window, a grandchild gets that entry; with none on the whole path, both
// cues count as hidden.
WORD CueState(HWND window) {
    auto& states = CueStates();
    for (; LiveWindow(window); window = IsChild(window) ? window->parent : nullptr) {
        auto it = states.find(window->serial);
        if (it != states.end()) return it->second;
    }
    return kHiddenCues;
}

HWND TopLevelOf(HWND window) {
    while (IsChild(window)) window = window->parent;
    return window;
}

LONG NowMilliseconds() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, but its starting point is
    // arbitrary and the value is narrowed to LONG, so only differences between two times mean
    // anything.
    return LONG(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Takes the time from the installed clock if there is one, else from the event, else from the
// steady clock; a timestamp of 0 counts as none.
void StampMessageTime(const QKeyEvent* event) {
    if (Clock()) g_messageTime = Clock()();
    else if (event->timestamp() != 0) g_messageTime = LONG(event->timestamp());
    else g_messageTime = NowMilliseconds();
}

// Keys that on their own do not reveal the focus cue: holding Shift or Ctrl for a mouse click is
// not yet keyboard navigation.
bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// The US layout's shifted symbols, back to the key that types them.
UINT SymbolKey(int key) {
    // Both symbols of a key lead to the same code, so ';' and ':' give VK_OEM_1. A result of 0
    // means no virtual key, and the press then sends only its characters.
    switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: return 0;
    }
}

// Keys of the numeric keypad, with or without Num Lock.
UINT KeypadKey(int key) {
    // Returns 0 for keys that have no code of their own on the keypad, and VirtualKeyOf goes on to
    // its general table: with Num Lock on, 7 gives VK_NUMPAD0 + 7, while with it off the key
    // arrives as Home and becomes VK_HOME.
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    case Qt::Key_Enter: return VK_RETURN;
    default:
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + UINT(key - Qt::Key_0);
        return 0;
    }
}

DialogKeyHandler& DialogKeys() {
    static DialogKeyHandler handler = nullptr;
    return handler;
}

// The window that hears a key reaching `receiver`'s widget: the focus window
// when it lies in the same top-level window, else the receiver's own.
HWND KeyTarget(QWidget* receiver) {
    HWND own = WindowFromWidget(receiver);
    HWND focus = LiveWindow(GetFocus());
    // The focus window may belong to another top-level window than the widget that got the key;
    // the key must not cross over to it.
    if (focus && own && TopLevelOf(focus) == TopLevelOf(own)) return focus;
    return own;
}

// Packs the repeat count (at least 1) into the low 16 bits, then bit 24 for an extended key, 29
// for Alt, 30 for a key that was already down and 31 for a release. Releasing the Right arrow of
// the cursor block gives 1 + bits 24, 30 and 31, or 0xC1000001. The scan code bits, 16 to 23, stay
// zero.
LPARAM KeyLParam(const QKeyEvent* event, bool release, bool alt) {
    DWORD packed = DWORD(std::max(1, event->count())) & 0xFFFF;
    if (IsExtendedKey(event)) packed |= 1u << 24;
    if (alt) packed |= 1u << 29;
    if (release || event->isAutoRepeat()) packed |= 1u << 30;
    if (release) packed |= 1u << 31;
    return LPARAM(packed);
}

// Publishes the event's modifiers for the length of one delivery. The previous values are saved
// and put back, so a key delivered while a handler of another key is still running leaves the
// outer one's state intact. The message time is not put back.
class DeliveryScope {
public:
    explicit DeliveryScope(const QKeyEvent* event) : m_modifiers(g_modifiers), m_delivering(g_delivering) {
        g_modifiers = event->modifiers();
        g_delivering = true;
        StampMessageTime(event);
    }
    ~DeliveryScope() {
        g_modifiers = m_modifiers;
        g_delivering = m_delivering;
    }

private:
    Qt::KeyboardModifiers m_modifiers;
    bool m_delivering;
};

// Marks the keyboard as used in the top-level window of the key's receiver,
// before the key itself is delivered, and moves the focus window with the
// toolkit's focus.
class KeyboardWatch : public QObject {
public:
    KeyboardWatch() {
        QObject::connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
            // Focus leaving the program altogether keeps the focus window,
            // which gets it back when the program is active again.
            HWND window = WindowFromWidget(now);
            if (window && LiveWindow(GetFocus()) != window) FollowToolkitFocus(window);
        });
    }

protected:
    // Only watches: it returns false on every path, so the event goes on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) g_pointerLast = true;
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        g_pointerLast = false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsModifierKey(key->key())) return false;
        HWND top = TopLevelOf(WindowFromWidget(static_cast<QWidget*>(watched)));
        // Skipped once the focus cue shows, so later keys send nothing. Only the focus bit is
        // cleared; the accelerator bit stays as it was.
        if (top && (CueState(top) & UISF_HIDEFOCUS))
            SendMessageA(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return false;
    }
};

}  // namespace

void InitializeFocusCues(HWND window) {
    // As the dialog manager does on Windows: a dialog opened from the
    // keyboard, or before any click, shows where the focus is at once; one
    // opened by a click shows it once a key is used.
    SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, g_pointerLast ? kHiddenCues : 0), 0);
}

// Does nothing before the application object exists, so a later call can still install the watch;
// after that, further calls have no effect. The application object owns the watch.
void EnsureKeyboardWatch() {
    static KeyboardWatch* watch = nullptr;
    if (watch || !qApp) return;
    watch = new KeyboardWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

UINT VirtualKeyOf(const QKeyEvent* event) {
    const int key = event->key();
    // The keypad is tried first because its digits and signs share key codes with the main keys: 5
    // is VK_NUMPAD0 + 5 with the keypad modifier and '5' without it.
    if (event->modifiers() & Qt::KeypadModifier)
        if (UINT vk = KeypadKey(key)) return vk;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return SymbolKey(key);
    }
}

// Tells apart keys that share a virtual key: the cursor block is extended and the keypad's arrows
// are not, while for Enter and '/' it is the keypad's key that is extended.
bool IsExtendedKey(const QKeyEvent* event) {
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    switch (event->key()) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return !keypad;
    case Qt::Key_Enter:
    case Qt::Key_Slash:
        return keypad;
    case Qt::Key_NumLock:
    case Qt::Key_Menu:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Print:
        return true;
    default:
        return false;
    }
}

// Returns false only when no window can hear the key; a key that was consumed, or whose target was
// destroyed on the way, counts as delivered.
bool DeliverKeyPress(QWidget* receiver, QKeyEvent* event) {
    HWND target = KeyTarget(receiver);
    if (!target) return false;
    DeliveryScope scope(event);
    const UINT vk = VirtualKeyOf(event);
    // Kept before any handler runs, since the target may be gone afterwards and must then not be
    // read.
    std::uint64_t serial = target->serial;
    // The dialog handler comes before the window: if it takes the key, neither the key-down nor
    // the character messages are sent.
    if (vk && DialogKeys() && DialogKeys()(target, vk, event)) return true;
    if (!FindWindowBySerial(serial)) return true;

    // Alt turns the key into a system key, and so does F10 on its own.
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const bool system = alt || vk == VK_F10;
    if (vk) SendMessageA(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(vk), KeyLParam(event, false, alt));
    if (!FindWindowBySerial(serial)) return true;

    const std::string typed = FromQString(event->text());
    // The bytes are read as unsigned so that one above 0x7F, such as 0xE9, reaches WPARAM as 0xE9
    // and is not sign-extended. A character that encodes to two bytes gives two messages.
    for (unsigned char c : typed) {
        if (c == 0x7F) continue;  // Delete types nothing
        SendMessageA(target, alt ? WM_SYSCHAR : WM_CHAR, WPARAM(c), KeyLParam(event, false, alt));
        if (!FindWindowBySerial(serial)) return true;
    }
    return true;
}

bool DeliverKeyRelease(QWidget* receiver, QKeyEvent* event) {
    // The toolkit repeats a held key as release and press pairs; the window
    // system repeats only the press.
    if (event->isAutoRepeat()) return true;
    // The target is worked out anew, so if the press moved the focus, the release goes to the new
    // focus window. The dialog handler is not asked about releases.
    HWND target = KeyTarget(receiver);
    if (!target) return false;
    DeliveryScope scope(event);
    const UINT vk = VirtualKeyOf(event);
    if (!vk) return true;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const bool system = alt || vk == VK_F10;
    SendMessageA(target, system ? WM_SYSKEYUP : WM_KEYUP, WPARAM(vk), KeyLParam(event, true, alt));
    return true;
}

// True means the message is finished and *result is its answer; false leaves it to further default
// processing, with *result at 0.
bool KeyboardDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_GETDLGCODE:
        return true;
    case WM_SYSKEYDOWN:
        // Shift+F10 without Ctrl opens the context menu, as the Apps key does on its release. A
        // negative key state means the key is down.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
            SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), CONTEXTMENU_FROM_KEYBOARD);
            return true;
        }
        return false;
    case WM_KEYDOWN:
        // F1 alone asks for help, which the focus window passes on up to a
        // window that gives it.
        if (wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
            HELPINFO info{};
            info.cbSize = sizeof info;
            info.iContextType = HELPINFO_WINDOW;
            info.iCtrlId = window->id;
            info.hItemHandle = window;
            const QPoint pointer = QCursor::pos();
            info.MousePos = POINT{pointer.x(), pointer.y()};
            // The structure lives on this stack frame, which is enough because SendMessageA
            // returns only after the message has been handled, including its way up through the
            // parents.
            SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            return true;
        }
        return false;
    case WM_HELP:
        if (IsChild(window) && LiveWindow(window->parent)) *result = SendMessageA(window->parent, message, wParam, lParam);
        return true;
    case WM_KEYUP:
        if (wParam == VK_APPS) {
            SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), CONTEXTMENU_FROM_KEYBOARD);
            return true;
        }
        return false;
    case WM_CHANGEUISTATE: {
        // Asked of the top-level window, which tells itself and its children.
        if (IsChild(window)) {
            *result = SendMessageA(window->parent, message, wParam, lParam);
            return true;
        }
        // The low word says what to do and the high word which cues. With both cues hidden,
        // UIS_CLEAR with UISF_HIDEFOCUS leaves UISF_HIDEACCEL.
        const WORD action = LOWORD(wParam), flags = HIWORD(wParam);
        const WORD before = CueState(window);
        WORD after = before;
        if (action == UIS_SET) after |= flags;
        else if (action == UIS_CLEAR) after &= WORD(~flags);
        else if (action == UIS_INITIALIZE) after = flags;
        // Nothing is stored here; WM_UPDATEUISTATE records the new state. An unchanged state is
        // not passed on, except when initializing, where the window needs an entry even if its
        // value equals the inherited one.
        if (after != before || action == UIS_INITIALIZE) SendMessageA(window, WM_UPDATEUISTATE, wParam, lParam);
        return true;
    }
    case WM_UPDATEUISTATE: {
        const WORD action = LOWORD(wParam), flags = HIWORD(wParam);
        // Children that have their state from this window keep the old one
        // until they hear the message themselves, so that each can tell
        // whether its cues changed.
        for (HWND child : window->children)
            if (IsChild(child) && !CueStates().count(child->serial)) CueStates()[child->serial] = CueState(child);
        WORD state = CueState(window);
        if (action == UIS_SET) state |= flags;
        else if (action == UIS_CLEAR) state &= WORD(~flags);
        else if (action == UIS_INITIALIZE) state = flags;
        // Must come after the loop over the children above: once this entry changes, a child
        // without its own would inherit the new state and see no difference.
        CueStates()[window->serial] = state;
        // The serials are collected first because a child's handler may create or destroy windows
        // and so change the list; children that are gone by their turn are skipped.
        std::vector<std::uint64_t> children;
        for (HWND child : window->children)
            if (IsChild(child)) children.push_back(child->serial);
        for (std::uint64_t serial : children)
            if (HWND child = FindWindowBySerial(serial)) SendMessageA(child, WM_UPDATEUISTATE, wParam, lParam);
        return true;
    }
    case WM_QUERYUISTATE:
        *result = LRESULT(CueState(window));
        return true;
    case WM_DESTROY:
        // Drops the window's entry so that the map does not grow with each destroyed window, and
        // returns false because the message still needs its other default processing.
        CueStates().erase(window->serial);
        return false;
    default:
        return false;
    }
}

void SetDialogKeyHandler(DialogKeyHandler handler) {
    DialogKeys() = handler;
}

// An installed clock overrides event timestamps; an empty one brings them back.
void SetMessageClock(MessageClock clock) {
    Clock() = std::move(clock);
}

}  // namespace detail

// During a delivery the answer comes from the event's own modifiers, so it matches the key being
// handled even if the keyboard has changed since. Only Shift, Ctrl and Alt are known; other keys
// report as up, and the toggle bit is never set. 0x8000 as a short is negative, which is what
// callers test for.
short GetKeyState(int virtualKey) {
    const Qt::KeyboardModifiers mods = detail::g_delivering ? detail::g_modifiers : QGuiApplication::keyboardModifiers();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT: down = (mods & Qt::ShiftModifier) != 0; break;
    case VK_CONTROL: down = (mods & Qt::ControlModifier) != 0; break;
    case VK_MENU: down = (mods & Qt::AltModifier) != 0; break;
    default: break;
    }
    return down ? short(0x8000) : short(0);
}

// Gives 0 until the first key is delivered; mouse input does not change it.
LONG GetMessageTime() {
    return detail::g_messageTime;
}
