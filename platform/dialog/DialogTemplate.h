#pragma once
// Dialog templates as data.
//
// A program describes each dialog as a DLGTEMPLATEDATA (usually a static
// const record with a static const array of DLGITEMTEMPLATEDATA) and hands
// it to the platform once with AfxRegisterDialogTemplate(id, &data), before
// a CDialog with that id runs. The platform copies the record and its
// strings, so the caller's data may go away afterwards; registering an id
// again replaces its template (dialogs already open keep what they were
// built from). Registration is a plain call rather than a static object
// because objects in static libraries are only linked in when something
// refers to them.
//
//     static const DLGITEMTEMPLATEDATA kItems[] = {
//         {IDOK, "BUTTON", "OK", 73, 70, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
//     };
//     static const DLGTEMPLATEDATA kTemplate = {
//         "Caption", 0, 0, 187, 91, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
//         "MS Sans Serif", 8, 0, FALSE, 1, kItems, 1};
//     AfxRegisterDialogTemplate(IDD_SOMETHING, &kTemplate);
//
// Positions and sizes are dialog units of the template's font: a unit is a
// quarter of the font's average character width across and an eighth of its
// height down. The template's size is that of the dialog's client area; a
// template placed at 0,0 is centred over its owner (the screen when it has
// none), any other position is relative to the owner's client origin.

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// One control of a template, in tab order.
struct DLGITEMTEMPLATEDATA {
    int id;                 // control id; -1 for controls nobody looks up
    const char* className;  // "STATIC", "BUTTON", "EDIT" or any registered class
    // The control's text (UTF-8). For an SS_ICON static it names the
    // icon resource: "#128" or MAKEINTRESOURCE(128), kept as "#128".
    const char* text;
    short x, y, cx, cy;     // dialog units
    DWORD style;
    DWORD exStyle;
};

struct DLGTEMPLATEDATA {
    const char* caption;
    short x, y, cx, cy;     // dialog units; cx, cy are the client size
    DWORD style;
    DWORD exStyle;
    const char* fontFace;   // used when style has DS_SETFONT, else "MS Sans Serif"
    int pointSize;
    int weight;             // 0 is the normal weight
    BOOL italic;
    BYTE charSet;
    const DLGITEMTEMPLATEDATA* items;
    int itemCount;
};

// Registers (or replaces) template `id`. FALSE, and nothing registered, when
// the template is null, has a negative item count, items is null while the
// count is not 0, or a class is given by number. A null string counts as
// empty; a null class name makes the control a STATIC.
BOOL AfxRegisterDialogTemplate(UINT id, const DLGTEMPLATEDATA* data);
BOOL AfxIsDialogTemplateRegistered(UINT id);

// The platform's own copy of a registered template.
struct CDialogTemplateItem {
    int id = -1;
    std::string className;  // upper-cased
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};

struct CDialogTemplate {
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string fontFace;
    int pointSize = 8;
    int weight = 0;
    BOOL italic = FALSE;
    BYTE charSet = 1;
    std::vector<CDialogTemplateItem> items;
};

// A copy of template `id`; FALSE when there is none.
BOOL AfxGetDialogTemplate(UINT id, CDialogTemplate* out);
