#pragma once
// The program's string table. The application registers its strings once at
// start-up; CString::LoadString looks them up by id.

#include "platform/base/WinTypes.h"

struct STRINGRESOURCE {
    UINT id;
    const char* text;
};

// Replaces the registered table with a copy of `count` entries; a later
// entry with the same id wins.
void AfxSetStringTable(const STRINGRESOURCE* table, int count);
