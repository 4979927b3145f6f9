#pragma once
// Windows bitmap files for tests, made byte by byte: uncompressed, with a
// 40-byte information header and, for the paletted depths, a palette.

#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// `pixel` gives a colour for 24 and 32 bits or a palette index for 8 and 4
// bits; rows are stored bottom-up unless `height` < 0. `compression` is only
// written into the header; the pixels are stored uncompressed all the same.
struct BmpImage {
    int width = 1, height = 1, bits = 24;
    std::uint32_t compression = 0;
    std::vector<COLORREF> palette;
    std::function<std::uint32_t(int, int)> pixel = [](int, int) { return 0u; };
};

std::vector<unsigned char> MakeBmp(const BmpImage& image);

// Writes `bytes` to the file at `path`; false when that fails.
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A 24-bit bitmap file of one colour.
bool WriteSolidBmp(const std::string& path, int width, int height, COLORREF colour);
