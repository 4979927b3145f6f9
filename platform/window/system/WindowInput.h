#pragma once
// Turns toolkit input into window messages: every mouse event first asks
// WM_NCHITTEST of the window under the pointer (HTTRANSPARENT hands it to the
// parent), then gives client or non-client messages; the right button's
// release is followed by WM_CONTEXTMENU; wheel steps are gathered per window
// into messages of 120 units.

#include "platform/base/WinTypes.h"
#include "platform/window/system/MouseAction.h"

#include <QPoint>
#include <Qt>

class QWidget;

namespace detail {

void DeliverMouse(QWidget* receiver, MouseAction action, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint screenPoint);
void DeliverWheel(QWidget* receiver, int angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint screenPoint);

// The MK_ key flags of a mouse message.
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
LPARAM PackPoint(QPoint point);

}  // namespace detail
