/*
 * Wraps a GDI bitmap handle in a class over CGdiObject, adding typed conversions and creation of a
 * bitmap compatible with a device context.
 */
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Gdi.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
