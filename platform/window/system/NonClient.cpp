/*
 * Keeps the one program-wide table of non-client handlers, with its slots empty until a table is
 * set.
 */
#include "platform/window/system/NonClient.h"

namespace detail {

namespace {

NonClientHandlers& Table() {
    static NonClientHandlers table;
    return table;
}

}  // namespace

void SetNonClientHandlers(const NonClientHandlers& handlers) { Table() = handlers; }

const NonClientHandlers& NonClient() { return Table(); }

}  // namespace detail
