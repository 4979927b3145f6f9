#pragma once
// Resource and command ids of the program.

#include "platform/base/WinTypes.h"

// Dialog templates, strings and the icon.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDD_MAIN_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_NODE_TEXT = 129;

// Controls.
constexpr UINT IDC_TREE = 1000;
constexpr UINT IDC_NODE_TEXT = 1001;

// The About item of the system menu, and the framework's help command.
constexpr UINT IDM_ABOUTBOX = 0x0010;
constexpr UINT ID_HELP = 0xE146;

// Commands of the tree view's context menu. The four sections start ten
// apart; the ids within a section follow one another.
constexpr UINT ID_NODE_HEADER = 0x8000;
constexpr UINT ID_INSERT_CHILD = 0xA710;
constexpr UINT ID_INSERT_SIBLING = 0xA711;
constexpr UINT ID_DELETE_NODE = 0xA712;
constexpr UINT ID_MODIFY_NODE_TEXT = 0xA713;
constexpr UINT ID_CHANGE_NODE_COLOR = 0xA714;
constexpr UINT ID_TOGGLE_LINES = 0xA71A;
constexpr UINT ID_SET_LINES_COLOR = 0xA71B;
constexpr UINT ID_SET_FONT = 0xA724;
constexpr UINT ID_SET_DEFAULT_COLOR = 0xA725;
constexpr UINT ID_SET_BACKGROUND = 0xA726;
constexpr UINT ID_TOGGLE_MENU_SOUND = 0xA72E;
