/*
 * Builds a window's system menu on first request, keeps it in window->systemMenu and runs it as a
 * popup. ShowSystemMenu gets the menu from GetSystemMenu, greys what does not apply at that
 * moment, waits for a choice and sends it back to the window as WM_SYSCOMMAND. The handle is
 * reused from one showing to the next until a revert or DestroySystemMenu drops it.
 */
#include "platform/frame/system/SystemMenu.h"

#include "platform/menu/Menu.h"
#include "platform/frame/system/Frame.h"
#include "platform/menu/system/MenuObject.h"

#include <QWidget>


namespace detail {

void DestroySystemMenu(HWND window) {
    if (window && window->systemMenu) {
        ::DestroyMenu(window->systemMenu);
        // Cleared so that GetSystemMenu builds a new menu rather than returning the destroyed
        // handle.
        window->systemMenu = nullptr;
    }
}

namespace {

// Greys the standard items that do not apply now.
void UpdateStates(HWND window, HMENU menu) {
    HMENU__* live = LiveMenu(menu);
    if (!live) return;
    bool iconic = IsIconic(window), zoomed = IsZoomed(window);
    DWORD style = window->style;
    for (MenuItem& item : live->items) {
        if (item.flags & (MF_SEPARATOR | MF_POPUP)) continue;
        bool enabled;
        switch (item.id) {
        // For a maximised window with a sizing border and both boxes, Restore and Minimize are
        // enabled while Move, Size and Maximize are greyed.
        case SC_RESTORE: enabled = iconic || zoomed; break;
        // Where only the compositor places windows, the keys cannot move one.
        case SC_MOVE: enabled = !zoomed && ProgramPlacesWindows(); break;
        case SC_SIZE: enabled = (style & WS_THICKFRAME) && !iconic && !zoomed; break;
        case SC_MINIMIZE: enabled = (style & WS_MINIMIZEBOX) && !iconic; break;
        case SC_MAXIMIZE: enabled = (style & WS_MAXIMIZEBOX) && !zoomed; break;
        // Close and items with other ids keep the state they already have.
        default: continue;
        }
        if (enabled) item.flags &= ~UINT(MF_GRAYED);
        else item.flags |= MF_GRAYED;
    }
}

}  // namespace

void ShowSystemMenu(HWND window, QPoint screenPoint) {
    if (!LiveWindow(window)) return;
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) return;
    UpdateStates(window, menu);
    // Messages handled while the popup is open may destroy the window, so its serial is taken
    // beforehand and looked up again before sending.
    std::uint64_t serial = window->serial;
    // TPM_RETURNCMD makes the call return the chosen id; 0 means nothing was chosen.
    UINT id = UINT(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, screenPoint.x(), screenPoint.y(), 0, window, nullptr));
    if (id != 0 && FindWindowBySerial(serial))
        SendMessageA(window, WM_SYSCOMMAND, id, MAKELPARAM(screenPoint.x(), screenPoint.y()));
}

QPoint SystemMenuAnchor(HWND window) {
    if (!LiveWindow(window) || !window->widget) return QPoint();
    QRect icon = CaptionButtonRect(window, HTSYSMENU);
    if (icon.isEmpty()) {
        QRect caption = CaptionRect(window);
        icon = caption.isEmpty() ? QRect(0, 0, 1, 1) : QRect(caption.left(), caption.top(), 1, caption.height());
    }
    // QRect::bottom() is the last row inside, so one is added: an icon at top 4, 16 high, has
    // bottom 19 and the menu opens at 20.
    return window->widget->mapToGlobal(QPoint(icon.left(), icon.bottom() + 1));
}

}  // namespace detail

HMENU GetSystemMenu(HWND handle, BOOL revert) {
    HWND window = detail::LiveWindow(handle);
    if (!window || detail::IsChild(window) || !(window->style & WS_SYSMENU)) return nullptr;
    if (revert) {
        // Back to the standard menu, made afresh on the next request.
        detail::DestroySystemMenu(window);
        // A revert returns null even when it succeeds.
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
    return window->systemMenu;
}
