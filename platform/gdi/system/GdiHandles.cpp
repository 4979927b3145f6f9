/*
 * Creates, looks up and destroys contexts, fonts and bitmaps, and keeps the tables that decide
 * whether a handle is live. A handle is the object's own address, so lookups compare it with the
 * tables before anything reads through it. Creation enters the object and counts it; destruction
 * closes any text painter on it, tells the listener, removes the entry and frees the memory, in an
 * order that keeps the handle valid while the listener runs. The default font and stock bitmap are
 * made on first use, stay uncounted and go when the application object does. The tables and cached
 * pointers are shared without locks, so calls must not overlap between threads.
 */
#include "platform/gdi/system/GdiHandles.h"
#include "platform/gdi/system/GdiLifetime.h"
#include "platform/base/system/Counters.h"
#include "platform/gdi/system/GdiInternals.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace detail {
namespace {

// A local static is built on first use, so the table is ready even for a call made during static
// initialisation.
std::unordered_set<const void*>& DCs() {
    static std::unordered_set<const void*> live;
    return live;
}

// The kind is kept beside the address so that a handle can be sorted into font or bitmap without
// reading memory that may have been freed.
std::unordered_map<const void*, GdiKind>& Objects() {
    static std::unordered_map<const void*, GdiKind> live;
    return live;
}

HFONT__* g_defaultFont = nullptr;
HBITMAP__* g_stockBitmap = nullptr;

GdiReleasedListener g_objectReleased = nullptr;
GdiReleasedListener g_dcReleased = nullptr;

// Whoever wraps the handle lets go of it before it can name anything else.
void ReleaseWrappers(GdiObjectBase* base, HGDIOBJ handle) {
    (void)base;
    if (g_objectReleased)
        g_objectReleased(handle);
}

// The base has no virtual destructor, so the object must be deleted as its concrete type.
void DestroyObject(GdiObjectBase* base, const void* key) {
    Objects().erase(key);
    if (base->kind == GdiKind::Font)
        delete static_cast<HFONT__*>(base);
    else
        delete static_cast<HBITMAP__*>(base);
}

// Stock objects hold toolkit fonts and images, which must go before the
// application object does.
void DestroyStockObjects() {
    // An open painter could still be using objects about to be destroyed, so it is closed first.
    EndTextPainter();
    if (g_defaultFont) {
        ReleaseWrappers(g_defaultFont, g_defaultFont);
        DestroyObject(g_defaultFont, g_defaultFont);
        g_defaultFont = nullptr;
    }
    if (g_stockBitmap) {
        ReleaseWrappers(g_stockBitmap, g_stockBitmap);
        DestroyObject(g_stockBitmap, g_stockBitmap);
        g_stockBitmap = nullptr;
    }
}

// Runs whenever a stock object is made. Without an application object the flag stays false, so the
// next creation tries again; once set, it keeps the routine from being added twice.
void EnsureCleanupRegistered() {
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        qAddPostRoutine(DestroyStockObjects);
        registered = true;
    }
}

WindowDCGetter g_getWindowDC = nullptr;
WindowDCReleaser g_releaseWindowDC = nullptr;

}  // namespace

// The last context found live; fills come in long runs on one context.
HDC__* g_lastLiveDC = nullptr;

HDC__* LiveDC(HDC dc) {
    // This skips the table, which is sound only because DestroyDC clears the cached pointer
    // whenever it frees that context.
    if (dc && dc == g_lastLiveDC)
        return dc;
    if (!dc || !DCs().count(dc))
        return nullptr;
    g_lastLiveDC = dc;
    return dc;
}

GdiObjectBase* LiveObject(HGDIOBJ object) {
    if (!object)
        return nullptr;
    const auto found = Objects().find(object);
    if (found == Objects().end())
        return nullptr;
    // The untyped handle is the address of the concrete object, so it is cast to that type first
    // and then converted to the base.
    if (found->second == GdiKind::Font)
        return static_cast<HFONT__*>(object);
    return static_cast<HBITMAP__*>(object);
}

HFONT__* LiveFont(HGDIOBJ object) {
    if (!object)
        return nullptr;
    const auto found = Objects().find(object);
    return found != Objects().end() && found->second == GdiKind::Font ? static_cast<HFONT__*>(object) : nullptr;
}

HBITMAP__* LiveBitmap(HGDIOBJ object) {
    if (!object)
        return nullptr;
    const auto found = Objects().find(object);
    return found != Objects().end() && found->second == GdiKind::Bitmap ? static_cast<HBITMAP__*>(object) : nullptr;
}

// The table entry and the count made here are both undone in DestroyDC, so a context must not be
// deleted directly.
HDC__* NewDC(DCKind kind) {
    auto* dc = new HDC__;
    dc->kind = kind;
    DCs().insert(dc);
    CountCreated(ResourceKind::DeviceContext);
    return dc;
}

void RegisterObject(GdiObjectBase* object, bool counted) {
    // The key must be the address callers hold as their handle, that of the concrete object, since
    // lookups compare exactly that.
    const void* key = object->kind == GdiKind::Font ? static_cast<const void*>(static_cast<HFONT__*>(object))
                                                    : static_cast<const void*>(static_cast<HBITMAP__*>(object));
    Objects()[key] = object->kind;
    // Being uncounted and being stock are one and the same, and this flag is what makes
    // DeleteGdiObject leave the object alone.
    object->stock = !counted;
    if (counted)
        CountCreated(object->kind == GdiKind::Font ? ResourceKind::Font : ResourceKind::Bitmap);
}

BOOL DeleteGdiObject(HGDIOBJ object) {
    GdiObjectBase* base = LiveObject(object);
    if (!base)
        return FALSE;
    // Deleting a stock object reports success and changes nothing, so callers need not tell it
    // from their own.
    if (base->stock)
        return TRUE;
    if (base->kind == GdiKind::Bitmap)
        EndTextPainterForBitmap(static_cast<HBITMAP__*>(base));
    // A context that still has the object selected (now or in a saved state)
    // falls back to its default.
    for (const void* key : DCs()) {
        auto* dc = static_cast<HDC__*>(const_cast<void*>(key));
        // Saved states are cleared as well as the current one; otherwise a later RestoreDC would
        // bring back a pointer to freed memory.
        auto forget = [object](DCState& state) {
            if (state.font == object)
                state.font = nullptr;
            if (state.bitmap == object)
                state.bitmap = nullptr;
        };
        forget(dc->state);
        for (DCState& saved : dc->saved)
            forget(saved);
    }
    // The listener runs while the object is still registered and intact, so it can still query the
    // handle.
    ReleaseWrappers(base, object);
    CountReleased(base->kind == GdiKind::Font ? ResourceKind::Font : ResourceKind::Bitmap);
    DestroyObject(base, object);
    return TRUE;
}

HFONT__* DefaultFont() {
    if (!g_defaultFont) {
        EnsureCleanupRegistered();
        // An 8-point sans at the screen's resolution, the size of dialog text.
        LOGFONTA lf{};
        // A negative height asks for the em size in pixels: at 96 dots per inch, 8 * 96 / 72 is
        // 10.67, which MulDiv rounds to 11.
        lf.lfHeight = -MulDiv(8, ScreenDpi(), 72);
        lf.lfCharSet = DEFAULT_CHARSET;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "MS Sans Serif");
        auto* font = new HFONT__;
        font->logFont = lf;
        font->font = ToQFont(lf);
        RegisterObject(font, false);
        g_defaultFont = font;
    }
    return g_defaultFont;
}

// This is what SelectObject hands back for a memory context without a bitmap. The context itself
// holds null then, so target() gives no image and drawing does not reach this pixel.
HBITMAP__* StockBitmap() {
    if (!g_stockBitmap) {
        EnsureCleanupRegistered();
        auto* bitmap = new HBITMAP__;
        bitmap->image = QImage(1, 1, QImage::Format_RGB32);
        bitmap->image.fill(0xFF000000u);
        bitmap->width = bitmap->height = 1;
        RegisterObject(bitmap, false);
        g_stockBitmap = bitmap;
    }
    return g_stockBitmap;
}

HFONT__* FontOrDefault(const DCState& state) { return state.font ? state.font : DefaultFont(); }

int ScreenDpi() {
    // Screens exist only under a GUI application; with none, or with no screen, 96 is assumed.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return int(std::lround(screen->logicalDotsPerInchY()));
    }
    return 96;
}

HDC CreateImageDC(QImage* target) {
    HDC__* dc = NewDC(DCKind::Image);
    dc->image = target;
    // A null target is accepted and gives a context that draws nowhere, at ratio 1.
    dc->dpr = target ? target->devicePixelRatio() : 1.0;
    return dc;
}

HDC CreateMeasureDC(qreal devicePixelRatio) {
    HDC__* dc = NewDC(DCKind::Measure);
    // A ratio of zero or less would make a compatible bitmap empty or negative in size, so 1
    // replaces it.
    dc->dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    return dc;
}

BOOL DestroyDC(HDC handle) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return FALSE;
    EndTextPainterFor(dc);
    // As with objects, the listener hears of the context while its handle is still live.
    if (g_dcReleased)
        g_dcReleased(handle);
    DCs().erase(dc);
    // Left in place, the cached pointer would make LiveDC accept the freed address.
    if (g_lastLiveDC == dc)
        g_lastLiveDC = nullptr;
    CountReleased(ResourceKind::DeviceContext);
    delete dc;
    return TRUE;
}

// The painter is closed only at this moment and later text drawing may open it again, so fetch the
// image afresh before touching its pixels.
QImage* TargetImage(HDC handle) {
    HDC__* dc = LiveDC(handle);
    QImage* image = dc ? dc->target() : nullptr;
    // Whoever asks is going to draw on it or read it.
    EndTextPainterOn(image);
    return image;
}

qreal DevicePixelRatio(HDC handle) {
    HDC__* dc = LiveDC(handle);
    return dc ? dc->ratio() : 1.0;
}

// Both pointers are replaced together, and null ones bring back the measuring contexts of GetDC.
void SetWindowDCProvider(WindowDCGetter get, WindowDCReleaser release) {
    g_getWindowDC = get;
    g_releaseWindowDC = release;
}

// A dead or null handle gets the default font instead of a failure, so text can be measured
// without a context.
QFont SelectedQFont(HDC handle) {
    HDC__* dc = LiveDC(handle);
    return dc ? FontOrDefault(dc->state)->font : DefaultFont()->font;
}

HFONT SelectedFont(HDC handle) {
    HDC__* dc = LiveDC(handle);
    return dc ? FontOrDefault(dc->state) : DefaultFont();
}

QFont FontOf(HFONT handle) {
    HFONT__* font = LiveFont(handle);
    return font ? font->font : DefaultFont()->font;
}

// The pointer belongs to the bitmap and ends with it. A bitmap with a zero side gives a pointer to
// a null image, not nullptr.
QImage* BitmapImage(HBITMAP handle) {
    HBITMAP__* bitmap = LiveBitmap(handle);
    if (!bitmap)
        return nullptr;
    EndTextPainterOn(&bitmap->image);
    return &bitmap->image;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    if (image.isNull())
        return nullptr;
    auto* bitmap = new HBITMAP__;
    bitmap->image = image.convertToFormat(QImage::Format_RGB32);
    if (bitmap->image.isNull()) {
        delete bitmap;
        return nullptr;
    }
    // The logical size is worked back from the device size: 152 pixels at ratio 1.5 are 101.33,
    // rounded to 101.
    const qreal dpr = bitmap->image.devicePixelRatio();
    bitmap->width = int(std::lround(bitmap->image.width() / dpr));
    bitmap->height = int(std::lround(bitmap->image.height() / dpr));
    RegisterObject(bitmap, true);
    return bitmap;
}

WindowDCGetter WindowDCProviderGet() { return g_getWindowDC; }
WindowDCReleaser WindowDCProviderRelease() { return g_releaseWindowDC; }

bool IsLiveGdiObject(HGDIOBJ object, bool* font) {
    GdiObjectBase* base = LiveObject(object);
    // The flag is written only for a live object, so after a false result it still holds the
    // caller's value; IsLiveDC does the same.
    if (base && font)
        *font = base->kind == GdiKind::Font;
    return base != nullptr;
}

bool IsLiveDC(HDC handle, bool* memory) {
    HDC__* dc = LiveDC(handle);
    if (dc && memory)
        *memory = dc->kind == DCKind::Memory;
    return dc != nullptr;
}

// Passing null turns the notification off.
void SetGdiObjectReleasedListener(GdiReleasedListener listener) { g_objectReleased = listener; }
void SetDCReleasedListener(GdiReleasedListener listener) { g_dcReleased = listener; }

void FillSolidOn(HDC handle, int x, int y, int cx, int cy, COLORREF colour) {
    if (HDC__* dc = LiveDC(handle))
        FillSolid(dc, x, y, cx, cy, colour);
}

}  // namespace detail
