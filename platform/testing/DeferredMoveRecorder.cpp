/*
 * Records deferred window moves through an observer installed for the recorder's lifetime.
 * Beginning a batch appends a record and maps its handle to the record's position; later moves and
 * the end look it up there.
 */
#include "platform/testing/DeferredMoveRecorder.h"

#include "platform/window/system/DeferredMoveObserver.h"

#include <map>

class ScopedDeferredMoveRecorder::Observer : public detail::DeferredMoveObserver {
public:
    void BatchBegun(HDWP batch, int count) override {
        // Taken before the push, so it is the new record's index. An index stays valid when the
        // vector grows, where a pointer might not.
        open[batch] = batches.size();
        batches.push_back(DeferredBatchCall{count, {}, false});
    }
    void MoveDeferred(HDWP batch, HWND window, int x, int y, int cx, int cy, UINT flags) override {
        if (DeferredBatchCall* call = Find(batch))
            call->moves.push_back(DeferredMoveCall{window, x, y, cx, cy, flags});
    }
    void BatchEnded(HDWP batch) override {
        if (DeferredBatchCall* call = Find(batch))
            call->ended = true;
        open.erase(batch);
    }

    std::vector<DeferredBatchCall> batches;
    // Batches begun while recording and not ended yet; a handle can be
    // reused once its batch has ended.
    std::map<HDWP, std::size_t> open;
    // Kept only to be reinstalled; no calls are passed on to it.
    detail::DeferredMoveObserver* previous = nullptr;

private:
    // Gives null for a batch begun before recording or before a clear, whose later events are then
    // ignored.
    DeferredBatchCall* Find(HDWP batch) {
        auto it = open.find(batch);
        return it == open.end() ? nullptr : &batches[it->second];
    }
};

ScopedDeferredMoveRecorder::ScopedDeferredMoveRecorder() : m_observer(std::make_unique<Observer>()) {
    m_observer->previous = detail::InstallDeferredMoveObserver(m_observer.get());
}

ScopedDeferredMoveRecorder::~ScopedDeferredMoveRecorder() {
    detail::InstallDeferredMoveObserver(m_observer->previous);
}

const std::vector<DeferredBatchCall>& ScopedDeferredMoveRecorder::batches() const {
    return m_observer->batches;
}

void ScopedDeferredMoveRecorder::clear() {
    m_observer->batches.clear();
    // Left in place, these indexes would point past the emptied vector.
    m_observer->open.clear();
}
