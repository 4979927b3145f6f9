#pragma once
// Driving popup menus from tests. TrackPopupMenu runs a nested event loop
// until the menu closes, so a test installs a hook that is called, from
// inside that loop, each time a popup has been shown. Through the driver the
// hook moves the mouse, clicks, presses keys, reads pixels of the popup's
// backing image and saves it. A popup still open when the hook returns is
// closed without a choice, so a test can never hang on an open menu.

#include "platform/menu/Menu.h"
#include "platform/base/Rect.h"

#include <functional>
#include <string>

namespace detail {
class MenuPopup;
}

enum class MenuKey { Up, Down, Home, End, Enter, Escape };
enum class MenuButton { Left, Right };

// The popup being shown. Coordinates are the popup's own (0,0 at the outer
// top-left corner of its frame). The driver is valid only inside the hook;
// every call is harmless once the popup has closed.
class MenuPopupDriver {
public:
    explicit MenuPopupDriver(detail::MenuPopup& popup) : m_popup(&popup) {}

    bool IsOpen() const;
    int ItemCount() const;
    UINT ItemId(int index) const;
    int IndexOfId(UINT id) const;       // first item with the id, or -1
    // The item's flags as appended (0xFFFFFFFF for a bad index) and its item
    // data (an owner-drawn item's record; 0 for a bad index).
    UINT ItemFlags(int index) const;
    ULONG_PTR ItemData(int index) const;
    CRect ItemRect(int index) const;    // empty for a bad index
    CSize Size() const;                 // the whole popup, frame included
    CRect ScreenRect() const;           // where the popup is on the screen
    int Highlighted() const;            // index of the highlighted item, or -1

    // Mouse input, delivered to the popup as toolkit events.
    void MoveTo(int x, int y);
    void Hover(int index);              // to the centre of the item
    void PressAt(int x, int y, MenuButton button = MenuButton::Left);
    void ReleaseAt(int x, int y, MenuButton button = MenuButton::Left);
    void ClickAt(int x, int y, MenuButton button = MenuButton::Left);
    void Click(int index);              // left click at the centre of the item
    // Keyboard input.
    void PressKey(MenuKey key);
    void TypeChar(char ch);             // a mnemonic or a first letter

    // A pixel of the backing image, or 0xFFFFFFFF outside it.
    COLORREF Pixel(int x, int y) const;
    bool SavePng(const std::string& path) const;
    // Closes the popup without a choice.
    void Close();

private:
    detail::MenuPopup* m_popup;
};

using MenuHook = std::function<void(MenuPopupDriver&)>;

// Installs `hook` for every popup shown while the object lives; the hook that
// was installed before comes back afterwards.
class ScopedMenuHook {
public:
    explicit ScopedMenuHook(MenuHook hook);
    ~ScopedMenuHook();
    ScopedMenuHook(const ScopedMenuHook&) = delete;
    ScopedMenuHook& operator=(const ScopedMenuHook&) = delete;

    int shownCount() const { return m_shown; }

private:
    MenuHook m_hook;
    int m_shown = 0;
    std::function<void(detail::MenuPopup&)> m_previous;
};
