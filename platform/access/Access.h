#pragma once
// Accessibility: what screen readers and other assistive technologies learn
// of the program's windows. Controls backed by toolkit widgets describe
// themselves; a window that draws items of its own describes them through a
// CAccessibleItems that it hands out when asked with WM_GETACCESSIBLEITEMS.
// Nothing here costs anything until an assistive technology asks: the
// platform asks a window for its items only then, and AccessNotify returns
// at once while none listens.

#include "platform/base/Rect.h"
#include "platform/base/String.h"
#include "platform/base/WinTypes.h"

// Sent to a window to ask for its items; the answer is a CAccessibleItems
// pointer (0: the window has none). The value lies in the platform's own
// range of messages below WM_USER.
constexpr UINT WM_GETACCESSIBLEITEMS = 0x03F0;

// One item as the window shows it.
struct ACCESSITEMINFO {
    CString name;          // UTF-8, as stored: '&' marks a mnemonic as in drawn text
    int level = 1;         // 1 for the outermost items
    int position = 1;      // among the items of the same parent, from 1
    int siblings = 1;      // number of items of the same parent
    BOOL expandable = FALSE;
    BOOL expanded = FALSE;
    BOOL focused = FALSE;
    RECT rect{};           // client coordinates of the window; empty when not laid out
};

enum ACCESSACTION : UINT { ACCESS_EXPAND = 0, ACCESS_COLLAPSE = 1, ACCESS_TOGGLE = 2 };

// The items of a window, in the order they are shown. Items are named by keys
// the window chooses; a key that FindItem does not know any more must not be
// used for anything else.
class CAccessibleItems {
public:
    virtual int GetItemCount() = 0;
    virtual const void* GetItem(int index) = 0;  // nullptr for a bad index
    virtual int FindItem(const void* key) = 0;  // -1 when not shown
    virtual BOOL DescribeItem(const void* key, ACCESSITEMINFO* info) = 0;
    virtual void DoItemAction(const void* key, ACCESSACTION action) = 0;
    virtual const void* GetFocusItem() = 0;  // nullptr when none
    // The first item, in the order shown, whose rectangle holds the point
    // (client coordinates); nullptr when none does.
    virtual const void* GetItemAt(POINT point) = 0;

protected:
    ~CAccessibleItems() = default;
};

// What a window tells about its items, after the change unless said otherwise.
// The focus item is told once the events pending are out, and only if it is
// still the focus item then, so that it follows the toolkit's own news of
// the window taking the keyboard.
enum ACCESSEVENT : UINT {
    ACCESS_EVENT_FOCUS,           // the item is the window's focus item now, or the window took the keyboard
    ACCESS_EVENT_EXPANDED,        // the item opened
    ACCESS_EVENT_COLLAPSED,       // the item closed
    ACCESS_EVENT_SHOWN,           // the item is shown now (inserted, or its parent opened)
    ACCESS_EVENT_HIDING,          // before the change: the item goes (deleted, or its parent closes)
    ACCESS_EVENT_HIDDEN,          // items announced by ACCESS_EVENT_HIDING are gone; key is nullptr
    ACCESS_EVENT_NAME_CHANGED,    // the item's name changed
    ACCESS_EVENT_LOOK_CHANGED,    // the item's colour or other look changed
    ACCESS_EVENT_SCROLLED,        // the window's content moved; key is nullptr
    ACCESS_EVENT_REORDERED,       // many items changed at once; key is nullptr
};

// TRUE while an assistive technology listens.
BOOL AccessIsActive();
void AccessNotify(HWND window, UINT event, const void* key);

// The name a text shows as drawn: a single '&' dropped, "&&" as one '&'.
CString AccessShownText(const CString& text);

// Lets the platform describe the program's own windows and menus; called once
// the toolkit is up.
void AccessInstall();
