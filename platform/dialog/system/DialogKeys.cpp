// The dialog manager's keyboard interface for the controls the platform
// paints: Tab, the arrows, Enter and Escape, unless the focus control claims
// them in its answer to WM_GETDLGCODE. Controls that toolkit widgets back
// (edits and buttons) move the focus and press buttons themselves, in the
// same order.

#include "platform/dialog/system/DialogManager.h"

#include "platform/window/system/KeyInput.h"
#include "platform/window/system/WindowObject.h"

#include <QKeyEvent>

#include <vector>

namespace detail {

namespace {

bool IsControlOf(HWND dialog, HWND child) {
    return IsChild(child) && child->parent == dialog;
}

bool Usable(HWND child) {
    return (child->style & WS_VISIBLE) && !(child->style & WS_DISABLED);
}

// The nearest dialog among the window and its ancestors.
HWND DialogOf(HWND window) {
    for (HWND w = window; LiveWindow(w); w = IsChild(w) ? w->parent : nullptr)
        if (w->className == "#32770") return w;
    return nullptr;
}

// The control a dialog's keys move the focus to from `from`: the next or
// previous usable control with WS_TABSTOP in template order, wrapping; or,
// within the group of `from` (which starts at a control with WS_GROUP), the
// next or previous usable control.
HWND NextControl(HWND dialog, HWND from, bool backward, bool inGroup) {
    std::vector<HWND> controls;
    for (HWND child : dialog->children)
        if (IsControlOf(dialog, child)) controls.push_back(child);
    const int count = int(controls.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (controls[std::size_t(i)] == from) at = i;
    if (count == 0) return nullptr;
    int first = 0, last = count - 1;
    if (inGroup) {
        if (at < 0) return nullptr;
        first = at;
        while (first > 0 && !(controls[std::size_t(first)]->style & WS_GROUP)) --first;
        last = at + 1;
        while (last < count && !(controls[std::size_t(last)]->style & WS_GROUP)) ++last;
        --last;
    }
    const int span = last - first + 1;
    const int start = at >= first && at <= last ? at - first : (backward ? span : -1);
    for (int k = 1; k <= span; ++k) {
        const int step = backward ? -k : k;
        HWND candidate = controls[std::size_t(first + ((start + step) % span + span) % span)];
        if (!Usable(candidate)) continue;
        if (!inGroup && !(candidate->style & WS_TABSTOP)) continue;
        return candidate;
    }
    return nullptr;
}

// The keys a dialog takes from the focus window before the window sees them
// (what the dialog manager does with a message before it is dispatched).
// TRUE when the dialog used the key.
bool DialogKey(HWND focus, UINT vk, const QKeyEvent* event) {
    HWND dialog = DialogOf(focus);
    if (!dialog) return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods) return false;
    switch (vk) {
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE:
        break;
    default:
        return false;
    }
    std::uint64_t serial = focus->serial;
    const LRESULT code = focus == dialog ? 0 : SendMessageA(focus, WM_GETDLGCODE, WPARAM(vk), 0);
    if (!FindWindowBySerial(serial) || !LiveWindow(dialog)) return true;
    if (code & DLGC_WANTALLKEYS) return false;
    switch (vk) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        const bool backward = (event->modifiers() & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
        if (HWND next = NextControl(dialog, focus, backward, false)) SetFocus(next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        if (focus == dialog) return true;
        if (HWND next = NextControl(dialog, focus, vk == VK_LEFT || vk == VK_UP, true)) SetFocus(next);
        return true;
    }
    case VK_RETURN:
        SendDialogCommand(dialog, DefaultCommandId(dialog));
        return true;
    case VK_ESCAPE:
        SendDialogCommand(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

}  // namespace

void EnsureDialogKeys() {
    SetDialogKeyHandler(DialogKey);
}

}  // namespace detail
