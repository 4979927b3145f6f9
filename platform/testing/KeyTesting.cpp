/*
 * Turns virtual-key codes and text into toolkit press and release events for tests. The public
 * functions differ in how they choose the receiving widget: they hand a small lookup to
 * SendKeyClick or SendTypedKeys, which asks it before the press and again before the release.
 * QtKeyOf supplies the toolkit's key for a click and TextOf the characters it carries.
 * ScopedMessageClock stands apart from this: it supplies the message time from its own counter
 * while it lives.
 */
#include "platform/testing/KeyTesting.h"

#include "platform/base/system/Codec.h"
#include "platform/window/system/KeyInput.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QTest>

namespace {

// Comparing top-level windows keeps a focus that sits in another window from receiving the keys;
// they then go to the window's own widget. Null for a dead handle or a window without a widget,
// which makes the senders do nothing.
QWidget* KeyReceiver(HWND window) {
    HWND live = detail::LiveWindow(window);
    if (!live || !live->widget) return nullptr;
    HWND focus = detail::LiveWindow(GetFocus());
    if (focus && focus->widget && focus->widget->window() == live->widget->window()) return focus->widget;
    return live->widget;
}

// The keypad flag matters for VK_RETURN alone; the numeric keypad's digits and operators have
// virtual keys of their own. Ranges map by offset: VK_F1 + 4 becomes Key_F5. An unlisted code
// gives Key_unknown, and the event is still sent.
Qt::Key QtKeyOf(UINT vk, bool keypad) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key(Qt::Key_A + int(vk - 'A'));
    if (vk >= '0' && vk <= '9') return Qt::Key(Qt::Key_0 + int(vk - '0'));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key(Qt::Key_0 + int(vk - VK_NUMPAD0));
    if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key(Qt::Key_F1 + int(vk - VK_F1));
    switch (vk) {
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return keypad ? Qt::Key_Enter : Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_APPS: return Qt::Key_Menu;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_DIVIDE: return Qt::Key_Slash;
    case VK_DECIMAL: return Qt::Key_Period;
    default: return Qt::Key_unknown;
    }
}

// Control suppresses the text, so a shortcut such as Ctrl+A arrives as a key without a character.
// Letter codes equal the upper-case ASCII letters: 0x41 is 'A', and adding 0x20 gives 0x61, 'a'.
// Shift changes letters only.
QString TextOf(UINT vk, UINT modifiers) {
    if (modifiers & TEST_CONTROL) return QString();
    const bool shift = (modifiers & TEST_SHIFT) != 0;
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift ? char16_t(vk) : char16_t(vk + 0x20)));
    if (vk >= '0' && vk <= '9') return QString(QChar(char16_t(vk)));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return QString(QChar(char16_t('0' + (vk - VK_NUMPAD0))));
    switch (vk) {
    case VK_SPACE: return QStringLiteral(" ");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_TAB: return QStringLiteral("\t");
    case VK_ESCAPE: return QStringLiteral("\x1b");
    case VK_BACK: return QStringLiteral("\b");
    case VK_MULTIPLY: return QStringLiteral("*");
    case VK_ADD: return QStringLiteral("+");
    case VK_SUBTRACT: return QStringLiteral("-");
    case VK_DIVIDE: return QStringLiteral("/");
    case VK_DECIMAL: return QStringLiteral(".");
    default: return QString();
    }
}

}  // namespace

namespace {

// The lookup runs twice because handling the press may move the focus or destroy the window. The
// release goes to whichever widget qualifies by then, or is dropped when there is none.
template <typename Receiver>
void SendKeyClick(Receiver receiverNow, UINT virtualKey, UINT modifiers) {
    QWidget* receiver = receiverNow();
    if (!receiver) return;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (modifiers & TEST_SHIFT) mods |= Qt::ShiftModifier;
    if (modifiers & TEST_CONTROL) mods |= Qt::ControlModifier;
    if (modifiers & TEST_ALT) mods |= Qt::AltModifier;
    if (modifiers & TEST_KEYPAD) mods |= Qt::KeypadModifier;
    Qt::Key key = QtKeyOf(virtualKey, (modifiers & TEST_KEYPAD) != 0);
    // The toolkit reports Shift+Tab as a key of its own, Key_Backtab, so backward focus movement
    // depends on this change.
    if (key == Qt::Key_Tab && (modifiers & TEST_SHIFT)) key = Qt::Key_Backtab;
    const QString text = TextOf(virtualKey, modifiers);
    QTest::sendKeyEvent(QTest::Press, receiver, key, text, mods);
    if (QWidget* again = receiverNow()) QTest::sendKeyEvent(QTest::Release, again, key, text, mods);
}

}  // namespace

void KeyClick(HWND window, UINT virtualKey, UINT modifiers) {
    SendKeyClick([window] { return KeyReceiver(window); }, virtualKey, modifiers);
}

void ToolkitFocusKeyClick(UINT virtualKey, UINT modifiers) {
    SendKeyClick([] { return QApplication::focusWidget(); }, virtualKey, modifiers);
}

void ToolkitWidgetKeyClick(QWidget* widget, UINT virtualKey, UINT modifiers) {
    // The same pointer is used for press and release, so the widget must survive its own handling
    // of the press.
    SendKeyClick([widget] { return widget; }, virtualKey, modifiers);
}

namespace {

template <typename Receiver>
void SendTypedKeys(Receiver receiverNow, std::string_view text) {
    // Going by code points rather than UTF-16 units keeps a character beyond U+FFFF, such as an
    // emoji, in one key event. The receiver is looked up anew for each character, so typing
    // follows the focus and stops once no receiver is left.
    for (char32_t code : detail::ToQString(text).toUcs4()) {
        QWidget* receiver = receiverNow();
        if (!receiver) return;
        const QString typed = QString::fromUcs4(&code, 1);
        Qt::Key key = Qt::Key_unknown;
        if (code >= 'a' && code <= 'z') key = Qt::Key(Qt::Key_A + (code - 'a'));
        else if (code >= 'A' && code <= 'Z') key = Qt::Key(Qt::Key_A + (code - 'A'));
        else if (code >= '0' && code <= '9') key = Qt::Key(Qt::Key_0 + (code - '0'));
        else if (code == ' ') key = Qt::Key_Space;
        // Capitals carry Shift as on a keyboard: 'Q' is sent as Key_Q with Shift and the text "Q".
        // Other characters carry no modifier, even where a real keyboard would need one.
        const Qt::KeyboardModifiers mods = code >= 'A' && code <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, receiver, key, typed, mods);
        if (QWidget* again = receiverNow()) QTest::sendKeyEvent(QTest::Release, again, key, typed, mods);
    }
}

}  // namespace

void TypeKeys(HWND window, std::string_view text) {
    SendTypedKeys([window] { return KeyReceiver(window); }, text);
}

void ToolkitFocusTypeKeys(std::string_view text) {
    SendTypedKeys([] { return QApplication::focusWidget(); }, text);
}

// The installed function reads m_now through this object, so Advance takes effect at the next
// query. It must be removed before the object goes, which the destructor does.
ScopedMessageClock::ScopedMessageClock(LONG start) : m_now(start) {
    detail::SetMessageClock([this] { return m_now; });
}

ScopedMessageClock::~ScopedMessageClock() {
    detail::SetMessageClock(nullptr);
}
