// Menu handles and CMenu. Showing a menu lives in detail/MenuPopup.cpp.

#include "platform/menu/Menu.h"

#include "platform/window/Wnd.h"
#include "platform/base/system/Counters.h"
#include "platform/menu/system/MenuObject.h"
#include "platform/menu/system/MenuPopup.h"

#include <unordered_set>

namespace {

// Every live menu, so that a stale or foreign handle fails instead of being
// dereferenced.
std::unordered_set<HMENU__*>& LiveMenus() {
    static std::unordered_set<HMENU__*> menus;
    return menus;
}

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
    LiveMenus().erase(menu);
    // Whoever is attached must not destroy the handle a second time.
    if (menu->attached && menu->attached->m_hMenu == handle) menu->attached->m_hMenu = nullptr;
    if (menu->temporary) menu->temporary->m_hMenu = nullptr;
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
    if (flags & MF_OWNERDRAW)
        entry.data = reinterpret_cast<ULONG_PTR>(item);
    else if (!(flags & MF_SEPARATOR) && item)
        entry.text = item;
    menu->items.push_back(std::move(entry));
    return TRUE;
}

UINT GetMenuState(HMENU handle, UINT id, UINT flags) {
    HMENU__* menu = detail::LiveMenu(handle);
    if (!menu || flags != MF_BYCOMMAND) return 0xFFFFFFFFu;
    for (const detail::MenuItem& item : menu->items)
        if (!(item.flags & MF_POPUP) && item.id == id) return item.flags;
    return 0xFFFFFFFFu;
}

int GetMenuItemCount(HMENU handle) {
    HMENU__* menu = detail::LiveMenu(handle);
    return menu ? int(menu->items.size()) : -1;
}

BOOL TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect) {
    return detail::TrackPopup(handle, flags, x, y, owner);
}

CMenu::~CMenu() {
    if (m_hMenu) {
        HMENU__* menu = detail::LiveMenu(m_hMenu);
        // A temporary wrapper is deleted by its menu and leaves the menu alone.
        if (menu && menu->temporary.get() != this) DestroyMenu();
    }
}

CMenu* CMenu::FromHandle(HMENU handle) {
    HMENU__* menu = detail::LiveMenu(handle);
    if (!menu) return nullptr;
    if (menu->attached) return menu->attached;
    if (!menu->temporary) {
        menu->temporary = std::make_unique<CMenu>();
        menu->temporary->m_hMenu = handle;
    }
    return menu->temporary.get();
}

BOOL CMenu::Attach(HMENU handle) {
    HMENU__* menu = detail::LiveMenu(handle);
    if (!menu || m_hMenu || menu->attached) return FALSE;
    menu->attached = this;
    m_hMenu = handle;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU handle = m_hMenu;
    if (HMENU__* menu = detail::LiveMenu(handle); menu && menu->attached == this) menu->attached = nullptr;
    m_hMenu = nullptr;
    return handle;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu) return FALSE;
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR item) { return ::AppendMenuA(m_hMenu, flags, id, item); }

UINT CMenu::GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
