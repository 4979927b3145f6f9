#include "platform/gdi/system/BmpFile.h"
#include "platform/gdi/system/GdiHandles.h"
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace detail {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMaxHeaderSize = 124;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

bool KnownHeaderSize(std::uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 || size == 124;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// How many bytes of the file a valid bitmap occupies, from its headers; 0 for
// a file that is not one we accept.
struct Layout {
    QSize size;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t paletteOffset = 0;
    std::uint32_t paletteColours = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;
};

std::uint64_t CheckedLength(const unsigned char* head, std::size_t headLength, std::uint64_t fileSize, Layout* layout) {
    if (headLength < kFileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M')
        return 0;
    const std::uint32_t offBits = U32(head + 10);
    const std::uint32_t headerSize = U32(head + 14);
    if (!KnownHeaderSize(headerSize) || headLength < kFileHeaderSize + headerSize)
        return 0;
    const unsigned char* info = head + kFileHeaderSize;

    std::int64_t width, height;
    std::uint32_t planes, bits, compression = kRgb, sizeImage = 0, colours = 0, paletteEntry;
    if (headerSize == kCoreHeaderSize) {
        width = U16(info + 4);
        height = U16(info + 6);
        planes = U16(info + 8);
        bits = U16(info + 10);
        paletteEntry = 3;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
            return 0;
    } else {
        width = std::int32_t(U32(info + 4));
        height = std::int32_t(U32(info + 8));
        planes = U16(info + 12);
        bits = U16(info + 14);
        compression = U32(info + 16);
        sizeImage = U32(info + 20);
        colours = U32(info + 32);
        paletteEntry = 4;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return 0;
    }
    if (planes != 1 || width <= 0 || height == 0)
        return 0;
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -height : height;
    if (width > kMaxBitmapSide || rows > kMaxBitmapSide || width * rows > kMaxBitmapPixels)
        return 0;

    switch (compression) {
    case kRgb: break;
    case kRle8: if (bits != 8 || topDown) return 0; break;
    case kRle4: if (bits != 4 || topDown) return 0; break;
    case kBitfields: if (bits != 16 && bits != 32) return 0; break;
    default: return 0;
    }

    std::uint64_t headersEnd = kFileHeaderSize + headerSize;
    if (compression == kBitfields && headerSize == kInfoHeaderSize)
        headersEnd += 12;  // the three colour masks follow the header
    layout->paletteOffset = std::uint32_t(headersEnd);
    if (bits <= 8) {
        const std::uint32_t maxColours = 1u << bits;
        if (colours > maxColours)
            return 0;
        layout->paletteColours = colours ? colours : maxColours;
        headersEnd += std::uint64_t(layout->paletteColours) * paletteEntry;
    }
    if (headersEnd > fileSize || offBits < kFileHeaderSize + headerSize)
        return 0;

    std::uint64_t dataSize;
    if (compression == kRle8 || compression == kRle4) {
        // Run-length data has no computable size; the declared size must be
        // there, and cannot sensibly exceed twice the unpacked size.
        const std::uint64_t unpacked = std::uint64_t(width) * std::uint64_t(rows);
        if (sizeImage == 0 || sizeImage > 2 * unpacked + 2 * std::uint64_t(rows) + 2)
            return 0;
        dataSize = sizeImage;
    } else {
        const std::uint64_t stride = ((std::uint64_t(width) * bits + 31) / 32) * 4;
        dataSize = stride * std::uint64_t(rows);
    }
    // Everything read later (headers, palette, pixels) lies within `end`.
    const std::uint64_t end = std::uint64_t(offBits) + dataSize;
    if (end > fileSize || headersEnd > end)
        return 0;
    layout->size = QSize(int(width), int(rows));
    layout->bits = bits;
    layout->compression = compression;
    layout->dataOffset = offBits;
    layout->dataSize = std::uint32_t(dataSize);
    return end;
}

// Run-length data is unpacked here rather than by the toolkit, whose reader
// leaves pixels undefined when the data ends early. Pixels that the data
// does not reach keep colour index 0, as an early end-of-bitmap intends.
QImage DecodeRunLength(const QByteArray& bytes, const Layout& layout) {
    const int width = layout.size.width(), rows = layout.size.height();
    std::vector<unsigned char> indexes(std::size_t(width) * std::size_t(rows), 0);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + layout.dataOffset;
    const std::size_t length = layout.dataSize;
    const bool four = layout.compression == kRle4;
    std::size_t at = 0;
    long long x = 0, y = 0;  // y counts from the bottom row
    auto put = [&](unsigned char index) {
        if (x < width && y < rows)
            indexes[std::size_t(y) * std::size_t(width) + std::size_t(x)] = index;
        ++x;
    };
    while (at + 1 < length && y < rows) {
        const unsigned count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(four ? ((i % 2) ? (value & 0x0F) : (value >> 4)) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 1 >= length)
                break;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {
            const std::size_t bytesUsed = four ? (value + 1) / 2 : value;
            if (at + bytesUsed > length)
                break;
            for (unsigned i = 0; i < value; ++i)
                put(four ? ((i % 2) ? (data[at + i / 2] & 0x0F) : (data[at + i / 2] >> 4)) : data[at + i]);
            at += (bytesUsed + 1) & ~std::size_t(1);  // runs are padded to whole words
        }
    }

    QRgb palette[256];
    const auto* entries = reinterpret_cast<const unsigned char*>(bytes.constData()) + layout.paletteOffset;
    for (unsigned i = 0; i < 256; ++i)
        palette[i] = i < layout.paletteColours ? qRgb(entries[4 * i + 2], entries[4 * i + 1], entries[4 * i]) : qRgb(0, 0, 0);
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int row = 0; row < rows; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(rows - 1 - row));
        const unsigned char* source = indexes.data() + std::size_t(row) * std::size_t(width);
        for (int column = 0; column < width; ++column)
            line[column] = palette[source[column]];
    }
    return image;
}

}  // namespace

QImage ReadBmpFile(const char* path) {
    if (!path || !*path)
        return QImage();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return QImage();
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return QImage();
    const std::uint64_t fileSize = std::uint64_t(info.st_size);

    unsigned char head[kFileHeaderSize + kMaxHeaderSize];
    const std::size_t headLength = std::fread(head, 1, sizeof head, file.get());
    Layout layout;
    const std::uint64_t length = CheckedLength(head, headLength, fileSize, &layout);
    if (length == 0)
        return QImage();

    QByteArray bytes;
    bytes.resize(qsizetype(length));
    std::memcpy(bytes.data(), head, std::min<std::size_t>(headLength, std::size_t(length)));
    if (length > headLength) {
        const std::size_t rest = std::size_t(length - headLength);
        if (std::fread(bytes.data() + headLength, 1, rest, file.get()) != rest)
            return QImage();
    }

    if (layout.compression == kRle8 || layout.compression == kRle4)
        return DecodeRunLength(bytes, layout);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.size() != layout.size)
        return QImage();
    return image;
}

}  // namespace detail
