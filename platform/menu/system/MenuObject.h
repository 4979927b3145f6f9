#pragma once
// The object behind a menu handle: its items, who answers its owner-draw
// requests and the sizes its owner-drawn items were given when first
// measured.

#include "platform/menu/Menu.h"
#include "platform/menu/system/MenuOwnerDraw.h"

#include <string>
#include <vector>

namespace detail {

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;         // command id, or the submenu handle with MF_POPUP
    std::string text;        // UTF-8, '&' marks the mnemonic
    ULONG_PTR data = 0;      // item data of an owner-drawn item
    bool measured = false;   // sizes below are valid
    int width = 0;
    int height = 0;
};

// The live menu behind `menu`, or nullptr when it is not a menu handle.
HMENU__* LiveMenu(HMENU menu);

}  // namespace detail

struct HMENU__ {
    std::vector<detail::MenuItem> items;
    detail::MenuOwnerDraw ownerDraw;  // empty: the owner window measures and draws
};
