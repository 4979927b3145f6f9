// CMenu. The handles keep no pointer to their wrappers: this file maps each
// handle to the object attached to it and to the temporary wrapper
// FromHandle made, and answers the owner-draw requests of attached menus.

#include "platform/menu/Menu.h"

#include "platform/menu/system/MenuOwnerDraw.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <unordered_map>

namespace {

struct Wrappers {
    CMenu* attached = nullptr;
    std::unique_ptr<CMenu> temporary;
};

void Destroyed(HMENU handle);

// Never destroyed: menus are still released while the program ends.
std::unordered_map<HMENU, Wrappers>& Map() {
    static auto* map = [] {
        detail::SetMenuDestroyedListener(&Destroyed);
        return new std::unordered_map<HMENU, Wrappers>;
    }();
    return *map;
}

void Destroyed(HMENU handle) {
    auto& map = Map();
    auto it = map.find(handle);
    if (it == map.end()) return;
    Wrappers wrappers = std::move(it->second);
    map.erase(it);
    if (wrappers.attached && wrappers.attached->m_hMenu == handle) wrappers.attached->m_hMenu = nullptr;
    if (wrappers.temporary) wrappers.temporary->m_hMenu = nullptr;
}

void Measure(void* menu, MEASUREITEMSTRUCT* request) { static_cast<CMenu*>(menu)->MeasureItem(request); }
void Draw(void* menu, DRAWITEMSTRUCT* request) { static_cast<CMenu*>(menu)->DrawItem(request); }

}  // namespace

CMenu::~CMenu() {
    if (m_hMenu && ::IsMenu(m_hMenu)) {
        // A temporary wrapper is deleted by its menu and leaves the menu alone.
        auto it = Map().find(m_hMenu);
        if (it == Map().end() || it->second.temporary.get() != this) DestroyMenu();
    }
}

CMenu* CMenu::FromHandle(HMENU handle) {
    if (!::IsMenu(handle)) return nullptr;
    Wrappers& wrappers = Map()[handle];
    if (wrappers.attached) return wrappers.attached;
    if (!wrappers.temporary) {
        wrappers.temporary = std::make_unique<CMenu>();
        wrappers.temporary->m_hMenu = handle;
    }
    return wrappers.temporary.get();
}

BOOL CMenu::Attach(HMENU handle) {
    if (!::IsMenu(handle) || m_hMenu) return FALSE;
    Wrappers& wrappers = Map()[handle];
    if (wrappers.attached) return FALSE;
    wrappers.attached = this;
    m_hMenu = handle;
    detail::SetMenuOwnerDraw(handle, detail::MenuOwnerDraw{&Measure, &Draw, this});
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU handle = m_hMenu;
    if (handle) {
        auto it = Map().find(handle);
        if (it != Map().end() && it->second.attached == this) {
            it->second.attached = nullptr;
            detail::SetMenuOwnerDraw(handle, detail::MenuOwnerDraw{});
        }
    }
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
