#pragma once
// The non-client parts of top-level windows (caption, border, system menu)
// belong to the frame, a service above the windows. Windows reach them only
// through this table, which the frame fills in when the program starts; a
// slot left empty means no such part: no insets, no metrics of its own, no
// painting, and every message left to the default procedure.

#include "platform/window/system/WindowObject.h"

class QPainter;
class QWidget;

namespace detail {

struct NonClientHandlers {
    // Prepares the widget of a new top-level painted window.
    void (*prepare)(HWND window, QWidget* widget) = nullptr;
    // The insets of the client area of a top-level painted window.
    NonClientInsets (*insets)(HWND window) = nullptr;
    // A GetSystemMetrics index the frame answers: TRUE and *value set.
    bool (*metric)(int index, int* value) = nullptr;
    // Processing ahead of the rest of DefWindowProcA: TRUE and *result set
    // when the message is handled.
    bool (*defWindowProc)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = nullptr;
    // Paints the non-client parts onto the window's widget, after the
    // client area and the scroll bars.
    void (*paint)(HWND window, QPainter& painter) = nullptr;
    // Called for each window as it is destroyed, after its children.
    void (*forget)(HWND window) = nullptr;
};

// Replaces the whole table.
void SetNonClientHandlers(const NonClientHandlers& handlers);
const NonClientHandlers& NonClient();

}  // namespace detail
