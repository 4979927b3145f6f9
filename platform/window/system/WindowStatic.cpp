// The "STATIC" class: text (or an icon) painted in the parent's background,
// transparent to the mouse so that clicks reach the window underneath.
#include "platform/window/Icon.h"
#include "platform/window/system/WindowClasses.h"
#include "platform/window/system/WindowObject.h"

namespace detail {

namespace {

HFONT FontFor(HWND window) {
    for (HWND w = window; LiveWindow(w); w = IsChild(w) ? w->parent : nullptr)
        if (w->font) return w->font;
    return nullptr;
}

UINT TextFormat(DWORD style) {
    UINT format = DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_LEFT; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void PaintStatic(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    EraseBackground(window, QRegion(QRect(0, 0, client.right, client.bottom)));
    if ((window->style & SS_TYPEMASK) == SS_ICON) {
        // The window text names the icon, as a dialog template gives it.
        if (HICON icon = LoadIconA(AfxGetResourceHandle(), window->text.c_str())) DrawIcon(dc, 0, 0, icon);
    } else if (!window->text.empty()) {
        HGDIOBJ oldFont = nullptr;
        if (HFONT font = FontFor(window)) oldFont = SelectObject(dc, font);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
        DrawTextA(dc, window->text.c_str(), int(window->text.size()), &client, TextFormat(window->style));
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
        if (oldFont) SelectObject(dc, oldFont);
    }
    EndPaint(window, &ps);
}

}  // namespace

LRESULT StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_PAINT:
        PaintStatic(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint fills the background itself
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace detail
