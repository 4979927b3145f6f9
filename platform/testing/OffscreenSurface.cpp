/*
 * Draws into a bitmap selected into a memory context, and inspects the result by reading pixels
 * back one at a time. The constructor keeps what its selections displaced, and the destructor
 * selects those objects again before it deletes the context and the bitmap.
 */
#include "platform/testing/OffscreenSurface.h"

OffscreenSurface::OffscreenSurface(int width, int height, COLORREF fill, CFont* font)
    : m_width(width), m_height(height), m_fill(fill) {
    HDC screen = GetDC(nullptr);
    CDC* screenDC = CDC::FromHandle(screen);
    m_dc.CreateCompatibleDC(screenDC);
    m_bitmap.CreateCompatibleBitmap(screenDC, width, height);
    // The screen context only serves as the model for the compatible context and bitmap, so it can
    // go back before any drawing.
    ReleaseDC(nullptr, screen);
    m_oldBitmap = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, width, height, fill);
    if (font) {
        m_oldFont = m_dc.SelectObject(font);
        m_oldMode = m_dc.SetBkMode(TRANSPARENT);
    }
}

OffscreenSurface::~OffscreenSurface() {
    if (m_oldFont) {
        m_dc.SetBkMode(m_oldMode);
        m_dc.SelectObject(m_oldFont);
    }
    // GDI objects must not be deleted while selected, so the old bitmap returns before m_bitmap is
    // deleted.
    if (m_oldBitmap)
        m_dc.SelectObject(m_oldBitmap);
    m_dc.DeleteDC();
    m_bitmap.DeleteObject();
}

int OffscreenSurface::Ink(const CRect& area) const {
    int count = 0;
    // The right and bottom edges are exclusive: an area from (0, 0) to (2, 3) reads 6 pixels.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += m_dc.GetPixel(x, y) != m_fill;
    return count;
}

int OffscreenSurface::PixelsOf(const CRect& area, COLORREF colour) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += m_dc.GetPixel(x, y) == colour;
    return count;
}

bool OffscreenSurface::SamePixels(const OffscreenSurface& other) const {
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (m_dc.GetPixel(x, y) != other.m_dc.GetPixel(x, y))
                return false;
    return true;
}
