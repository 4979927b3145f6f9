// The program's resources as data: the icon, the version record, the string
// table and the dialog templates.

#include "app/Resources.h"
#include "app/Resource.h"

#include "platform/Icon.h"
#include "platform/VersionInfo.h"

namespace {

// The application icon: a small tree view, a window with a navy caption
// whose white pane shows a root node (solid marker, red label) with two
// children, the second of which has a child of its own; leaves have hollow
// markers. Palette characters: see ICON_PALETTE_KEY.
constexpr const char* kMainIcon32[] = {
    "................................",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    ".knnnnnnnnnnnnnnnnnnnnnnnnnnnk..",
    ".knnYYnnnnnnnnnnnnnnnnnnsssnnkdd",
    ".knnYYnnnnnnnnnnnnnnnnnnsssnnkdd",
    ".knnnnnnnnnnnnnnnnnnnnnnnnnnnkdd",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWkkkkWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWkkkkWWRRRRRRRRRRRRRRRRWWWkdd",
    ".kWWkkkkWWRRRRRRRRRRRRRRRRWWWkdd",
    ".kWWkkkkWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWkkkkWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWkWWkWWBBBBBBBBBBBWWkdd",
    ".kWWWtttttkWWkWWBBBBBBBBBBBWWkdd",
    ".kWWWtWWWWkkkkWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWkkkkWWWWWWWWWWWWWWWkdd",
    ".kWWWtWWWWkkkkWWgggggggggWWWWkdd",
    ".kWWWtttttkkkkWWgggggggggWWWWkdd",
    ".kWWWWWWWWkkkkWWWWWWWWWWWWWWWkdd",
    ".kWWWWWWWWWtWWWWkkkkWWWWWWWWWkdd",
    ".kWWWWWWWWWtWWWWkWWkWWppppppWkdd",
    ".kWWWWWWWWWtttttkWWkWWppppppWkdd",
    ".kWWWWWWWWWWWWWWkkkkWWWWWWWWWkdd",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWkdd",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkdd",
    "...ddddddddddddddddddddddddddddd",
    "...ddddddddddddddddddddddddddddd",
};

constexpr const char* kMainIcon16[] = {
    "kkkkkkkkkkkkkkk.",
    "knnnnnnnnnnnnnk.",
    "kWWWWWWWWWWWWWkd",
    "kWkkWRRRRRRRWWkd",
    "kWkkWRRRRRRRWWkd",
    "kWtWWWWWWWWWWWkd",
    "kWtWkkkWWWWWWWkd",
    "kWttkWkWBBBBBWkd",
    "kWtWkkkWWWWWWWkd",
    "kWtWWWWWWWWWWWkd",
    "kWtWkkkWWWWWWWkd",
    "kWttkkkWggggWWkd",
    "kWWWkkkWWWWWWWkd",
    "kWWWWWWWWWWWWWkd",
    "kkkkkkkkkkkkkkkd",
    "..dddddddddddddd",
};

constexpr ICONIMAGEART kMainIcon[] = {
    {32, 32, kMainIcon32},
    {16, 16, kMainIcon16},
};

constexpr VERSIONTEXT kVersionTexts[] = {
    {"CompanyName", "The Wickmere developers"},
    {"FileDescription", "Wickmere, a self-drawn tree view"},
    {"FileVersion", "1.0.0.1"},
    {"InternalName", "wickmere"},
    {"LegalCopyright", "Copyright (C) The Wickmere developers"},
    {"OriginalFilename", "wickmere"},
    {"ProductName", "Wickmere"},
    {"ProductVersion", "1.0.0.1"},
};

constexpr VERSIONRECORD kVersion = {
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    0x0409,
    1200,
    kVersionTexts,
    int(sizeof(kVersionTexts) / sizeof(kVersionTexts[0])),
};

}  // namespace

void RegisterWickmereResources() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AfxRegisterIcon(IDR_MAINFRAME, kMainIcon, 2);
    AfxSetVersionRecord(kVersion);
}
