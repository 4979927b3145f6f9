#pragma once
// Turns toolkit key events into key messages for the focus window, runs the
// dialog manager's keyboard interface for windows the platform paints, keeps
// the focus window in step with the toolkit's focus and keeps each window's
// focus-cue state (Keyboard.h).

#include "platform/window/Keyboard.h"

#include <functional>

class QKeyEvent;
class QWidget;

namespace detail {

// Installs, once, the watch on the application's key events and focus
// changes. Every painted window's widget calls it.
void EnsureKeyboardWatch();

// Starts a new top-level window's focus cues shown, unless the program's
// last input was a click.
void InitializeFocusCues(HWND window);

// A key event that reached the widget of a painted window. TRUE when it was
// turned into messages (or used by the dialog manager).
bool DeliverKeyPress(QWidget* receiver, QKeyEvent* event);
bool DeliverKeyRelease(QWidget* receiver, QKeyEvent* event);

// The virtual-key code of a toolkit key event, 0 when it has none; whether
// it is one of the extended keys.
UINT VirtualKeyOf(const QKeyEvent* event);
bool IsExtendedKey(const QKeyEvent* event);

// The default processing of the key and focus-cue messages; FALSE for
// every other message.
bool KeyboardDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The dialog manager's part in a key pressed in one of its dialogs, given
// the focus window: TRUE when the dialog used the key (Keyboard.h).
using DialogKeyHandler = bool (*)(HWND focus, UINT virtualKey, const QKeyEvent* event);
void SetDialogKeyHandler(DialogKeyHandler handler);

// Test seam: the source of GetMessageTime. Empty restores the toolkit's
// event times.
using MessageClock = std::function<LONG()>;
void SetMessageClock(MessageClock clock);

}  // namespace detail
