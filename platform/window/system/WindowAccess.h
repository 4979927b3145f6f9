#pragma once
// Whether an assistive technology listens, so that what the platform's
// windows and menus would tell it is worked out only then, and where what
// they tell goes. Tests stand in for a listener with a sink of their own,
// since the toolkit drops events while no client is connected.

class QAccessibleEvent;

namespace detail {

bool AccessListening();
void SendAccessEvent(QAccessibleEvent* event);

using AccessEventSink = void (*)(QAccessibleEvent* event);
void SetAccessEventSinkForTests(AccessEventSink sink);  // nullptr: the toolkit again

}  // namespace detail
