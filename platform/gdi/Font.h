/*
 * Gives font handles a typed wrapper, leaving ownership and handle lookup to CGdiObject.
 */
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gdi.h"

class CFont : public CGdiObject {
public:
    /* The cast is unchecked, so the handle must be a font's. */
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
    BOOL CreateFontIndirect(const LOGFONTA* description);
    int GetLogFont(LOGFONTA* description) const;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
