#pragma once
// Reading Windows bitmap files. The headers are checked before anything is
// decoded, so that a damaged, truncated, oversized or disguised file is
// refused; the pixels are then decoded here, straight from the file into the
// image, so that every pixel comes from the file's own bytes and loading
// costs little more than the image itself.

#include <QImage>

namespace detail {

// The image of a .bmp file at `path` (file-system bytes), or a null image.
// Never throws: a file whose image cannot be allocated is refused.
QImage ReadBmpFile(const char* path);

// Test seam: how allocating a decoded image fails while set (never, by
// default): by throwing std::bad_alloc, or by giving a null image.
enum class ImageAllocationFailure { None, Throws, GivesNull };
ImageAllocationFailure& BitmapAllocationFailureOverride();

}  // namespace detail
