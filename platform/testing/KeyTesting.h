#pragma once
// Keys from tests, delivered as toolkit key events to the widget of the
// window that has the focus in `window`'s top-level window (or to the
// window's own widget), so that they take the path real keys take: the
// dialog manager, then key and character messages. Keys are named by their
// virtual-key codes (Keyboard.h).

#include "platform/window/Keyboard.h"
#include "platform/testing/WindowTesting.h"

#include <string_view>

// More modifiers beside TEST_SHIFT and TEST_CONTROL: Alt, and a key of the
// numeric keypad.
constexpr UINT TEST_ALT = 0x4;
constexpr UINT TEST_KEYPAD = 0x8;

// Presses and releases the key. Letters, digits and the space type their
// character (upper case with TEST_SHIFT); keypad operators type theirs.
void KeyClick(HWND window, UINT virtualKey, UINT modifiers = 0);
// Presses and releases the key where the window system sends a real one:
// to the toolkit's focus widget, which inside a common dialog is one of the
// dialog's own fields rather than a window of the program.
void ToolkitFocusKeyClick(UINT virtualKey, UINT modifiers = 0);
// Presses and releases the key on a toolkit widget that is no window of the
// program, such as the toolkit's own tree view the benchmarks compare with.
class QWidget;
void ToolkitWidgetKeyClick(QWidget* widget, UINT virtualKey, UINT modifiers = 0);
void ToolkitFocusTypeKeys(std::string_view text);
// Types text one character at a time, each as a key that carries it (the
// text is read as labels are: UTF-8, stray bytes as Windows-1252).
void TypeKeys(HWND window, std::string_view text);

// Makes GetMessageTime report a time the test sets, starting at `start`
// milliseconds, while the object lives.
class ScopedMessageClock {
public:
    explicit ScopedMessageClock(LONG start = 100000);
    ~ScopedMessageClock();
    ScopedMessageClock(const ScopedMessageClock&) = delete;
    ScopedMessageClock& operator=(const ScopedMessageClock&) = delete;

    void Advance(LONG milliseconds) { m_now += milliseconds; }

private:
    LONG m_now;
};
