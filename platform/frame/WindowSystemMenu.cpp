// The system menu of a top-level window: the standard commands, which reach
// the window as WM_SYSCOMMAND, and whatever the program appends.
#include "platform/menu/Menu.h"
#include "platform/window/Wnd.h"

#include "platform/window/system/WindowObject.h"

namespace detail {

void DestroySystemMenu(HWND window) {
    if (window && window->systemMenu) {
        ::DestroyMenu(window->systemMenu);
        window->systemMenu = nullptr;
    }
}

}  // namespace detail

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    HWND window = detail::LiveWindow(m_hWnd);
    if (!window || detail::IsChild(window) || !(window->style & WS_SYSMENU)) return nullptr;
    if (revert) {
        // Back to the standard menu, made afresh on the next request.
        detail::DestroySystemMenu(window);
        return nullptr;
    }
    if (!window->systemMenu) {
        HMENU menu = ::CreatePopupMenu();
        if (!menu) return nullptr;
        AppendMenuA(menu, 0, SC_RESTORE, "&Restore");
        AppendMenuA(menu, 0, SC_MOVE, "&Move");
        AppendMenuA(menu, 0, SC_SIZE, "&Size");
        AppendMenuA(menu, 0, SC_MINIMIZE, "Mi&nimize");
        AppendMenuA(menu, 0, SC_MAXIMIZE, "Ma&ximize");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, 0, SC_CLOSE, "&Close");
        window->systemMenu = menu;
    }
    return CMenu::FromHandle(window->systemMenu);
}
