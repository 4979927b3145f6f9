/*
 * Builds an uncompressed bitmap in memory and writes byte blocks to disk. MakeBmp lays out the
 * pixel rows first, since the sizes in the file header depend on them, then appends header, masks,
 * palette and pixels in file order. WriteSolidBmp chains both steps.
 */
#include "platform/testing/BitmapFiles.h"

#include <fstream>

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, unsigned v) {
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 255);
}

}  // namespace

std::vector<unsigned char> MakeBmp(const BmpImage& s) {
    const int rows = s.height < 0 ? -s.height : s.height;
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    const std::size_t stride = ((std::size_t(s.width) * std::size_t(s.bits) + 31) / 32) * 4;
    Bytes pixels(stride * std::size_t(rows), 0);
    for (int r = 0; r < rows; ++r) {
        // r counts rows as stored, y from the top of the picture: with height 3 the first stored
        // row is y = 2, with height -3 it is y = 0.
        const int y = s.height < 0 ? r : rows - 1 - r;
        unsigned char* line = pixels.data() + stride * std::size_t(r);
        for (int x = 0; x < s.width; ++x) {
            std::uint32_t v = s.pixel(x, y);
            switch (s.bits) {
            case 24: line[3 * x] = GetBValue(v); line[3 * x + 1] = GetGValue(v); line[3 * x + 2] = GetRValue(v); break;
            case 32:
                // A COLORREF has red in its low byte but the file wants blue there, so the ends
                // are swapped; values meant for masks go through untouched.
                if (s.masks.empty())
                    v = GetBValue(v) | (GetGValue(v) << 8) | (GetRValue(v) << 16);
                for (int i = 0; i < 4; ++i)
                    line[4 * x + i] = (v >> (8 * i)) & 255;
                break;
            case 16: line[2 * x] = v & 255; line[2 * x + 1] = (v >> 8) & 255; break;
            case 8: line[x] = v & 255; break;
            case 4: line[x / 2] |= (x % 2) ? (v & 15) : ((v & 15) << 4); break;
            case 1: line[x / 8] |= (v & 1) << (7 - x % 8); break;
            default: break;
            }
        }
    }
    const std::uint32_t maskBytes = s.headerSize == 40 ? std::uint32_t(s.masks.size()) * 4 : 0;
    const std::uint32_t offBits = 14 + s.headerSize + maskBytes + std::uint32_t(s.palette.size()) * 4;
    Bytes b{'B', 'M'};
    Put32(b, offBits + std::uint32_t(pixels.size()));
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, s.headerSize);
    Put32(b, std::uint32_t(s.width));
    // The cast keeps the sign bits, so a negative height still reads as negative.
    Put32(b, std::uint32_t(s.height));
    Put16(b, 1);
    Put16(b, unsigned(s.bits));
    Put32(b, s.compression);
    Put32(b, std::uint32_t(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, std::uint32_t(s.palette.size()));
    Put32(b, 0);
    for (std::uint32_t mask : s.masks)
        Put32(b, mask);
    // Zero-fills a longer header: with a size of 108 and three masks, 66 bytes grow to 122. After
    // a 40-byte header nothing changes.
    b.resize(14 + s.headerSize + maskBytes, 0);
    for (COLORREF c : s.palette) {
        b.push_back(GetBValue(c));
        b.push_back(GetGValue(c));
        b.push_back(GetRValue(c));
        b.push_back(0);
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

bool WriteSolidBmp(const std::string& path, int width, int height, COLORREF colour) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.pixel = [colour](int, int) { return std::uint32_t(colour); };
    return WriteFileBytes(path, MakeBmp(image));
}
