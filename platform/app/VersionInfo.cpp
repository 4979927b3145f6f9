/*
 * Holds one optional version record for the whole program and answers every query from it.
 */
#include "platform/app/VersionInfo.h"

#include <cstring>
#include <optional>
#include <string>

namespace {
std::optional<VERSIONRECORD>& Record() {
    static std::optional<VERSIONRECORD> record;
    return record;
}
}  // namespace

// Registering again overwrites the record in place, so a pointer handed out earlier then shows the
// new values.
void AfxSetVersionRecord(const VERSIONRECORD& record) { Record() = record; }

const VERSIONRECORD* AfxGetVersionRecord() { return Record() ? &*Record() : nullptr; }

CString AfxGetVersionText(LPCSTR key) {
    const VERSIONRECORD* record = AfxGetVersionRecord();
    if (!record || !key || !record->texts)
        return CString();
    for (int i = 0; i < record->textCount; ++i) {
        const VERSIONTEXT& text = record->texts[i];
        if (text.key && std::strcmp(text.key, key) == 0)
            return CString(text.value);
    }
    return CString();
}

CString AfxFormatVersion(const WORD version[4]) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i)
            text += '.';
        text += std::to_string(version[i]);
    }
    return CString(std::move(text));
}
