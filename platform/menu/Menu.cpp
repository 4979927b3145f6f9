// CMenu: the wrappers of menu handles, and the owner-draw requests of
// attached menus.

#include "platform/menu/Menu.h"

#include "platform/base/HandleMap.h"
#include "platform/menu/system/MenuOwnerDraw.h"
#include "platform/window/Wnd.h"

#include <memory>

namespace {

void Destroyed(HMENU handle);

// All lookups here go through this accessor, which carries the registration of Destroyed with it,
// so that DestroyMenu can tell the wrappers about a dying handle.
HandleMap<HMENU, CMenu>& Map() {
    return HandleMap<HMENU, CMenu>::Get([] { detail::SetMenuDestroyedListener(&Destroyed); });
}

void Destroyed(HMENU handle) {
    // By now DestroyMenu has taken the handle out of the live set. Nulling m_hMenu makes
    // GetSafeHmenu stop returning the dead handle and makes a later ~CMenu do nothing.
    auto wrappers = Map().Take(handle);
    if (wrappers.attached && wrappers.attached->m_hMenu == handle) wrappers.attached->m_hMenu = nullptr;
    if (wrappers.temporary) wrappers.temporary->m_hMenu = nullptr;
}

void Measure(void* menu, MEASUREITEMSTRUCT* request) { static_cast<CMenu*>(menu)->MeasureItem(request); }
void Draw(void* menu, DRAWITEMSTRUCT* request) { static_cast<CMenu*>(menu)->DrawItem(request); }

}  // namespace

CMenu::~CMenu() {
    if (m_hMenu && ::IsMenu(m_hMenu)) {
        // A temporary wrapper is deleted by its menu and leaves the menu alone.
        if (Map().Temporary(m_hMenu) != this) DestroyMenu();
    }
}

CMenu* CMenu::FromHandle(HMENU handle) {
    if (!::IsMenu(handle)) return nullptr;
    // The temporary wrapper gets its handle directly, not through Attach, so it leaves the
    // owner-draw slot alone and the owner window keeps receiving those requests.
    return Map().FromHandle(handle, [handle] {
        auto menu = std::make_unique<CMenu>();
        menu->m_hMenu = handle;
        return menu;
    });
}

BOOL CMenu::Attach(HMENU handle) {
    if (!::IsMenu(handle) || m_hMenu || Map().Attached(handle)) return FALSE;
    Map().Attach(handle, this);
    m_hMenu = handle;
    // The slot holds a bare pointer to this object, so it has to be emptied before the object
    // goes; Detach does that.
    detail::SetMenuOwnerDraw(handle, detail::MenuOwnerDraw{&Measure, &Draw, this});
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU handle = m_hMenu;
    if (handle && Map().Detach(handle, this)) detail::SetMenuOwnerDraw(handle, detail::MenuOwnerDraw{});
    m_hMenu = nullptr;
    return handle;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu) return FALSE;
    // m_hMenu is tested before a menu is created, since Attach would refuse the new handle and
    // nobody would own it.
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detach empties the slot and nulls m_hMenu before the handle is released.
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
