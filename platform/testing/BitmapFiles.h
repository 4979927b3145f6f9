#pragma once
// Windows bitmap files for tests, made byte by byte: uncompressed, with an
// information header, colour masks where given and, for the paletted depths,
// a palette.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// `pixel` gives a colour for 24 and 32 bits, the stored value for 16 bits or
// with masks, or a palette index for 8, 4 and 1 bits; rows are stored
// bottom-up unless `height` < 0. `compression` is only written into the
// header; the pixels are stored uncompressed all the same. Masks are written
// after a 40-byte header or inside a longer one.
struct BmpImage {
    int width = 1, height = 1, bits = 24;
    std::uint32_t compression = 0;
    std::vector<COLORREF> palette;
    std::function<std::uint32_t(int, int)> pixel = [](int, int) { return 0u; };
    std::uint32_t headerSize = 40;
    std::vector<std::uint32_t> masks;
};

std::vector<unsigned char> MakeBmp(const BmpImage& image);

// Writes `bytes` to the file at `path`; false when that fails.
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A 24-bit bitmap file of one colour.
bool WriteSolidBmp(const std::string& path, int width, int height, COLORREF colour);
