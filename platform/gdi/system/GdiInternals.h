#pragma once
// Device contexts, fonts and bitmaps as the rest of the platform sees them.
// Qt may be used here; nothing outside platform/ includes this header.
//
// A device context draws onto a QImage of format RGB32 in logical
// coordinates: one logical pixel covers devicePixelRatio x devicePixelRatio
// image pixels, so that text and fills are sharp on high-density screens
// while all geometry stays logical.
//
// Window DCs. GetDC(nullptr) and ReleaseDC(nullptr, dc) are the screen's
// measuring context and are handled here. For a real window the window
// services install a provider with SetWindowDCProvider; GetDC(window) and
// ReleaseDC(window, dc) then call it (typically CreateImageDC on the window's
// backing image, and DestroyDC). Without a provider a window gets a measuring
// context, so that text can still be measured.

#include "platform/gdi/Gdi.h"
#include <QFont>
#include <QImage>
#include <QRegion>

namespace detail {

// A context that draws onto `target`, which it does not own and which must
// outlive it, at the image's device pixel ratio. Counted as a device context.
HDC CreateImageDC(QImage* target);

// A context with nothing to draw on: it measures text at the screen's logical
// resolution. Memory contexts made compatible with it get `devicePixelRatio`.
HDC CreateMeasureDC(qreal devicePixelRatio = 1.0);

// Releases any kind of context (what ReleaseDC and EndPaint call). Unknown or
// already released handles are ignored and give FALSE.
BOOL DestroyDC(HDC dc);

// The image a context draws on, or nullptr (measuring context, or a memory
// context without a bitmap). For a memory context this is its bitmap.
QImage* TargetImage(HDC dc);

// The device pixel ratio of the context's surface.
qreal DevicePixelRatio(HDC dc);

// Limits the context's drawing to `region`, in logical coordinates (what
// BeginPaint does with the update region).
void SetClipRegion(HDC dc, const QRegion& region);

using WindowDCGetter = HDC (*)(HWND window);
using WindowDCReleaser = int (*)(HWND window, HDC dc);
void SetWindowDCProvider(WindowDCGetter get, WindowDCReleaser release);

// The one mapping between LOGFONTA and QFont. lfHeight < 0 is the em height in
// pixels, > 0 the cell height, 0 the default size. "Arial Unicode MS" and
// "MS Sans Serif" map to Liberation Sans (or the default sans when it is not
// installed). Every font uses full hinting, no kerning and no shaping, so that
// a text's width is exactly the sum of its characters' advances.
QFont ToQFont(const LOGFONTA& font);
void FromQFont(const QFont& font, LOGFONTA* out);

// The font a context measures and draws with (its default when none is
// selected); the bitmap of a memory context.
QFont SelectedQFont(HDC dc);
HFONT SelectedFont(HDC dc);

// The QFont of a font handle; the default font for an unknown handle.
QFont FontOf(HFONT font);

// The image of a bitmap handle, or nullptr.
QImage* BitmapImage(HBITMAP bitmap);

// A bitmap handle that owns a copy of `image` (converted to RGB32); counted.
HBITMAP CreateBitmapFromImage(const QImage& image);

}  // namespace detail
