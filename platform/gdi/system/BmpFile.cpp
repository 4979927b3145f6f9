/*
 * Turns a Windows bitmap file into a 32-bit image, or a null image when anything about the file is
 * not accepted. ReadBmpFile opens the path and passes the stream to Decode, which has CheckLayout
 * turn the headers into a Layout. Decode then loads the palette, allocates the image and picks the
 * row or the run-length decoder. The decoders take their sizes and offsets from the Layout without
 * testing them again, so a format change must be made in CheckLayout first.
 */
#include "platform/gdi/system/BmpFile.h"
#include "platform/gdi/system/GdiHandles.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace detail {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Together with the file header and 12 bytes of masks this sizes the buffer in Decode, so
// accepting a longer header means raising it.
constexpr std::uint32_t kMaxHeaderSize = 124;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
// Fills palette entries that the file does not supply.
constexpr QRgb kBlack = 0xFF000000u;

std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
// Built byte by byte, lowest first, so neither alignment nor the machine's byte order matters.
// Each byte is widened before its shift, because a high byte moved up 24 places would not fit a
// signed int.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Sizes other than the 12-byte core header share the layout of their first 40 bytes, which is what
// CheckLayout relies on when it reads them all alike.
bool KnownHeaderSize(std::uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 || size == 124;
}

// Closing the stream also closes the descriptor it was made from.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Where the parts of a bitmap we accept lie in its file.
struct Layout {
    int width = 0, rows = 0;
    bool topDown = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue; for 16 and 32 bits
    std::uint32_t paletteOffset = 0;
    std::uint32_t paletteColours = 0;
    std::uint32_t paletteEntry = 4;
    std::uint32_t dataOffset = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t stride = 0;  // bytes per stored row, uncompressed only
};

// Reads the headers in `head`; false for a file that is not one we accept.
// The pixel data must start after the headers, masks and palette and end
// within the file, so every pixel can come from bytes the file holds.
bool CheckLayout(const unsigned char* head, std::size_t headLength, std::uint64_t fileSize, Layout* layout) {
    // Eighteen bytes are the least that hold the file header and the size field of the header
    // after it.
    if (headLength < kFileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M')
        return false;
    const std::uint32_t offBits = U32(head + 10);
    const std::uint32_t headerSize = U32(head + 14);
    // From here on every field within headerSize may be read, since the buffer is known to hold
    // it.
    if (!KnownHeaderSize(headerSize) || headLength < kFileHeaderSize + headerSize)
        return false;
    const unsigned char* info = head + kFileHeaderSize;

    std::int64_t width, height;
    std::uint32_t planes, bits, compression = kRgb, sizeImage = 0, colours = 0;
    if (headerSize == kCoreHeaderSize) {
        width = U16(info + 4);
        height = U16(info + 6);
        planes = U16(info + 8);
        bits = U16(info + 10);
        // Core palettes store three bytes per colour, without the fourth byte of the later
        // headers.
        layout->paletteEntry = 3;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
            return false;
    } else {
        // Width and height are signed here; a negative height marks rows stored from the top down.
        // Holding them in 64 bits lets even the lowest 32-bit value be negated below.
        width = std::int32_t(U32(info + 4));
        height = std::int32_t(U32(info + 8));
        planes = U16(info + 12);
        bits = U16(info + 14);
        compression = U32(info + 16);
        sizeImage = U32(info + 20);
        colours = U32(info + 32);
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
    }
    if (planes != 1 || width <= 0 || height == 0)
        return false;
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -height : height;
    if (width > kMaxBitmapSide || rows > kMaxBitmapSide || width * rows > kMaxBitmapPixels)
        return false;

    // Run-length data must match its bit depth and be stored bottom up, because DecodeRunLength
    // counts rows from the bottom and never looks at topDown.
    switch (compression) {
    case kRgb: break;
    case kRle8: if (bits != 8 || topDown) return false; break;
    case kRle4: if (bits != 4 || topDown) return false; break;
    case kBitfields: if (bits != 16 && bits != 32) return false; break;
    default: return false;
    }

    std::uint64_t headersEnd = kFileHeaderSize + headerSize;
    if (compression == kBitfields) {
        // Three colour masks follow a plain info header; longer headers hold them.
        const unsigned char* masks = info + kInfoHeaderSize;
        // With the 40-byte header the masks lie outside it, so the headers end at 14 + 40 + 12 =
        // 66. The core header cannot get here, as its compression stays kRgb.
        if (headerSize == kInfoHeaderSize) {
            headersEnd += 12;
            if (headLength < headersEnd)
                return false;
        }
        for (int i = 0; i < 3; ++i)
            layout->masks[i] = U32(masks + 4 * i);
    } else if (bits == 16) {
        // Without masks in the file, 16-bit pixels hold five bits per channel and leave the top
        // bit unused.
        layout->masks[0] = 0x7C00, layout->masks[1] = 0x03E0, layout->masks[2] = 0x001F;
    } else if (bits == 32) {
        layout->masks[0] = 0xFF0000, layout->masks[1] = 0xFF00, layout->masks[2] = 0xFF;
    }
    // Taken before the palette's size is added, so it points just behind the headers and masks.
    layout->paletteOffset = std::uint32_t(headersEnd);
    if (bits <= 8) {
        const std::uint32_t maxColours = 1u << bits;
        // Besides refusing a meaningless count, this keeps the palette within 256 entries, the
        // size of both arrays that Decode fills.
        if (colours > maxColours)
            return false;
        // A count of zero means the full palette: a 4-bit file then has 16 colours, and with a
        // 40-byte header and four-byte entries its headers end at 54 + 64 = 118.
        layout->paletteColours = colours ? colours : maxColours;
        headersEnd += std::uint64_t(layout->paletteColours) * layout->paletteEntry;
    }
    // A gap between the palette and the pixels is allowed, an overlap is not.
    if (headersEnd > fileSize || offBits < headersEnd)
        return false;

    if (compression == kRle8 || compression == kRle4) {
        // Run-length data has no computable size; the declared size must be
        // there, and cannot sensibly exceed twice the unpacked size.
        const std::uint64_t unpacked = std::uint64_t(width) * std::uint64_t(rows);
        // Allows two bytes per pixel, two per row end and two for the end mark: a 4 x 2 image may
        // declare at most 16 + 4 + 2 = 22 bytes.
        if (sizeImage == 0 || sizeImage > 2 * unpacked + 2 * std::uint64_t(rows) + 2)
            return false;
        layout->dataSize = sizeImage;
    } else {
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 = 4
        // words make 16 bytes.
        layout->stride = ((std::uint64_t(width) * bits + 31) / 32) * 4;
        layout->dataSize = layout->stride * std::uint64_t(rows);
    }
    // Added in 64 bits so that a large offset cannot wrap round and pass the test.
    if (std::uint64_t(offBits) + layout->dataSize > fileSize)
        return false;
    layout->width = int(width);
    layout->rows = int(rows);
    layout->topDown = topDown;
    layout->bits = bits;
    layout->compression = compression;
    layout->dataOffset = offBits;
    return true;
}

// A short read counts as failure, so the caller never uses a partly filled buffer.
bool ReadAt(std::FILE* file, std::uint64_t offset, void* to, std::size_t length) {
    return std::fseek(file, long(offset), SEEK_SET) == 0 && std::fread(to, 1, length, file) == length;
}

// The format must stay 32 bits per pixel, because the decoders write scan lines as QRgb. The
// exception is caught in ReadBmpFile.
QImage NewImage(int width, int rows) {
    switch (BitmapAllocationFailureOverride()) {
    case ImageAllocationFailure::Throws: throw std::bad_alloc();
    case ImageAllocationFailure::GivesNull: return QImage();
    case ImageAllocationFailure::None: break;
    }
    return QImage(width, rows, QImage::Format_RGB32);
}

// One colour channel of a 16- or 32-bit pixel, scaled from its mask's width
// to 8 bits. Channels wider than 16 bits keep their top 16 bits first.
class Channel {
public:
    // Builds a table with one entry per channel value, rounded to nearest. Mask 0x7C00 gives shift
    // 10 and maximum 31, so the value 16 becomes (16 * 255 + 15) / 31 = 132.
    explicit Channel(std::uint32_t mask) : m_mask(mask) {
        if (!mask)
            return;
        m_shift = unsigned(std::countr_zero(mask));
        const std::uint32_t top = mask >> m_shift;
        const unsigned width = unsigned(std::bit_width(top));
        m_drop = width > 16 ? width - 16 : 0;
        const std::uint32_t max = top >> m_drop;
        m_scale.resize(std::size_t(max) + 1);
        for (std::uint32_t v = 0; v <= max; ++v)
            m_scale[v] = (unsigned char)((std::uint64_t(v) * 255 + max / 2) / max);
    }
    std::uint32_t operator()(std::uint32_t pixel) const {
        // A zero mask has an empty table, so it must be answered without a lookup.
        return m_mask ? m_scale[((pixel & m_mask) >> m_shift) >> m_drop] : 0;
    }

private:
    std::uint32_t m_mask;
    unsigned m_shift = 0, m_drop = 0;
    std::vector<unsigned char> m_scale;
};

using Palette = std::array<QRgb, 256>;

void DecodeRow(const unsigned char* row, const Layout& layout, const Palette& palette, const Channel* channels,
               QRgb* line) {
    const int width = layout.width;
    switch (layout.bits) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 7 - 2 = 5.
        for (int x = 0; x < width; ++x)
            line[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            line[x] = palette[(x % 2) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4)];
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            line[x] = palette[row[x]];
        break;
    case 24:
        // The file stores blue first, hence the reversed indices.
        for (int x = 0; x < width; ++x, row += 3)
            line[x] = qRgb(row[2], row[1], row[0]);
        break;
    case 16:
    case 32:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = layout.bits == 16 ? U16(row + 2 * x) : U32(row + 4 * x);
            line[x] = qRgb(int(channels[0](pixel)), int(channels[1](pixel)), int(channels[2](pixel)));
        }
        break;
    }
}

bool DecodeRows(std::FILE* file, const Layout& layout, const Palette& palette, QImage& image) {
    // Built once per image, since a wide mask needs a table of up to 65536 entries. Depths without
    // masks get empty ones.
    const Channel channels[3] = {Channel(layout.masks[0]), Channel(layout.masks[1]), Channel(layout.masks[2])};
    std::vector<unsigned char> row(std::size_t(layout.stride));
    if (std::fseek(file, long(layout.dataOffset), SEEK_SET) != 0)
        return false;
    // One seek is enough, as each read takes a whole stride, padding included, and ends at the
    // next row.
    for (int r = 0; r < layout.rows; ++r) {
        if (std::fread(row.data(), 1, row.size(), file) != row.size())
            return false;
        const int y = layout.topDown ? r : layout.rows - 1 - r;
        DecodeRow(row.data(), layout, palette, channels, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return true;
}

// The run-length data, read in small pieces so that a large file never sits
// in memory beside its image.
class DataReader {
public:
    DataReader(std::FILE* file, std::uint64_t length) : m_file(file), m_left(length), m_buffer(64 * 1024) {}
    // The next byte, or -1 at the end of the data.
    int Next() {
        if (m_at == m_filled && !Refill())
            return -1;
        return m_buffer[m_at++];
    }
    bool Failed() const { return m_failed; }

private:
    // After a short read the bytes that did arrive are still handed out, but m_left becomes 0 so
    // that nothing more is read, and Failed reports it.
    bool Refill() {
        if (m_left == 0)
            return false;
        const std::size_t want = std::size_t(std::min<std::uint64_t>(m_left, m_buffer.size()));
        m_filled = std::fread(m_buffer.data(), 1, want, m_file);
        m_at = 0;
        m_left -= m_filled;
        if (m_filled < want) {
            m_failed = true;
            m_left = 0;
        }
        return m_filled > 0;
    }
    std::FILE* m_file;
    std::uint64_t m_left;
    std::vector<unsigned char> m_buffer;
    std::size_t m_at = 0, m_filled = 0;
    bool m_failed = false;
};

// Pixels that the data does not reach keep colour index 0, as an early
// end-of-bitmap intends.
bool DecodeRunLength(std::FILE* file, const Layout& layout, const Palette& palette, QImage& image) {
    const int width = layout.width, rows = layout.rows;
    image.fill(palette[0]);
    if (std::fseek(file, long(layout.dataOffset), SEEK_SET) != 0)
        return false;
    DataReader data(file, layout.dataSize);
    const bool four = layout.compression == kRle4;
    long long x = 0, y = 0;  // y counts from the bottom row
    // The position advances even when nothing is drawn, so a run past the right edge is cut off
    // there and does not wrap into the next row.
    auto put = [&](unsigned index) {
        if (x < width && y < rows)
            reinterpret_cast<QRgb*>(image.scanLine(int(rows - 1 - y)))[x] = palette[index];
        ++x;
    };
    // A literal run's length comes from one byte, so 255 is the most it can need.
    unsigned char literal[255];
    while (y < rows) {
        // The two reads happen in this order. Once the data ends Next keeps returning -1, so
        // testing the second value covers the first as well.
        const int count = data.Next(), value = data.Next();
        if (value < 0)
            break;
        if (count > 0) {
            // In 4-bit data the two halves of the byte alternate, high half first: count 5 with
            // value 0x3A draws 3, 10, 3, 10, 3.
            for (int i = 0; i < count; ++i)
                put(four ? ((i % 2) ? (value & 0x0F) : (value >> 4)) : unsigned(value));
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // Both offsets are unsigned bytes, so a jump goes right and up, never back.
            const int dx = data.Next(), dy = data.Next();
            if (dy < 0)
                break;
            x += dx;
            y += dy;
        } else {
            // A literal run is used only when all of it is there; runs are
            // padded to whole words.
            const int used = four ? (value + 1) / 2 : value;
            int got = 0;
            for (int c; got < used && (c = data.Next()) >= 0; ++got)
                literal[got] = (unsigned char)c;
            if (got < used)
                break;
            for (int i = 0; i < value; ++i)
                put(four ? ((i % 2) ? (literal[i / 2] & 0x0F) : (literal[i / 2] >> 4)) : literal[i]);
            // Five 4-bit pixels use three bytes, so a fourth is skipped to reach the next code.
            if (used % 2)
                data.Next();
        }
    }
    // Reaching the end of the declared data without an end mark is accepted; a read that came up
    // short is not.
    return !data.Failed();
}

QImage Decode(std::FILE* file, std::uint64_t fileSize) {
    // May be filled only in part for a small file, which is why CheckLayout is given the length
    // actually read.
    unsigned char head[kFileHeaderSize + kMaxHeaderSize + 12];
    const std::size_t headLength = std::fread(head, 1, sizeof head, file);
    Layout layout;
    if (!CheckLayout(head, headLength, fileSize, &layout))
        return QImage();

    Palette palette;
    palette.fill(kBlack);
    if (layout.paletteColours) {
        unsigned char entries[256 * 4];
        const std::size_t length = std::size_t(layout.paletteColours) * layout.paletteEntry;
        if (!ReadAt(file, layout.paletteOffset, entries, length))
            return QImage();
        for (std::uint32_t i = 0; i < layout.paletteColours; ++i) {
            const unsigned char* entry = entries + i * layout.paletteEntry;
            palette[i] = qRgb(entry[2], entry[1], entry[0]);
        }
    }

    QImage image = NewImage(layout.width, layout.rows);
    if (image.isNull())
        return QImage();
    const bool decoded = layout.compression == kRle8 || layout.compression == kRle4
                             ? DecodeRunLength(file, layout, palette, image)
                             : DecodeRows(file, layout, palette, image);
    // A partly decoded image is dropped, never returned.
    return decoded ? image : QImage();
}

}  // namespace

// Returned by reference so that a caller can set it; the value stays in force until it is set
// again.
ImageAllocationFailure& BitmapAllocationFailureOverride() {
    static ImageAllocationFailure failure = ImageAllocationFailure::None;
    return failure;
}

QImage ReadBmpFile(const char* path) {
    if (!path || !*path)
        return QImage();
    // Opened without waiting, so that a named pipe or a device is refused
    // instead of holding the program until something writes to it; the
    // check is made on what was opened, so the name cannot change under it.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return QImage();
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return QImage();
    }
    // On success the stream takes over the descriptor. On failure it is still ours, so the branch
    // below closes it.
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        return QImage();
    }
    // Covers the decoders' tables and buffers as well as the image, so running out of memory in
    // any of them gives a null image.
    try {
        return Decode(file.get(), std::uint64_t(info.st_size));
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}

}  // namespace detail
