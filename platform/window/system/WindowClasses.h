#pragma once
// Window classes. A class names the default procedure of its windows and,
// for controls backed by a toolkit widget of their own (push buttons, edits),
// the factory that makes that widget. Classes without a factory are backed by
// the platform's painted widget. Names are kept and matched in upper case.
// "STATIC" is built in; the services above the windows register theirs (the
// dialog class and the controls of dialogs) when the program starts.

#include "platform/window/Window.h"

#include <functional>
#include <string>

class QWidget;

namespace detail {

using WidgetFactory = std::function<QWidget*(HWND window, QWidget* parentWidget)>;

struct WindowClass {
    std::string name;  // upper case
    WNDPROC proc = nullptr;
    WidgetFactory makeWidget;  // empty: the painted widget
};

// Registers, or replaces, a class. A factory's widget is made a child of
// parentWidget (or a top-level one when that is null) by the factory itself;
// the platform then positions, shows and destroys it.
void RegisterControlClass(const char* name, WNDPROC defaultProc, WidgetFactory makeWidget);
// The class of that name (case-insensitive), or nullptr.
const WindowClass* FindWindowClass(const char* name);

// The procedure of the "STATIC" class.
LRESULT StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace detail
