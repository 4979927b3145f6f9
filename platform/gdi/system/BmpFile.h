#pragma once
// Reading Windows bitmap files. The headers are checked here before the
// toolkit decodes anything, so that a damaged, truncated, oversized or
// disguised file is refused instead of decoded into undefined pixels.

#include <QImage>

namespace detail {

// The image of a .bmp file at `path` (file-system bytes), or a null image.
QImage ReadBmpFile(const char* path);

}  // namespace detail
