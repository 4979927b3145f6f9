// Menu handles. Showing a menu lives in MenuPopup.cpp.

#include "platform/menu/Menu.h"

#include "platform/base/system/Counters.h"
#include "platform/menu/system/MenuObject.h"
#include "platform/menu/system/MenuOwnerDraw.h"
#include "platform/menu/system/MenuPopup.h"

#include <unordered_set>

namespace {

// Every live menu, so that a stale or foreign handle fails instead of being
// dereferenced.
std::unordered_set<HMENU__*>& LiveMenus() {
    // Built on first use, so a menu created while other files' statics are still being initialised
    // finds a ready set.
    static std::unordered_set<HMENU__*> menus;
    return menus;
}

detail::MenuDestroyedListener g_destroyed = nullptr;

}  // namespace

HMENU__* detail::LiveMenu(HMENU menu) {
    if (!menu) return nullptr;
    auto& menus = LiveMenus();
    return menus.count(menu) ? menu : nullptr;
}

HMENU CreatePopupMenu() {
    HMENU menu = new HMENU__;
    LiveMenus().insert(menu);
    detail::CountCreated(detail::ResourceKind::Menu);
    return menu;
}

BOOL DestroyMenu(HMENU handle) {
    HMENU__* menu = detail::LiveMenu(handle);
    if (!menu) return FALSE;
    // Taken out of the set before the listener runs, so a nested DestroyMenu on this handle
    // returns FALSE instead of deleting twice.
    LiveMenus().erase(menu);
    // Whoever wraps the handle must not destroy it a second time.
    if (g_destroyed) g_destroyed(handle);
    // Freed only after the listener returns, so no new menu can get this address while a wrapper
    // is still tied to it.
    delete menu;
    detail::CountReleased(detail::ResourceKind::Menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return detail::LiveMenu(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU handle, UINT flags, UINT_PTR id, LPCSTR item) {
    HMENU__* menu = detail::LiveMenu(handle);
    if (!menu) return FALSE;
    detail::MenuItem entry;
    entry.flags = flags;
    entry.id = id;
    // Owner-draw is tested first: flags 0x900 (owner-drawn separator) still keep their item data.
    if (flags & MF_OWNERDRAW)
        entry.data = reinterpret_cast<ULONG_PTR>(item);
    else if (!(flags & MF_SEPARATOR) && item)
        entry.text = item;
    // May move the items in memory, so references to them don't survive a callback that appends.
    menu->items.push_back(std::move(entry));
    return TRUE;
}

UINT GetMenuState(HMENU handle, UINT id, UINT flags) {
    HMENU__* menu = detail::LiveMenu(handle);
    if (!menu) return 0xFFFFFFFFu;
    // MF_BYCOMMAND is 0 and can't be tested as a bit, hence the whole-value comparisons.
    if (flags == MF_BYPOSITION) return id < menu->items.size() ? menu->items[id].flags : 0xFFFFFFFFu;
    if (flags != MF_BYCOMMAND) return 0xFFFFFFFFu;
    // Submenu entries are skipped because their id is a handle, which could equal a command id.
    for (const detail::MenuItem& item : menu->items)
        if (!(item.flags & MF_POPUP) && item.id == id) return item.flags;
    return 0xFFFFFFFFu;
}

int GetMenuItemCount(HMENU handle) {
    HMENU__* menu = detail::LiveMenu(handle);
    return menu ? int(menu->items.size()) : -1;
}

BOOL TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int /*reserved*/, HWND owner, LPCRECT /*rect*/) {
    return detail::TrackPopup(handle, flags, x, y, owner);
}

BOOL detail::SetMenuOwnerDraw(HMENU handle, const MenuOwnerDraw& answerer) {
    HMENU__* menu = LiveMenu(handle);
    if (!menu) return FALSE;
    // Copies the callbacks and the bare context pointer, which must stay valid until the slot is
    // cleared or the menu destroyed.
    menu->ownerDraw = answerer;
    return TRUE;
}

void detail::SetMenuDestroyedListener(MenuDestroyedListener listener) { g_destroyed = listener; }
