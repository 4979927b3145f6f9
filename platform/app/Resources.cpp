/*
 * Keeps the program's strings in one process-wide map, which registration refills and lookups read
 * by id.
 */
#include "platform/app/Resources.h"
#include "platform/base/String.h"
#include <string>
#include <unordered_map>

namespace {

std::unordered_map<UINT, std::string>& StringTable() {
    static std::unordered_map<UINT, std::string> table;
    return table;
}

}  // namespace

void AfxSetStringTable(const STRINGRESOURCE* table, int count) {
    auto& strings = StringTable();
    strings.clear();
    // A null table leaves the map empty; a null text is stored as an empty string, so its id still
    // loads with TRUE.
    for (int i = 0; table && i < count; ++i)
        strings[table[i].id] = table[i].text ? table[i].text : "";
}

BOOL CString::LoadString(UINT id) {
    const auto& strings = StringTable();
    const auto found = strings.find(id);
    if (found == strings.end()) {
        m_data.clear();
        return FALSE;
    }
    m_data = found->second;
    return TRUE;
}
