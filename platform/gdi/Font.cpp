#include "platform/gdi/Font.h"
#include "platform/gdi/DC.h"

BOOL CFont::CreateFontIndirect(const LOGFONTA* description) {
    return AttachCreated(::CreateFontIndirectA(description));
}

int CFont::GetLogFont(LOGFONTA* description) const {
    return GetObject(int(sizeof(LOGFONTA)), description);
}

// Selecting a font into a context: here rather than in DC.cpp, which knows
// no kind of drawing object.
CFont* CDC::SelectObject(CFont* font) {
    return static_cast<CFont*>(SelectGdiObject(m_hDC, font ? font->m_hObject : nullptr));
}
