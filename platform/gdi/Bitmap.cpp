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
