#pragma once
// The program's version record, kept as data the program registers when it
// starts: numeric file and product versions, the language and code page of
// its texts, and named text fields ("ProductName", "FileDescription", ...).

#include "platform/base/String.h"

struct VERSIONTEXT {
    LPCSTR key;
    LPCSTR value;
};

struct VERSIONRECORD {
    WORD fileVersion[4];     // major, minor, patch, build
    WORD productVersion[4];
    WORD language;           // 0x0409: English, United States
    WORD codePage;           // 1200: the texts are Unicode
    const VERSIONTEXT* texts;
    int textCount;
};

// Registers the record. It is copied, but its texts are not: they must be
// static data.
void AfxSetVersionRecord(const VERSIONRECORD& record);
// The registered record, or nullptr before one is registered.
const VERSIONRECORD* AfxGetVersionRecord();
// The text field `key` (exact match), or an empty string.
CString AfxGetVersionText(LPCSTR key);
// A version as text, "1.0.0.1".
CString AfxFormatVersion(const WORD version[4]);
