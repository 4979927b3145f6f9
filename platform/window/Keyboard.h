#pragma once
// Keyboard input. A key pressed in a window of the program becomes
// WM_KEYDOWN (WM_SYSKEYDOWN with Alt, and for F10), then WM_CHAR (WM_SYSCHAR)
// once for each byte of the UTF-8 form of what it types, and on release WM_KEYUP
// (WM_SYSKEYUP), all sent to the window that has the focus. wParam is the
// virtual-key code; lParam holds the repeat count (bits 0-15), the extended
// bit (24, the arrow and editing keys outside the keypad), the Alt bit (29),
// the previous state (30) and the transition (31, set on release).
//
// Inside a dialog the dialog manager sees the key first: Tab and Shift+Tab
// move among the WS_TABSTOP controls in template order, the arrows among
// the controls of a group, Enter presses the default button and Escape
// sends IDCANCEL, unless the focus control claims the key in its answer to
// WM_GETDLGCODE.
//
// Focus cues are hidden in a new top-level window and shown once the
// keyboard has been used in it: the window hears WM_CHANGEUISTATE (UIS_CLEAR,
// UISF_HIDEFOCUS), and it and all its children WM_UPDATEUISTATE.
// WM_QUERYUISTATE answers a window's current state.
//
// Shift+F10 and the Menu key reach DefWindowProc, which sends WM_CONTEXTMENU
// with the point (-1, -1).

#include "platform/base/Messages.h"

constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;

// Answers to WM_GETDLGCODE.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_CHANGEUISTATE and WM_UPDATEUISTATE: LOWORD(wParam) the action,
// HIWORD(wParam) the flags it acts on.
constexpr WORD UIS_SET = 1;
constexpr WORD UIS_CLEAR = 2;
constexpr WORD UIS_INITIALIZE = 3;
constexpr WORD UISF_HIDEFOCUS = 0x1;
constexpr WORD UISF_HIDEACCEL = 0x2;

// WM_MENUCHAR carries the typed character's Unicode code in the low word of
// wParam. Answers, in the high word; the low word is an item index.
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;

// The lParam of a WM_CONTEXTMENU that the keyboard asked for.
constexpr LPARAM CONTEXTMENU_FROM_KEYBOARD = LPARAM(DWORD(0xFFFFFFFF));

// Virtual-key codes.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their own codes.
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_OEM_1 = 0xBA;       // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;    // =+
constexpr UINT VK_OEM_COMMA = 0xBC;   // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;   // -_
constexpr UINT VK_OEM_PERIOD = 0xBE;  // .>
constexpr UINT VK_OEM_2 = 0xBF;       // /?
constexpr UINT VK_OEM_3 = 0xC0;       // `~
constexpr UINT VK_OEM_4 = 0xDB;       // [{
constexpr UINT VK_OEM_5 = 0xDC;       // \|
constexpr UINT VK_OEM_6 = 0xDD;       // ]}
constexpr UINT VK_OEM_7 = 0xDE;       // '"

// The state of a key while a key message is handled: the high bit is set
// while it is down. Shift, Control and Alt are tracked; other keys read up.
short GetKeyState(int virtualKey);
// The time, in milliseconds, of the input message being handled (or of the
// last one).
LONG GetMessageTime();
