/*
 * Keeps one process-wide set of resource totals. Creation and release both find their field
 * through Slot, and readers get a const reference to the same object, so they see later changes.
 */
#include "platform/base/system/Counters.h"
#include "platform/base/ResourceCounts.h"

namespace detail {
namespace {

ResourceCounts& Counts() {
    static ResourceCounts counts;
    return counts;
}

int& Slot(ResourceKind kind) {
    ResourceCounts& c = Counts();
    switch (kind) {
    case ResourceKind::DeviceContext: return c.deviceContexts;
    case ResourceKind::Font: return c.fonts;
    case ResourceKind::Bitmap: return c.bitmaps;
    case ResourceKind::Menu: return c.menus;
    // Leaves the switch for the final return, which gives every path a reference.
    case ResourceKind::Window: break;
    }
    return c.windows;
}

}  // namespace

void CountCreated(ResourceKind kind) { ++Slot(kind); }
void CountReleased(ResourceKind kind) { --Slot(kind); }

const ResourceCounts& CurrentCounts() { return Counts(); }

}  // namespace detail
