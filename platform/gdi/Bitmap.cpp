#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height);
    if (!bitmap)
        return FALSE;
    if (!Attach(bitmap)) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    return TRUE;
}

// Selecting a bitmap into a context: here rather than in DC.cpp, which knows
// no kind of drawing object.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(SelectGdiObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}
