#include "platform/gdi/Gdi.h"
#include "platform/gdi/system/GdiHandles.h"

// Pixels are inverted on the outline where column plus row is even, so the
// dots keep their places when the rectangle moves by a whole number of
// pixel pairs.
BOOL DrawFocusRect(HDC handle, const RECT* rect) {
    HDC__* dc = detail::LiveDC(handle);
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return FALSE;
    auto invert = [dc](int x, int y) {
        if ((x + y) % 2 != 0)
            return;
        const COLORREF colour = detail::PixelAt(dc, x, y);
        if (colour == CLR_INVALID)
            return;
        detail::FillSolid(dc, x, y, 1, 1, colour ^ 0xFFFFFF);
    };
    const int right = rect->right - 1, bottom = rect->bottom - 1;
    for (int x = rect->left; x <= right; ++x) {
        invert(x, rect->top);
        if (bottom != rect->top)
            invert(x, bottom);
    }
    for (int y = rect->top + 1; y < bottom; ++y) {
        invert(rect->left, y);
        if (right != rect->left)
            invert(right, y);
    }
    return TRUE;
}
