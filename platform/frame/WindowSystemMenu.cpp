// CWnd's side of the system menu, which the frame's services keep.
#include "platform/frame/SystemMenu.h"
#include "platform/menu/Menu.h"
#include "platform/window/Wnd.h"

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    HMENU menu = ::GetSystemMenu(m_hWnd, revert);
    return menu ? CMenu::FromHandle(menu) : nullptr;
}
