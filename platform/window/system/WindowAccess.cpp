/*
 * Listening and delivery both consult one static sink pointer first, so a set sink makes
 * AccessListening true and receives events in place of QAccessible.
 */
#include "platform/window/system/WindowAccess.h"

#include <QAccessible>

namespace detail {

namespace {

AccessEventSink& SinkForTests() {
    static AccessEventSink sink = nullptr;
    return sink;
}

}  // namespace

bool AccessListening() { return SinkForTests() || QAccessible::isActive(); }

void SendAccessEvent(QAccessibleEvent* event) {
    if (AccessEventSink sink = SinkForTests())
        sink(event);
    else
        QAccessible::updateAccessibility(event);
}

void SetAccessEventSinkForTests(AccessEventSink sink) { SinkForTests() = sink; }

}  // namespace detail
