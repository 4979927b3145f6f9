/*
 * Keeps the installed observer as a bare pointer that is never deleted here; installing returns
 * the previous one for restoring.
 */
#include "platform/window/system/DeferredMoveObserver.h"

namespace detail {
namespace {
DeferredMoveObserver* g_installed = nullptr;
}

DeferredMoveObserver* ActiveDeferredMoveObserver() {
    return g_installed;
}

DeferredMoveObserver* InstallDeferredMoveObserver(DeferredMoveObserver* observer) {
    DeferredMoveObserver* previous = g_installed;
    g_installed = observer;
    return previous;
}

}  // namespace detail
