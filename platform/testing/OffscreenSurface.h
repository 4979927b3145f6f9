#pragma once
// An offscreen image for drawing tests and benchmarks: a memory context with
// a bitmap compatible with the screen, filled with one colour. Given a font,
// it is prepared as the tree view's paint prepares its memory context: that
// font selected and text drawn on a transparent background.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/base/Rect.h"

class OffscreenSurface {
public:
    OffscreenSurface(int width, int height, COLORREF fill = RGB(255, 255, 255), CFont* font = nullptr);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    CDC* dc() { return &m_dc; }
    HDC hdc() const { return m_dc.m_hDC; }
    CRect bounds() const { return CRect(0, 0, m_width, m_height); }

    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }
    // Pixels in `area` that are no longer the fill colour.
    int Ink(const CRect& area) const;
    // Pixels in `area` of exactly `colour`.
    int PixelsOf(const CRect& area, COLORREF colour) const;
    // Whether both images hold the same pixels; surfaces of different sizes
    // never do.
    bool SamePixels(const OffscreenSurface& other) const;

private:
    int m_width, m_height;
    COLORREF m_fill;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CFont* m_oldFont = nullptr;
    int m_oldMode = 0;
};
