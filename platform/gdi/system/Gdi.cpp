// The free drawing-surface functions: contexts, selection, colours, fonts,
// bitmaps and block transfers. Text lives in detail/GdiText.cpp, pixels in
// detail/GdiPixels.cpp.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/system/BmpFile.h"
#include "platform/gdi/system/GdiHandles.h"
#include "platform/gdi/system/GdiInternals.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstring>

using namespace detail;

// Implements the drawing-context calls on top of QImage surfaces. A context handle is looked up
// with LiveDC before its state is touched, and an unknown one yields the function's failure value.
// Selection, colours and background mode live in the context's state, which SaveDC stacks and
// RestoreDC brings back; later drawing reads whatever is selected at that moment. New fonts and
// bitmaps must be registered before SelectObject or GetObjectA can recognise them. Transfers and
// pixel reads are passed on to Blit and PixelAt. A context for a window comes from the installed
// provider, or is a measuring context when there is none.
HDC GetDC(HWND window) {
    if (window) {
        if (WindowDCGetter get = WindowDCProviderGet())
            return get(window);
    }
    return CreateMeasureDC();
}

// The window argument alone decides who ends the context, so it must be the one GetDC was given:
// null goes straight to DestroyDC, a window goes to the provider's releaser if one is installed.
int ReleaseDC(HWND window, HDC dc) {
    if (window) {
        if (WindowDCReleaser release = WindowDCProviderRelease())
            return release(window, dc);
    }
    return DestroyDC(dc) ? 1 : 0;
}

// A null handle means a ratio of 1, while a stale one is refused. The stored ratio counts only
// until a bitmap with pixels is selected; from then on ratio() answers with the image's own.
HDC CreateCompatibleDC(HDC handle) {
    qreal ratio = 1.0;
    if (handle) {
        HDC__* dc = LiveDC(handle);
        if (!dc)
            return nullptr;
        ratio = dc->ratio();
    }
    HDC__* memory = NewDC(DCKind::Memory);
    memory->dpr = ratio;
    return memory;
}

// Refuses measuring and image contexts, which end through ReleaseDC or DestroyDC instead.
BOOL DeleteDC(HDC handle) {
    HDC__* dc = LiveDC(handle);
    if (!dc || dc->kind != DCKind::Memory)
        return FALSE;
    return DestroyDC(dc);
}

int GetDeviceCaps(HDC handle, int index) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return ScreenDpi();
    case HORZRES:
    case VERTRES: {
        // Sizes are reported in logical pixels: an image 300 pixels wide at ratio 1.5 gives 200. A
        // context without an image falls through to the screen's size.
        if (const QImage* image = dc->target()) {
            const qreal dpr = image->devicePixelRatio();
            return int((index == HORZRES ? image->width() : image->height()) / dpr);
        }
        // There is no screen to ask unless the running application object is a QGuiApplication;
        // without one the answer is 0.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                return index == HORZRES ? screen->geometry().width() : screen->geometry().height();
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Returns the new depth of the stack, which is also the positive number that RestoreDC accepts for
// this state.
int SaveDC(HDC handle) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved) {
    HDC__* dc = LiveDC(handle);
    if (!dc || saved == 0)
        return FALSE;
    // A negative number counts back from the latest saved state.
    const long long index = saved > 0 ? saved : (long long)dc->saved.size() + saved + 1;
    // With three saved states, -1 becomes index 3 and -3 becomes index 1, while -4 becomes 0 and
    // is refused.
    if (index < 1 || index > (long long)dc->saved.size())
        return FALSE;
    // The kept text painter may still be open on the bitmap being left, so it is closed while the
    // old state is still in place.
    if (dc->saved[std::size_t(index - 1)].bitmap != dc->state.bitmap)
        EndTextPainterFor(dc);
    dc->state = dc->saved[std::size_t(index - 1)];
    // The restored state is dropped together with those saved after it: restoring 2 of 3 leaves
    // one.
    dc->saved.resize(std::size_t(index - 1));
    return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return nullptr;
    if (HFONT__* font = LiveFont(object)) {
        HFONT__* previous = FontOrDefault(dc->state);
        // The default font is stored as null, the form FontOrDefault resolves, yet the caller is
        // handed a real handle that can be selected again later.
        dc->state.font = font == DefaultFont() ? nullptr : font;
        return previous;
    }
    if (HBITMAP__* bitmap = LiveBitmap(object)) {
        // Only a memory context has a bitmap to exchange.
        if (dc->kind != DCKind::Memory)
            return nullptr;
        HBITMAP__* previous = dc->state.bitmap ? dc->state.bitmap : StockBitmap();
        // Selecting the same bitmap again keeps the text painter open; a real exchange must close
        // it before the state changes.
        if (previous != bitmap)
            EndTextPainterFor(dc);
        dc->state.bitmap = bitmap == StockBitmap() ? nullptr : bitmap;
        return previous;
    }
    return nullptr;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->state.textColour;
    // Dropping the top byte means that CLR_INVALID can never be stored, so a returned CLR_INVALID
    // always signals a bad handle.
    dc->state.textColour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC handle) {
    HDC__* dc = LiveDC(handle);
    return dc ? dc->state.textColour : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    HDC__* dc = LiveDC(handle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = dc->state.backMode;
    dc->state.backMode = mode;
    return previous;
}

int GetBkMode(HDC handle) {
    HDC__* dc = LiveDC(handle);
    return dc ? dc->state.backMode : 0;
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->state.backColour;
    dc->state.backColour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC handle) {
    HDC__* dc = LiveDC(handle);
    return dc ? dc->state.backColour : CLR_INVALID;
}

HFONT CreateFontIndirectA(const LOGFONTA* description) {
    if (!description)
        return nullptr;
    auto* font = new HFONT__;
    font->logFont = *description;
    // The caller's face name may fill the whole array, so it is terminated before ToQFont reads
    // it.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    font->font = ToQFont(font->logFont);
    RegisterObject(font, true);
    return font;
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    qreal ratio = 1.0;
    if (handle) {
        HDC__* dc = LiveDC(handle);
        if (!dc)
            return nullptr;
        ratio = dc->ratio();
    }
    if (width < 0 || height < 0)
        return nullptr;
    // The limits apply to device pixels and are checked before anything is allocated. A width of
    // 101 at ratio 1.5 becomes 151.5 and rounds to 152, while the bitmap still records 101 as its
    // logical width.
    const long long deviceWidth = std::llround(width * ratio), deviceHeight = std::llround(height * ratio);
    if (deviceWidth > kMaxBitmapSide || deviceHeight > kMaxBitmapSide || deviceWidth * deviceHeight > kMaxBitmapPixels)
        return nullptr;
    auto* bitmap = new HBITMAP__;
    bitmap->width = width;
    bitmap->height = height;
    // A zero-sized bitmap is a valid handle with a null image; a context holding it has no target,
    // so blits fail and fills do nothing.
    if (deviceWidth > 0 && deviceHeight > 0) {
        bitmap->image = QImage(int(deviceWidth), int(deviceHeight), QImage::Format_RGB32);
        if (bitmap->image.isNull()) {
            delete bitmap;
            return nullptr;
        }
        bitmap->image.setDevicePixelRatio(ratio);
        bitmap->image.fill(0xFF000000u);  // a new bitmap is black
    }
    RegisterObject(bitmap, true);
    return bitmap;
}

HANDLE LoadImageA(HINSTANCE /*module*/, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    // Only bitmap files are read; the program has no bitmap resources.
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || !name || IS_INTRESOURCE(name))
        return nullptr;
    QImage image = ReadBmpFile(name);
    if (image.isNull())
        return nullptr;
    // An extent of zero or less keeps the file's own size on that axis, without preserving
    // proportions: a 40 x 20 file loaded with cx 80 and cy 0 becomes 80 x 20.
    if (cx > 0 || cy > 0) {
        const int w = cx > 0 ? cx : image.width(), h = cy > 0 ? cy : image.height();
        if ((long long)w * h > kMaxBitmapPixels || w > kMaxBitmapSide || h > kMaxBitmapSide)
            return nullptr;
        image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return CreateBitmapFromImage(image);
}

BOOL DeleteObject(HGDIOBJ object) { return DeleteGdiObject(object); }

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    if (HBITMAP__* bitmap = LiveBitmap(object)) {
        if (!buffer)
            return int(sizeof(BITMAP));
        if (size < 24)
            return 0;
        // The first 24 bytes hold everything but the bits pointer; a full
        // record also gets that pointer, which is always null here.
        BITMAP info{};
        info.bmType = 0;
        info.bmWidth = bitmap->width;
        info.bmHeight = bitmap->height;
        // Rows are counted at 32 bits per logical pixel: a width of 5 gives 20 bytes. On a scaled
        // bitmap the real image rows are longer.
        info.bmWidthBytes = ((bitmap->width * 32 + 31) / 32) * 4;
        info.bmPlanes = 1;
        info.bmBitsPixel = 32;
        const int copied = std::min<int>(size, int(sizeof(BITMAP)));
        std::memcpy(buffer, &info, std::size_t(copied));
        return copied;
    }
    if (HFONT__* font = LiveFont(object)) {
        if (!buffer)
            return int(sizeof(LOGFONTA));
        const int copied = std::min<int>(size, int(sizeof(LOGFONTA)));
        // A negative size must stop here, since converting it to size_t would ask for an enormous
        // copy.
        if (copied <= 0)
            return 0;
        std::memcpy(buffer, &font->logFont, std::size_t(copied));
        return copied;
    }
    return 0;
}

// Both extents are equal in logical pixels, but Blit compares device sizes: a 10 x 10 copy from
// ratio 1 to ratio 2 covers 20 x 20 pixels and is therefore scaled.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
    HDC__* to = LiveDC(dst);
    HDC__* from = LiveDC(src);
    if (!to || !from || rop != SRCCOPY)
        return FALSE;
    return Blit(to, x, y, cx, cy, from, x1, y1, cx, cy);
}

BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1, DWORD rop) {
    HDC__* to = LiveDC(dst);
    HDC__* from = LiveDC(src);
    if (!to || !from || rop != SRCCOPY)
        return FALSE;
    return Blit(to, x, y, cx, cy, from, x1, y1, cx1, cy1);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    HDC__* dc = LiveDC(handle);
    return dc ? PixelAt(dc, x, y) : CLR_INVALID;
}

namespace detail {

// Replaces any earlier clip, whereas IntersectClipRect can only narrow one. An empty region blocks
// all drawing, because the flag is set regardless.
void SetClipRegion(HDC handle, const QRegion& region) {
    if (HDC__* dc = LiveDC(handle)) {
        dc->clipped = true;
        dc->clip = region;
    }
}

}  // namespace detail

namespace {

int RegionKind(const QRegion& region) {
    return region.isEmpty() ? NULLREGION : region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// What an unclipped context may draw on: its surface, in logical pixels.
QRect Surface(const HDC__* dc) {
    const QImage* image = dc->target();
    if (!image)
        return QRect();
    const qreal dpr = image->devicePixelRatio();
    return QRect(0, 0, int(image->width() / dpr), int(image->height() / dpr));
}

}  // namespace

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    HDC__* dc = LiveDC(handle);
    if (!dc)
        return ERROR;
    // An empty or inverted rectangle becomes an empty region, which leaves nothing to draw on and
    // reports NULLREGION.
    const QRect rect = right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
    // Reads the old flag, so it must run before the flag is set: a first clip is taken as given,
    // even where it reaches past the surface.
    dc->clip = dc->clipped ? dc->clip.intersected(rect) : QRegion(rect);
    dc->clipped = true;
    return RegionKind(dc->clip);
}

int GetClipBox(HDC handle, LPRECT rect) {
    HDC__* dc = LiveDC(handle);
    if (!dc || !rect)
        return ERROR;
    // An unclipped context reports its whole surface; a measuring context has none and gives a
    // zero rectangle with NULLREGION.
    const QRect box = dc->clipped ? dc->clip.boundingRect() : Surface(dc);
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    return dc->clipped ? RegionKind(dc->clip) : RegionKind(QRegion(box));
}
