#include "platform/gdi/Font.h"

BOOL CFont::CreateFontIndirect(const LOGFONTA* description) {
    HFONT font = ::CreateFontIndirectA(description);
    if (!font)
        return FALSE;
    if (!Attach(font)) {
        ::DeleteObject(font);
        return FALSE;
    }
    return TRUE;
}

int CFont::GetLogFont(LOGFONTA* description) const {
    return GetObject(int(sizeof(LOGFONTA)), description);
}
