// Icon resources: the registry of icons by id, the shared handles that
// LoadIconA gives out, and the module handle.

#include "platform/window/Icon.h"
#include "platform/window/Window.h"
#include "platform/gdi/system/GdiInternals.h"
#include "platform/window/system/IconObject.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

struct HINSTANCE__ {
    int unused;
};

namespace {

constexpr int kMaxIconSize = 256;
constexpr int kMaxImages = 8;

struct IconRegistry {
    // An HICON is the address of one of these objects, so an object must stay where it is while
    // handles to it are about.
    std::map<UINT, std::unique_ptr<HICON__>> current;
    // Icons replaced by a later registration: handles to them may still be
    // in use, so they live on until the program ends.
    std::vector<std::unique_ptr<HICON__>> retired;
};

// Built on the first call, so an icon can be registered even while other static objects are still
// being initialised.
IconRegistry& Registry() {
    static IconRegistry registry;
    return registry;
}

// Its address is the module handle, and LoadIconA accepts no other.
HINSTANCE__ g_module{0};

// A character's position in the key is its palette index; -1 means it is not in the key. The null
// character is excluded because strchr would find the key's own terminator.
int PaletteIndexOf(char ch) {
    const char* found = std::strchr(ICON_PALETTE_KEY, ch);
    return ch != '\0' && found ? int(found - ICON_PALETTE_KEY) : -1;
}

// Packs the character rows into two planes: colour indexes at two pixels to a byte, the left one
// in the high half, and a mask at eight pixels to a byte, the leftmost in the top bit. On failure
// the image may be partly filled, and AfxRegisterIcon throws the whole icon away.
bool ParseImage(const ICONIMAGEART& art, HICON__::Image* image) {
    if (art.width <= 0 || art.height <= 0 || art.width > kMaxIconSize || art.height > kMaxIconSize || !art.rows)
        return false;
    image->width = art.width;
    image->height = art.height;
    image->colorBits.assign(std::size_t(image->ColorStride()) * std::size_t(art.height), 0);
    image->maskBits.assign(std::size_t(image->MaskStride()) * std::size_t(art.height), 0);
    for (int y = 0; y < art.height; ++y) {
        const char* row = art.rows[y];
        // The loop below reads exactly width characters, so a shorter row would be read past its
        // end.
        if (!row || int(std::strlen(row)) != art.width)
            return false;
        for (int x = 0; x < art.width; ++x) {
            int index = 0;
            // A transparent pixel sets its mask bit and keeps colour index 0. For x = 10 that is
            // byte 1 of the row, bit 0x80 >> 2 = 0x20.
            if (row[x] == ICON_TRANSPARENT) {
                image->maskBits[std::size_t(y * image->MaskStride() + x / 8)] |= BYTE(0x80 >> (x % 8));
            } else {
                index = PaletteIndexOf(row[x]);
                if (index < 0)
                    return false;
            }
            // Both planes start zeroed, so OR is enough to merge two pixels. For x = 5 the index
            // goes into the low half of byte 2.
            BYTE& cell = image->colorBits[std::size_t(y * image->ColorStride() + x / 2)];
            cell |= BYTE(x % 2 == 0 ? index << 4 : index);
        }
    }
    return true;
}

const HICON__::Image* ImageAt(HICON icon, int image) {
    if (!icon || image < 0 || image >= int(icon->images.size()))
        return nullptr;
    return &icon->images[std::size_t(image)];
}

}  // namespace

// Does not check the range; callers keep x and y inside the image.
int HICON__::Image::Index(int x, int y) const {
    BYTE cell = colorBits[std::size_t(y * ColorStride() + x / 2)];
    return x % 2 == 0 ? cell >> 4 : cell & 0x0F;
}

bool HICON__::Image::Transparent(int x, int y) const {
    return (maskBits[std::size_t(y * MaskStride() + x / 8)] & (0x80 >> (x % 8))) != 0;
}

// In the premultiplied format a fully transparent pixel must have zero colour as well, whatever
// its palette index says. The other pixels are opaque, so their colours need no scaling.
QImage HICON__::Image::ToQImage() const {
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            COLORREF c = ICON_PALETTE[Index(x, y)];
            line[x] = Transparent(x, y) ? qRgba(0, 0, 0, 0) : qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    return out;
}

// Works all or nothing: the images are parsed into a new object first, and one bad image returns
// before the registry is touched, leaving the icon registered under id in place.
BOOL AfxRegisterIcon(UINT id, const ICONIMAGEART* images, int count) {
    if (!images || count <= 0 || count > kMaxImages)
        return FALSE;
    auto icon = std::make_unique<HICON__>();
    icon->images.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        if (!ParseImage(images[i], &icon->images[std::size_t(i)]))
            return FALSE;
    }
    IconRegistry& registry = Registry();
    // Empty on the first registration of an id. Later the old icon's pointer moves to retired
    // while the object keeps its address, so old handles go on showing the old images.
    auto& slot = registry.current[id];
    if (slot)
        registry.retired.push_back(std::move(slot));
    slot = std::move(icon);
    return TRUE;
}

HINSTANCE AfxGetInstanceHandle() { return &g_module; }
HINSTANCE AfxGetResourceHandle() { return &g_module; }
HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) { return &g_module; }

// The registry owns the icon, so callers share the handle and do not free it. An id that was not
// registered gives null.
HICON LoadIconA(HINSTANCE module, LPCSTR name) {
    if (module != &g_module || !name)
        return nullptr;
    UINT id = 0;
    // An integer id has to be recognised before name is read as a string, since it does not point
    // to any text.
    if (IS_INTRESOURCE(name)) {
        id = UINT(reinterpret_cast<ULONG_PTR>(name));
    } else {
        // "#128" names icon 128; the digits must be all there is.
        if (name[0] != '#' || name[1] < '0' || name[1] > '9')
            return nullptr;
        char* end = nullptr;
        // strtoul would skip spaces and take a sign, which the digit test above rules out. "#12a"
        // then fails on the leftover letter and "#65536" on the range.
        unsigned long value = std::strtoul(name + 1, &end, 10);
        if (*end != '\0' || value > 0xFFFF)
            return nullptr;
        id = UINT(value);
    }
    auto& current = Registry().current;
    auto found = current.find(id);
    return found == current.end() ? nullptr : found->second.get();
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    QImage* target = detail::TargetImage(dc);
    if (!target || !icon || icon->images.empty())
        return FALSE;
    int cx = GetSystemMetrics(SM_CXICON);
    int cy = GetSystemMetrics(SM_CYICON);
    if (cx <= 0 || cy <= 0)
        return FALSE;
    // IconImage returns a square of cx pixels, so only a system icon size with unequal sides needs
    // the second scaling.
    QImage image = detail::IconImage(icon, cx);
    if (cy != cx)
        image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The painter works in the surface's logical pixels; the icon's pixels
    // are enlarged without smoothing on a high-density surface.
    QPainter painter(target);
    painter.drawImage(QRect(x, y, cx, cy), image);
    return TRUE;
}

int AfxGetIconImageCount(HICON icon) { return icon ? int(icon->images.size()) : 0; }

BOOL AfxGetIconImageInfo(HICON icon, int image, ICONIMAGEINFO* info) {
    const HICON__::Image* found = ImageAt(icon, image);
    if (!found || !info)
        return FALSE;
    *info = {found->width, found->height, 4};
    return TRUE;
}

// Returns -2 for a missing image or a position outside it, -1 for a transparent pixel, and
// otherwise the palette index, 0 to 15.
int AfxGetIconPixel(HICON icon, int image, int x, int y) {
    const HICON__::Image* found = ImageAt(icon, image);
    if (!found || x < 0 || y < 0 || x >= found->width || y >= found->height)
        return -2;
    return found->Transparent(x, y) ? -1 : found->Index(x, y);
}

namespace detail {

QImage IconImage(HICON icon, int size) {
    if (!icon || icon->images.empty() || size <= 0)
        return QImage();
    // Prefer the exact size, then the smallest larger image, then the largest.
    const HICON__::Image* best = nullptr;
    // With images of 16, 32 and 48 pixels and a size of 24, 16 is taken first, 32 replaces it as
    // large enough, and 48 loses to the nearer 32. For a size of 64 the choice climbs to 48.
    for (const auto& image : icon->images) {
        int extent = std::max(image.width, image.height);
        int bestExtent = best ? std::max(best->width, best->height) : 0;
        if (!best) {
            best = &image;
        } else if (bestExtent == size) {
            break;
        } else if (extent == size) {
            best = &image;
        } else if (extent > size && (bestExtent < size || extent < bestExtent)) {
            best = &image;
        } else if (extent < size && bestExtent < size && extent > bestExtent) {
            best = &image;
        }
    }
    QImage image = best->ToQImage();
    if (image.width() == size && image.height() == size)
        return image;
    // Whole-number enlargements keep the pixel art crisp; anything else is
    // smoothed.
    bool whole = size > image.width() && size % image.width() == 0 && image.width() == image.height();
    // A 16-pixel square is tripled without smoothing for 48 but smoothed for 40. An image that is
    // not square is stretched to fill the square.
    return image.scaled(size, size, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation);
}

// Adds the images at their own sizes, so that Qt can choose among them when it draws. A null icon
// gives an empty QIcon.
QIcon IconToQIcon(HICON icon) {
    QIcon result;
    if (!icon)
        return result;
    for (const auto& image : icon->images)
        result.addPixmap(QPixmap::fromImage(image.ToQImage()));
    return result;
}

}  // namespace detail
