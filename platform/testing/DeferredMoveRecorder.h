#pragma once
// Watching deferred-positioning batches: while a ScopedDeferredMoveRecorder
// is alive, every batch begun with BeginDeferWindowPos is recorded with the
// room it was given and each move DeferWindowPos added to it, flags and
// all. The moves are still applied as usual. Recorders nest; the innermost
// one records.

#include "platform/base/WinTypes.h"

#include <memory>
#include <vector>

struct DeferredMoveCall {
    HWND window;
    int x, y, cx, cy;
    UINT flags;
    bool operator==(const DeferredMoveCall&) const = default;
};

struct DeferredBatchCall {
    int count = 0;      // as given to BeginDeferWindowPos
    std::vector<DeferredMoveCall> moves;
    bool ended = false;  // EndDeferWindowPos applied it
};

class ScopedDeferredMoveRecorder {
public:
    ScopedDeferredMoveRecorder();
    ~ScopedDeferredMoveRecorder();
    ScopedDeferredMoveRecorder(const ScopedDeferredMoveRecorder&) = delete;
    ScopedDeferredMoveRecorder& operator=(const ScopedDeferredMoveRecorder&) = delete;

    // In the order the batches were begun.
    const std::vector<DeferredBatchCall>& batches() const;
    void clear();

private:
    class Observer;
    std::unique_ptr<Observer> m_observer;
};
