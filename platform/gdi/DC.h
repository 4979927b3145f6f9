/*
 * Wraps a device-context handle in an object through which callers measure text, select fonts and
 * bitmaps, and draw. A wrapper starts with no handle and gets one through Attach,
 * CreateCompatibleDC or FromHandle. State such as the selected font and text colour is set through
 * the same wrapper that measures and draws, so a font must be selected before the text that
 * depends on it is measured.
 */
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/base/Rect.h"
#include "platform/base/String.h"

// Pointers are all this header needs of these classes, so declarations are enough. A source that
// casts between them, as the font overload of SelectObject does, must include the full types.
class CGdiObject;
class CFont;
class CBitmap;

// A device context. m_hDC draws; m_hAttribDC measures (the same handle here).
class CDC {
public:
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;

    CDC() = default;
    // Copies are refused because two wrappers holding one memory context would both delete it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();  // deletes a memory context it holds (created or attached)

    // The wrapper of a handle; it lives as long as the context.
    static CDC* FromHandle(HDC dc);
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    int SaveDC();
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;

    // Hands the font's handle, or null for a null font, to SelectGdiObject and casts the wrapper
    // it returns to CFont.
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    static CGdiObject* SelectGdiObject(HDC dc, HGDIOBJ object);

    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;

    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const;
    BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;
    BOOL GetClusterAdvances(LPCSTR text, int length, LPINT advances) const;
    int GetClusterRuns(LPCSTR text, int length, LPINT starts, long long* widths) const;
    int GetWordRuns(LPCSTR text, int length, LPINT starts, long long* widths) const;
    int GetEvenAdvance(LPCSTR text, int length, LPINT count) const;
    int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);

    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);

    BOOL BitBlt(int x, int y, int cx, int cy, CDC* src, int x1, int y1, DWORD rop);
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* src, int x1, int y1, int cx1, int cy1, DWORD rop);
    COLORREF GetPixel(int x, int y) const;
    void DrawFocusRect(LPCRECT rect);
    int IntersectClipRect(LPCRECT rect);
    int GetClipBox(LPRECT rect) const;

protected:
    bool m_owned = false;  // a memory context, deleted with the wrapper
};
