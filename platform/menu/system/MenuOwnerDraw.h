#pragma once
// Who answers a menu's owner-draw requests while it is tracked. Each menu
// handle has one slot for an answerer; an empty slot sends the requests to
// the owner window as WM_MEASUREITEM and WM_DRAWITEM instead.

#include "platform/base/WinTypes.h"

struct MEASUREITEMSTRUCT;
struct DRAWITEMSTRUCT;

namespace detail {

struct MenuOwnerDraw {
    void (*measure)(void* context, MEASUREITEMSTRUCT* request) = nullptr;
    void (*draw)(void* context, DRAWITEMSTRUCT* request) = nullptr;
    void* context = nullptr;
};

// Fills the menu's slot (an empty answerer clears it); FALSE for a handle
// that is not a live menu.
BOOL SetMenuOwnerDraw(HMENU menu, const MenuOwnerDraw& answerer);

// Called with each menu as DestroyMenu releases it, before its handle can
// name anything else. One listener; setting one replaces the last.
using MenuDestroyedListener = void (*)(HMENU menu);
void SetMenuDestroyedListener(MenuDestroyedListener listener);

}  // namespace detail
