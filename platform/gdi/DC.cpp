/*
 * Ties CDC wrappers to device context handles and forwards their calls to the GDI functions. A
 * shared handle map finds the wrapper for a handle, and a release listener empties wrappers whose
 * context has gone. Attach and Detach keep the map, the two handle fields and m_owned in step, and
 * the destructor relies on m_owned to choose between deleting the context and merely letting go of
 * it. Text measuring and device capabilities go through m_hAttribDC, the other calls through
 * m_hDC.
 */
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/system/GdiLifetime.h"
#include "platform/base/HandleMap.h"

#include <memory>

namespace {

void Released(const void* handle);

// The map receives a callback that registers Released, which is how the release of a context
// reaches its wrappers.
HandleMap<const void*, CDC>& Map() {
    return HandleMap<const void*, CDC>::Get([] { detail::SetDCReleasedListener(&Released); });
}

void Released(const void* handle) {
    // Take hands over both the attached and the temporary wrapper. Their handles are nulled before
    // the temporary one is destroyed, so its destructor returns at once instead of detaching a
    // dead handle.
    auto wrappers = Map().Take(handle);
    for (CDC* dc : {wrappers.attached, wrappers.temporary.get()})
        if (dc)
            dc->m_hDC = dc->m_hAttribDC = nullptr;
}

}  // namespace

CDC::~CDC() {
    if (!m_hDC)
        return;
    if (m_owned) {
        DeleteDC();
        return;
    }
    // A context that is not owned is only forgotten here, not released.
    Detach();
}

CDC* CDC::FromHandle(HDC handle) {
    if (!detail::IsLiveDC(handle))
        return nullptr;
    // The handles are filled in directly rather than through Attach, so a temporary wrapper does
    // not become the owner of a memory context.
    return Map().FromHandle(handle, [handle] {
        auto dc = std::make_unique<CDC>();
        dc->m_hDC = dc->m_hAttribDC = handle;
        return dc;
    });
}

BOOL CDC::Attach(HDC handle) {
    bool memory = false;
    // Refuses a dead handle, and also a wrapper that already holds one, which would otherwise lose
    // track of it.
    if (!detail::IsLiveDC(handle, &memory) || m_hDC)
        return FALSE;
    if (!Map().Attach(handle, this))
        return FALSE;
    m_hDC = m_hAttribDC = handle;
    // A memory context belongs to the wrapper that holds it; paint, window
    // and screen contexts are released by whoever obtained them.
    m_owned = memory;
    return TRUE;
}

// Gives the handle to the caller, who from then on must delete a memory context; returns null when
// nothing was held.
HDC CDC::Detach() {
    HDC handle = m_hDC;
    if (handle)
        Map().Detach(handle, this);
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
    // Attach sees a memory context and sets m_owned, so the destructor will delete it.
    Attach(memory);
    return TRUE;
}

BOOL CDC::DeleteDC() {
    bool memory = false;
    if (!detail::IsLiveDC(m_hDC, &memory) || !memory)
        return FALSE;
    // Detach runs before the deletion, so the map and this wrapper have let go of the handle by
    // the time it dies. Contexts that are not memory contexts were turned away above.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

CGdiObject* CDC::SelectGdiObject(HDC dc, HGDIOBJ object) {
    // The result wraps the object that was selected before, so the caller can select it back
    // afterwards.
    return CGdiObject::FromHandle(::SelectObject(dc, object));
}

COLORREF CDC::SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
    // Starts at zero so that a failed call that writes nothing yields an empty size.
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, text, length, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const {
    return ::GetCharWidth32A(m_hAttribDC, first, last, widths);
}

BOOL CDC::GetClusterAdvances(LPCSTR text, int length, LPINT advances) const {
    return ::GetTextClusterAdvancesA(m_hAttribDC, text, length, advances);
}

int CDC::GetClusterRuns(LPCSTR text, int length, LPINT starts, long long* widths) const {
    return ::GetTextClusterRunsA(m_hAttribDC, text, length, starts, widths);
}

int CDC::GetWordRuns(LPCSTR text, int length, LPINT starts, long long* widths) const {
    return ::GetTextWordRunsA(m_hAttribDC, text, length, starts, widths);
}

int CDC::GetEvenAdvance(LPCSTR text, int length, LPINT count) const {
    return ::GetTextEvenAdvanceA(m_hAttribDC, text, length, count);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text.GetString(), text.GetLength(), rect, format);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    // Edges become a size: left 10 and right 30 give a width of 20. A null rectangle draws
    // nothing.
    if (rect)
        FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, colour);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    detail::FillSolidOn(m_hDC, x, y, cx, cy, colour);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    if (!detail::IsLiveDC(m_hDC) || cx <= 0 || cy <= 0)
        return;
    // Top and left edges stop one pixel short, so the bottom-right colour
    // owns the top-right and bottom-left corners.
    detail::FillSolidOn(m_hDC, x, y, cx - 1, 1, topLeft);
    detail::FillSolidOn(m_hDC, x, y, 1, cy - 1, topLeft);
    // A negative extent fills backwards from the far edge. With x 10 and cx 5, the top line covers
    // columns 10 to 13 and this one starts at 15 and fills column 14.
    detail::FillSolidOn(m_hDC, x + cx, y, -1, cy, bottomRight);
    detail::FillSolidOn(m_hDC, x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* src, int x1, int y1, DWORD rop) {
    // A null source is passed on as a null handle, which suits raster operations that read no
    // source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, x1, y1, rop);
}

BOOL CDC::StretchBlt(int x, int y, int cx, int cy, CDC* src, int x1, int y1, int cx1, int cy1, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, x1, y1, cx1, cy1, rop);
}

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

int CDC::IntersectClipRect(LPCRECT rect) {
    // A null rectangle leaves the clip region alone and reports ERROR, the region code for
    // failure.
    return rect ? ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom) : ERROR;
}

int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
