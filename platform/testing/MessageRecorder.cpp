/*
 * Registers a window class once per name; a later call with another procedure leaves the first one
 * in place.
 */
#include "platform/testing/MessageRecorder.h"

#include <set>
#include <string>

LPCSTR RecordingWindowClass(LPCSTR name, WNDPROC proc) {
    static std::set<std::string> registered;
    if (!registered.count(name)) {
        WNDCLASSA cls{0, proc, name};
        // A failed registration is not remembered, so the next call tries again.
        if (RegisterClassA(&cls))
            registered.insert(name);
    }
    return name;
}
