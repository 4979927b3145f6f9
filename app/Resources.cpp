// The program's resources as data: the icon, the version record, the string
// table and the dialog templates.

#include "app/Resources.h"
#include "app/Resource.h"

#include "platform/dialog/DialogTemplate.h"
#include "platform/window/Icon.h"
#include "platform/base/Messages.h"
#include "platform/app/Resources.h"
#include "platform/app/VersionInfo.h"

namespace {

constexpr STRINGRESOURCE kStrings[] = {
    {IDS_ABOUTBOX, "&About Wickmere..."},
    // What the tree holds, as a screen reader names it.
    {IDS_TREE_NAME, "Writers and their works"},
};

// The main dialog: resizable, with the tree view filling its client area
// but for a margin of 7 dialog units on every side. The static's text is
// never shown; the tree view paints the whole control.
constexpr DWORD kMainDialogStyle = 0x92CF0040;
static_assert(kMainDialogStyle == (WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                   WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT));
constexpr DWORD kTreeStyle = 0x50020000;
static_assert(kTreeStyle == (WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT));

constexpr DLGITEMTEMPLATEDATA kMainDialogItems[] = {
    {int(IDC_TREE), "STATIC", "Tree", 7, 7, 236, 144, kTreeStyle, 0},
};

constexpr DLGTEMPLATEDATA kMainDialog = {
    "CBranchPane", 0, 0, 250, 158, kMainDialogStyle, WS_EX_APPWINDOW,
    "MS Sans Serif", 8, 0, FALSE, 1, kMainDialogItems, 1,
};

// The About box: the icon, the program's name and version, and OK.
constexpr DWORD kAboutStyle = 0x80C800C0;
static_assert(kAboutStyle == (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
constexpr DWORD kAboutIconStyle = 0x50000003;
static_assert(kAboutIconStyle == (WS_CHILD | WS_VISIBLE | SS_ICON));
constexpr DWORD kAboutTextStyle = 0x50020080;
static_assert(kAboutTextStyle == (WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX | SS_LEFT));
constexpr DWORD kAboutOkStyle = 0x50030001;
static_assert(kAboutOkStyle == (WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON));

constexpr DLGITEMTEMPLATEDATA kAboutItems[] = {
    {-1, "STATIC", "#128", 11, 17, 20, 20, kAboutIconStyle, 0},
    {-1, "STATIC", "Wickmere Version 1.0", 40, 10, 119, 8, kAboutTextStyle, 0},
    {IDOK, "BUTTON", "OK", 178, 7, 50, 14, kAboutOkStyle, 0},
};

constexpr DLGTEMPLATEDATA kAbout = {
    "About Wickmere", 0, 0, 235, 55, kAboutStyle, 0,
    "MS Sans Serif", 8, 0, FALSE, 1, kAboutItems, 3,
};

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
    AfxSetStringTable(kStrings, int(sizeof(kStrings) / sizeof(kStrings[0])));
    AfxRegisterIcon(IDR_MAINFRAME, kMainIcon, 2);
    AfxRegisterDialogTemplate(IDD_MAIN_DIALOG, &kMainDialog);
    AfxRegisterDialogTemplate(IDD_ABOUTBOX, &kAbout);
    AfxSetVersionRecord(kVersion);
}
