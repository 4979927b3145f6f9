#pragma once
// Live counts of the handles the platform hands out. Whoever creates a
// counted handle calls CountCreated once, and CountReleased once when the
// handle is destroyed; GetResourceCounts() reads the totals.

namespace detail {

enum class ResourceKind { DeviceContext, Font, Bitmap, Menu, Window };

void CountCreated(ResourceKind kind);
void CountReleased(ResourceKind kind);

}  // namespace detail
