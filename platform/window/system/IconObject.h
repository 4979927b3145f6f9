#pragma once
// The object behind an icon handle, and its conversion to toolkit images.

#include "platform/window/Icon.h"

#include <QIcon>
#include <QImage>
#include <vector>

struct HICON__ {
    // One image as the icon format keeps it: 4-bit palette indices (two
    // pixels a byte, the left one in the high nibble) and a 1-bit mask (eight
    // pixels a byte, the leftmost in the high bit; 1 is transparent). Rows
    // run top to bottom, each starting on a fresh byte.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<BYTE> colorBits;
        std::vector<BYTE> maskBits;

        int ColorStride() const { return (width + 1) / 2; }
        int MaskStride() const { return (width + 7) / 8; }
        int Index(int x, int y) const;
        bool Transparent(int x, int y) const;
        // The image in 32-bit colour with alpha (premultiplied).
        QImage ToQImage() const;
    };
    std::vector<Image> images;
};

namespace detail {
// The icon as a size-by-size image: the image of that size, or the nearest
// larger (else smaller) one scaled. Null image for a null icon.
QImage IconImage(HICON icon, int size);
// All images of the icon, for the toolkit's window icons.
QIcon IconToQIcon(HICON icon);
}  // namespace detail
