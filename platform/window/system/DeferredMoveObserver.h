#pragma once
// What the deferred-positioning batch reports as it is built. Nothing
// observes it in the program; tests install a recorder
// (platform/testing/DeferredMoveRecorder.h) to see exactly which moves a
// batch was given, with their flags.

#include "platform/base/WinTypes.h"

namespace detail {

class DeferredMoveObserver {
public:
    virtual ~DeferredMoveObserver() = default;
    // BeginDeferWindowPos made `batch` with room for `count` moves.
    virtual void BatchBegun(HDWP batch, int count) = 0;
    // DeferWindowPos added one move to `batch`, as the caller gave it.
    virtual void MoveDeferred(HDWP batch, HWND window, int x, int y, int cx, int cy, UINT flags) = 0;
    // EndDeferWindowPos is about to apply `batch`.
    virtual void BatchEnded(HDWP batch) = 0;
};

// The observer installed now, or nullptr.
DeferredMoveObserver* ActiveDeferredMoveObserver();

// Makes `observer` the one the batch reports to (nullptr: none) and returns
// the one installed before. User-interface thread only.
DeferredMoveObserver* InstallDeferredMoveObserver(DeferredMoveObserver* observer);

}  // namespace detail
