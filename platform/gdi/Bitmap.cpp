#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return AttachCreated(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

// Selecting a bitmap into a context: here rather than in DC.cpp, which knows
// no kind of drawing object.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(SelectGdiObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}
