#pragma once
// Resource and command ids of the program. The tree view's own ids (its
// commands and the node-text dialog) come from the view.

#include "platform/base/WinTypes.h"
#include "treeview/BranchPaneIds.h"

// Dialog templates, strings and the icon.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDD_MAIN_DIALOG = 102;
constexpr UINT IDS_TREE_NAME = 103;
constexpr UINT IDR_MAINFRAME = 128;

// Controls.
constexpr UINT IDC_TREE = 1000;

// The About item of the system menu, and the framework's help command.
constexpr UINT IDM_ABOUTBOX = 0x0010;
constexpr UINT ID_HELP = 0xE146;
