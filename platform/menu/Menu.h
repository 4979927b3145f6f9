#pragma once
// Popup menus. A menu handle is the platform's own object holding a list of
// items; TrackPopupMenu shows it as a popup window and runs a nested event
// loop until the user chooses an item or dismisses the menu. Owner-drawn
// items are measured and drawn by the CMenu object attached to the handle
// (or, when none is attached, by the owner window through WM_MEASUREITEM and
// WM_DRAWITEM); the chosen item reaches the owner window as WM_COMMAND once
// TrackPopupMenu has returned.

#include "platform/base/Rect.h"
#include "platform/base/WinTypes.h"

class CWnd;

// Item flags, as given to AppendMenuA and returned by GetMenuState.
constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_HILITE = 0x80;  // the item highlighted while its menu is shown
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_OWNERDRAW = 0x100;
constexpr UINT MF_SEPARATOR = 0x800;
// Lookup mode of GetMenuState: by command id, or by position.
constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_BYPOSITION = 0x400;

// Owner-draw requests.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODA_DRAWENTIRE = 0x1;
constexpr UINT ODA_SELECT = 0x2;
constexpr UINT ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1;

// TrackPopupMenu flags. The menu's top-left corner is at the point and items
// are chosen with the left button. With TPM_RETURNCMD nothing is posted: the
// chosen command id is returned instead (0 when nothing was chosen).
constexpr UINT TPM_LEFTALIGN = 0x0;
constexpr UINT TPM_TOPALIGN = 0x0;
constexpr UINT TPM_LEFTBUTTON = 0x0;
constexpr UINT TPM_RETURNCMD = 0x100;

// What the menu's owner is asked before the menu is first shown, once per
// owner-drawn item: fill in itemWidth and itemHeight.
struct MEASUREITEMSTRUCT {
    UINT CtlType;  // ODT_MENU
    UINT CtlID;    // 0 for menus
    UINT itemID;   // the item's command id
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;  // the data given to AppendMenuA
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

// A request to draw one owner-drawn item into hDC within rcItem.
struct DRAWITEMSTRUCT {
    UINT CtlType;     // ODT_MENU
    UINT CtlID;       // 0 for menus
    UINT itemID;      // the item's command id
    UINT itemAction;  // ODA_DRAWENTIRE, ODA_SELECT or ODA_FOCUS
    UINT itemState;   // ODS_SELECTED when the item is highlighted
    HWND hwndItem;    // the menu handle, carried in a window-handle field
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;  // the data given to AppendMenuA
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Menu handles. Every handle from CreatePopupMenu is counted until
// DestroyMenu releases it; calls with a handle that is not a live menu fail.
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Appends an item. For MF_OWNERDRAW `item` is not text but the item data
// handed back in every measure and draw request; for MF_SEPARATOR it is
// ignored; otherwise it is the item's text ('&' marks the mnemonic, "&&" is
// a literal ampersand) or null for an empty text. With MF_POPUP, `id` is a
// submenu handle; such items are shown but open nothing.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item);
// MF_BYCOMMAND: the flags of the first item with command id `id`, or
// 0xFFFFFFFF when the menu has no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// Number of items, or -1 for a handle that is not a menu.
int GetMenuItemCount(HMENU menu);
// Shows the menu at screen point (x, y), moved or flipped so that it stays on
// the screen, and returns when it closes: TRUE when an item was chosen (or,
// with TPM_RETURNCMD, its command id). Items stack inside a 1-pixel frame,
// all as wide as the widest; an owner-drawn item is laid out 12 pixels wider
// than it measured, the room the original platform keeps beside every
// owner-drawn item for a check mark. `reserved` and `rect` are ignored. Fails when
// another popup menu is being tracked, and without a live owner window unless
// TPM_RETURNCMD is given. The owner gets WM_INITMENUPOPUP before the menu is
// shown.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);

// The wrapper of one menu handle. Destroying the wrapper destroys the menu
// attached to it.
class CMenu {
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu();

    // The object attached to a menu, or a temporary wrapper that lives as long
    // as the menu; nullptr for a handle that is not a menu.
    static CMenu* FromHandle(HMENU menu);
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    // Attaching makes this object the one asked to measure and draw the
    // menu's owner-drawn items. Fails when an object is attached already.
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR item = nullptr);
    UINT GetMenuState(UINT id, UINT flags) const;
    int GetMenuItemCount() const;
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    // Owner-draw requests for the attached menu's items; the defaults do
    // nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT request);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT request);
};

// Owner-drawn items have no text of their own. An item whose data starts with
// this record is named by it for screen readers.
constexpr DWORD MENUITEM_NAME_SIGNATURE = 0x4E4D4157;
struct MENUITEMNAME {
    DWORD dwSignature = MENUITEM_NAME_SIGNATURE;
    LPCSTR pszName = nullptr;  // UTF-8, '&' marks the mnemonic
};
