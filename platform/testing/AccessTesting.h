#pragma once
// Reads what a screen reader would learn of a window, through the toolkit's
// accessibility objects, and records the events a screen reader would hear.

#include "platform/base/Rect.h"
#include "platform/base/WinTypes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

struct AccessibleView {
    std::string role;         // "tree", "tree item", "popup menu", "menu item", "separator", "button", "label", "picture", ...
    std::string name;         // UTF-8
    std::string description;  // UTF-8
    std::set<std::string> states;  // "expandable", "expanded", "collapsed", "focused", "focusable", "offscreen", "disabled", "default"
    CRect rect;               // screen coordinates
    std::vector<std::string> actions;
    int childCount = 0;
};

// The window's own description, and that of its children. Installs the
// platform's descriptions first if the test program has not.
AccessibleView DescribeWindow(HWND window);
std::vector<AccessibleView> DescribeChildren(HWND window);
// The child a screen reader finds at a point of the screen; false when none.
bool DescribeChildAt(HWND window, POINT screen, AccessibleView& child);
// The open popup menu's rows, as a child of the top-level window that opened
// it; empty when none is open.
std::vector<AccessibleView> DescribeOpenPopup(HWND topLevel);
// Runs an action of the child at `index`; false when it has no such action.
bool DoChildAction(HWND window, int index, const std::string& action);
bool DoPopupRowAction(HWND topLevel, int index, const std::string& action);

// While it lives, the program behaves as if a screen reader listened, and
// the events sent are kept as "event target" lines: "focus NAME",
// "state-changed NAME", "created NAME", "destroyed NAME", "name-changed NAME",
// "look-changed NAME", "scrolled", "reordered", "popup".
class AccessEventRecorder {
public:
    AccessEventRecorder();
    ~AccessEventRecorder();
    AccessEventRecorder(const AccessEventRecorder&) = delete;
    AccessEventRecorder& operator=(const AccessEventRecorder&) = delete;

    std::vector<std::string> Take();  // the events so far; starts afresh
};
