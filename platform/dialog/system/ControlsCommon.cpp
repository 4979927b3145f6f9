/*
 * Passes text through the program's code page and back, and counts the events each window is
 * handling.
 */
#include "platform/dialog/system/Controls.h"

#include "platform/base/system/Codec.h"
#include "platform/window/system/WindowObject.h"

namespace detail {

QString KeepEncodable(const QString& text) {
    return ToQString(FromQString(text));
}

ControlEventScope::ControlEventScope(std::uint64_t serial) : m_serial(serial) {
    if (HWND window = FindWindowBySerial(m_serial)) ++window->dispatching;
}

ControlEventScope::~ControlEventScope() {
    // Looked up again, as the event may have destroyed the window.
    if (HWND window = FindWindowBySerial(m_serial)) --window->dispatching;
}

}  // namespace detail
