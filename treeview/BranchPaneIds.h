#pragma once
// Ids that belong to the tree view: the commands of its context menu and the
// node-text dialog's template and edit. The application's resource ids sit
// beside these and must not reuse them.

#include "platform/base/WinTypes.h"

// The node-text dialog: its template and its multi-line edit.
constexpr UINT IDD_NODE_TEXT = 129;
constexpr UINT IDC_NODE_TEXT = 1001;

// Commands of the context menu. The four sections start ten apart; the ids
// within a section follow one another.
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
