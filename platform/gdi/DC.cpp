#include "platform/gdi/DC.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/system/GdiHandles.h"

using namespace detail;

CDC::~CDC() {
    if (!m_hDC)
        return;
    if (m_owned) {
        DeleteDC();
        return;
    }
    Detach();
}

CDC* CDC::FromHandle(HDC handle) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return nullptr;
    if (dc->attached)
        return dc->attached;
    if (!dc->temporary) {
        dc->temporary = std::make_unique<CDC>();
        dc->temporary->m_hDC = dc->temporary->m_hAttribDC = handle;
    }
    return dc->temporary.get();
}

BOOL CDC::Attach(HDC handle) {
    HDC__* dc = LiveDC(handle);
    if (!dc || m_hDC || (dc->attached && dc->attached != this))
        return FALSE;
    dc->attached = this;
    m_hDC = m_hAttribDC = handle;
    // A memory context belongs to the wrapper that holds it; paint, window
    // and screen contexts are released by whoever obtained them.
    m_owned = dc->kind == DCKind::Memory;
    return TRUE;
}

HDC CDC::Detach() {
    HDC handle = m_hDC;
    if (HDC__* dc = LiveDC(handle)) {
        if (dc->attached == this)
            dc->attached = nullptr;
    }
    m_hDC = m_hAttribDC = nullptr;
    m_owned = false;
    return handle;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC)
        return FALSE;
    HDC memory = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!memory)
        return FALSE;
    Attach(memory);
    return TRUE;
}

BOOL CDC::DeleteDC() {
    HDC__* dc = LiveDC(m_hDC);
    if (!dc || dc->kind != DCKind::Memory)
        return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

CFont* CDC::SelectObject(CFont* font) {
    return static_cast<CFont*>(SelectGdiObject(m_hDC, font ? font->m_hObject : nullptr));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(SelectGdiObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}

CGdiObject* CDC::SelectGdiObject(HDC dc, HGDIOBJ object) {
    return CGdiObject::FromHandle(::SelectObject(dc, object));
}

COLORREF CDC::SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, text, length, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const {
    return ::GetCharWidth32A(m_hAttribDC, first, last, widths);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text.GetString(), text.GetLength(), rect, format);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    if (rect)
        FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, colour);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    if (HDC__* dc = LiveDC(m_hDC))
        FillSolid(dc, x, y, cx, cy, colour);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    HDC__* dc = LiveDC(m_hDC);
    if (!dc || cx <= 0 || cy <= 0)
        return;
    // Top and left edges stop one pixel short, so the bottom-right colour
    // owns the top-right and bottom-left corners.
    FillSolid(dc, x, y, cx - 1, 1, topLeft);
    FillSolid(dc, x, y, 1, cy - 1, topLeft);
    FillSolid(dc, x + cx, y, -1, cy, bottomRight);
    FillSolid(dc, x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* src, int x1, int y1, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, x1, y1, rop);
}

BOOL CDC::StretchBlt(int x, int y, int cx, int cy, CDC* src, int x1, int y1, int cx1, int cy1, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, x1, y1, cx1, cy1, rop);
}

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
