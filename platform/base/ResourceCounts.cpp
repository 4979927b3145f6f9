/*
 * Returns a copy of the live counters, unaffected by later changes.
 */
#include "platform/base/ResourceCounts.h"

namespace detail {
const ResourceCounts& CurrentCounts();
}

ResourceCounts GetResourceCounts() { return detail::CurrentCounts(); }
