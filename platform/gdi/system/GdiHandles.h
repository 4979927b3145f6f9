#pragma once
// The objects behind HDC, HFONT and HBITMAP, and the registry of live
// handles. Every public entry point checks a handle against the registry
// first, so that a stale or foreign handle is refused instead of followed.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/system/GdiInternals.h"
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <memory>
#include <string_view>
#include <vector>

namespace detail {

enum class GdiKind { Font, Bitmap };
struct ShapingCache;

// Shared part of fonts and bitmaps. A stock object is created by the
// platform, never counted and never deleted by DeleteObject.
struct GdiObjectBase {
    explicit GdiObjectBase(GdiKind k) : kind(k) {}
    GdiKind kind;
    bool stock = false;
};

// What text measurement and drawing need of a font, built on first use.
struct FontMetrics {
    int advance[256];   // per byte read alone (as Windows-1252), in logical pixels
    quint32 glyph[256];
    bool drawnByGlyph[256];  // false: a fallback font draws it
    int height;
    int ascent;
    int underlineOffset;  // rows between the baseline and the underline
    int lineWidth;
    QRawFont raw;
    // Characters outside the table, built when text first holds them.
    mutable std::shared_ptr<ShapingCache> shaping;
};

}  // namespace detail

struct HFONT__ : detail::GdiObjectBase {
    HFONT__() : GdiObjectBase(detail::GdiKind::Font) {}
    LOGFONTA logFont{};
    QFont font;
    std::unique_ptr<detail::FontMetrics> metrics;
};

struct HBITMAP__ : detail::GdiObjectBase {
    HBITMAP__() : GdiObjectBase(detail::GdiKind::Bitmap) {}
    QImage image;  // RGB32, at its device pixel ratio
    int width = 0;  // logical size
    int height = 0;
};

namespace detail {

struct DCState {
    HFONT__* font = nullptr;      // nullptr: the default font
    HBITMAP__* bitmap = nullptr;  // nullptr: the stock 1 x 1 bitmap (memory contexts)
    COLORREF textColour = 0x000000;
    COLORREF backColour = 0xFFFFFF;
    int backMode = OPAQUE;
};

enum class DCKind { Measure, Image, Memory };

}  // namespace detail

struct HDC__ {
    detail::DCKind kind = detail::DCKind::Measure;
    QImage* image = nullptr;  // the target of an image context
    qreal dpr = 1.0;          // for a context without an image
    detail::DCState state;
    std::vector<detail::DCState> saved;
    // Where drawing may reach, in logical coordinates, while `clipped`.
    // Not part of the saved state: SaveDC and RestoreDC leave it alone.
    bool clipped = false;
    QRegion clip;

    QImage* target() const {
        if (kind == detail::DCKind::Image)
            return image;
        if (kind == detail::DCKind::Memory && state.bitmap && !state.bitmap->image.isNull())
            return &state.bitmap->image;
        return nullptr;
    }
    qreal ratio() const {
        const QImage* t = target();
        return t ? t->devicePixelRatio() : dpr;
    }
};

namespace detail {

// Registry lookups; nullptr for anything that is not a live handle.
HDC__* LiveDC(HDC dc);
HFONT__* LiveFont(HGDIOBJ object);
HBITMAP__* LiveBitmap(HGDIOBJ object);
GdiObjectBase* LiveObject(HGDIOBJ object);

HDC__* NewDC(DCKind kind);
void RegisterObject(GdiObjectBase* object, bool counted);
BOOL DeleteGdiObject(HGDIOBJ object);

HFONT__* DefaultFont();
HBITMAP__* StockBitmap();
HFONT__* FontOrDefault(const DCState& state);

const FontMetrics& MetricsOf(HFONT__* font);
const FontMetrics& MetricsOf(const HDC__* dc);

// The window DC provider installed by the window services, or nullptr.
WindowDCGetter WindowDCProviderGet();
WindowDCReleaser WindowDCProviderRelease();
int ScreenDpi();

// Drawing on a context's surface, in its logical coordinates.
void FillSolid(HDC__* dc, int x, int y, int cx, int cy, COLORREF colour);
BOOL Blit(HDC__* dst, int x, int y, int cx, int cy, HDC__* src, int x1, int y1, int cx1, int cy1);
COLORREF PixelAt(HDC__* dc, int x, int y);
int DrawTextImpl(HDC__* dc, std::string_view text, RECT rect, UINT format);

// Text drawing keeps one painter open on the bitmap of the memory context it
// last drew on: opening a painter for every label costs as much as drawing a
// short one. Whatever else touches that image's pixels, replaces it or ends
// its life closes the painter first, so that the image is never written
// behind an open painter's back and never goes away under it. Each call does
// nothing unless the painter is open on that image (or for that context).
void EndTextPainter();
void EndTextPainterOn(const QImage* image);
void EndTextPainterFor(const HDC__* dc);
void EndTextPainterForBitmap(const HBITMAP__* bitmap);

// While active (a test seam), every character measures charWidth wide and
// every text lineHeight high; drawing still uses the real font.
struct FixedMetrics {
    bool active = false;
    int charWidth = 0;
    int lineHeight = 0;
};
FixedMetrics& FixedTextMetricsOverride();

// Maximum size of any bitmap, in image pixels.
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;
constexpr int kMaxBitmapSide = 32768;

}  // namespace detail
