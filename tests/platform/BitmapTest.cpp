// Loading Windows bitmap files: what is accepted, what is refused, and that
// accepted files give exactly their pixels. Fixtures are written at run time.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/base/ResourceCounts.h"
#include "platform/testing/BitmapTesting.h"
#include "platform/testing/BitmapFiles.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <malloc.h>
#include <optional>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Bitmap files store numbers with the low byte first, so 0x0102 is written as 02 01. Bits above
// the sixteenth are dropped.
void Put16(Bytes& b, unsigned v) { b.push_back(v & 255); b.push_back((v >> 8) & 255); }
void Put32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255); }
// Overwrites four bytes in place and adds none, so the vector must already reach at + 4. The tests
// use it for header fields: the file size at 2, the data offset at 10, the height at 22, the data
// size at 34 and the colour count at 46.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 255; }

using BmpFixture = BmpImage;

// An 8-bit run-length bitmap with the given stream.
Bytes MakeRle8(int width, int height, const std::vector<COLORREF>& palette, const Bytes& stream) {
    // MakeBmp supplies the headers and the palette; its uncompressed pixels are then cut off and
    // the stream is put in their place. With four colours the data starts at 14 + 40 + 16 = 70.
    BmpFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.bits = 8;
    fixture.compression = 1;
    fixture.palette = palette;
    Bytes b = MakeBmp(fixture);
    const std::uint32_t offBits = 14 + 40 + std::uint32_t(palette.size()) * 4;
    b.resize(offBits);
    b.insert(b.end(), stream.begin(), stream.end());
    // The file size and the data size still describe the pixels that were cut off, so both are
    // rewritten once the stream is in place.
    Set32(b, 2, std::uint32_t(b.size()));
    Set32(b, 34, std::uint32_t(stream.size()));
    return b;
}

const Bytes kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x60, 0xf2, 0x3f, 0x00, 0x1b, 0xf2, 0x03,
    0xfd, 0xf3, 0xe7, 0x4b, 0xb1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class BitmapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the directories of different tests apart, so a file name such as
        // case.bmp can be used in several of them.
        dir = fs::temp_directory_path() / ("wickmere-bmp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        before = GetResourceCounts();
    }
    // Each test is also a leak check: whatever it loads must be deleted or owned by a CBitmap that
    // is gone by now, or the counts differ from those taken in SetUp.
    void TearDown() override {
        fs::remove_all(dir);
        EXPECT_EQ(GetResourceCounts(), before);
    }
    // A second write under the same name replaces the file. The stream is a temporary that closes
    // at the end of its statement, so the file is complete before its path is returned.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    // Returns null for a refused file. Otherwise the caller owns the bitmap and must delete it or
    // attach it to a CBitmap.
    static HBITMAP Load(const std::string& path) {
        return static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                 LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
    }
    // Loads the file and checks its size and every pixel.
    void ExpectLoads(const std::string& path, int width, int height, const std::function<COLORREF(int, int)>& expected) {
        // The bitmap is declared before the context and so destroyed after it. A refused file ends
        // only this helper, not the test that called it.
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.Attach(Load(path))) << path;
        BITMAP info{};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(info.bmWidth, width);
        EXPECT_EQ(info.bmHeight, height);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // Pixels are read through a memory context, where y = 0 is the top row however the file
        // stores its rows. The old bitmap is selected back at the end, because one that is still
        // selected should not be deleted.
        CBitmap* old = dc.SelectObject(&bitmap);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dc.GetPixel(x, y) != expected(x, y) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << dc.GetPixel(x, y);
        dc.SelectObject(old);
    }
    // Every pixel of the file loaded while fresh memory is filled with bytes
    // derived from `fill`; nothing for a refused file.
    static std::optional<std::vector<COLORREF>> LoadUnder(const std::string& path, int fill) {
        ::mallopt(M_PERTURB, fill);
        // Small blocks are handed out again from per-thread caches that the
        // allocator does not fill, so leave them holding the pattern too.
        std::vector<void*> blocks;
        // Takes 8 blocks of each of 512 sizes, 4096 in all. They are all held before the first is
        // freed; freeing each at once would hand the same block out again and leave the others
        // without the pattern.
        for (std::size_t size = 8; size <= 4096; size += 8)
            for (int i = 0; i < 8; ++i)
                blocks.push_back(std::memset(std::malloc(size), fill, size));
        for (void* block : blocks)
            std::free(block);
        CBitmap bitmap;
        const bool loaded = bitmap.Attach(Load(path));
        ::mallopt(M_PERTURB, 0);
        // The fill pattern is already switched off here, on both ways out, so later allocations
        // are not affected. An empty optional means refused, which a caller can tell apart from an
        // image without pixels.
        if (!loaded)
            return std::nullopt;
        BITMAP info{};
        bitmap.GetBitmap(&info);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < info.bmHeight; ++y)
            for (int x = 0; x < info.bmWidth; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(old);
        return pixels;
    }
    fs::path dir;
    // Taken in SetUp, before the test loads anything.
    ResourceCounts before;
};

// Red follows the column, green the row and blue both, so mirrored rows, shifted columns or
// swapped channels give a wrong colour. RGB keeps the low byte of each channel, so from x = 7 red
// wraps around: 280 becomes 24.
COLORREF Pattern(int x, int y) { return RGB(x * 40, y * 60, 100 + x + y); }

TEST_F(BitmapFileTest, TrueColourBottomUpAndTopDown) {
    BmpFixture fixture;
    fixture.width = 5;  // rows of 15 bytes, padded to 16
    fixture.height = 3;
    fixture.pixel = [](int x, int y) { return std::uint32_t(Pattern(x, y)); };
    ExpectLoads(Write("bottom-up.bmp", MakeBmp(fixture)), 5, 3, Pattern);
    // A negative height marks rows stored from the top down. The expected pixels stay the same, so
    // the storage order must not show in the loaded image.
    fixture.height = -3;
    ExpectLoads(Write("top-down.bmp", MakeBmp(fixture)), 5, 3, Pattern);
    fixture.height = 4;
    fixture.bits = 32;
    ExpectLoads(Write("32-bit.bmp", MakeBmp(fixture)), 5, 4, Pattern);
}

TEST_F(BitmapFileTest, PalettedAndRunLength) {
    const std::vector<COLORREF> palette = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    BmpFixture fixture;
    fixture.width = 6;
    fixture.height = 4;
    fixture.bits = 8;
    fixture.palette = palette;
    // Uses all four indexes along both axes. The width of 6 makes rows of 6 bytes at 8 bits and 3
    // bytes at 4 bits, so both need padding to a multiple of four.
    fixture.pixel = [](int x, int y) { return std::uint32_t((x + y) % 4); };
    ExpectLoads(Write("8-bit.bmp", MakeBmp(fixture)), 6, 4, [&](int x, int y) { return palette[(x + y) % 4]; });
    fixture.bits = 4;
    fixture.height = -4;
    ExpectLoads(Write("4-bit.bmp", MakeBmp(fixture)), 6, 4, [&](int x, int y) { return palette[(x + y) % 4]; });

    // Bottom row: a run of three 1s; top row: 2 1 2 literally, then the end.
    const Bytes stream = {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1};
    // Run-length rows go from the bottom up, so the first run lands at y = 1. A zero count
    // followed by 3 introduces three literal indexes, and the zero after them only pads the
    // literal to an even number of bytes.
    ExpectLoads(Write("rle.bmp", MakeRle8(3, 2, palette, stream)), 3, 2,
                [&](int x, int y) { return y == 1 ? palette[1] : palette[x % 2 ? 1 : 2]; });
    // Data that stops early leaves the rest at colour 0, never undefined.
    const Bytes early = {2, 3, 0, 0};
    // The stream holds two pixels of colour 3 and an end of line, but no end-of-bitmap mark. Two
    // pixels of the bottom row are therefore set, and the other ten must show palette entry 0.
    ExpectLoads(Write("rle-short.bmp", MakeRle8(4, 3, palette, early)), 4, 3,
                [&](int x, int y) { return y == 2 && x < 2 ? palette[3] : palette[0]; });
}

// An OS/2-style bitmap: 12-byte header, palette entries of three bytes.
Bytes MakeCoreBmp(int width, int height, int bits, const std::vector<COLORREF>& palette, const Bytes& pixels) {
    // The pixel bytes are appended as given, so the caller must order the rows from the bottom up
    // and pad each to a multiple of four. With a full palette the data starts at 14 + 12 + 256 × 3
    // = 794.
    const std::uint32_t offBits = 14 + 12 + std::uint32_t(palette.size()) * 3;
    Bytes b{'B', 'M'};
    Put32(b, offBits + std::uint32_t(pixels.size()));
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, 12);
    // Width and height take only 16 bits each in this header, unlike the 32 bits of the 40-byte
    // one.
    Put16(b, unsigned(width));
    Put16(b, unsigned(height));
    Put16(b, 1);
    Put16(b, unsigned(bits));
    for (COLORREF c : palette) {
        // Colours are stored blue first, and without the fourth byte that the newer headers have.
        b.push_back(GetBValue(c)); b.push_back(GetGValue(c)); b.push_back(GetRValue(c));
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST_F(BitmapFileTest, EveryDepthAndMaskLayout) {
    const std::vector<COLORREF> two = {RGB(12, 34, 56), RGB(200, 150, 100)};
    BmpFixture mono;
    mono.width = 19;  // more than two bytes a row
    mono.height = 3;
    mono.bits = 1;
    mono.palette = two;
    // The comparison yields 0 or 1, which is the palette index itself; the expected colours below
    // use the same expression.
    mono.pixel = [](int x, int y) { return std::uint32_t((x * 7 + y) % 3 == 0); };
    BmpFixture oneColour = mono;
    oneColour.palette = {RGB(9, 9, 9)};  // index 1 has no colour: black

    // Stored 16-bit values and what they show: full channels, nothing, and
    // the middle of a 5- and a 6-bit channel.
    struct Sixteen {
        std::uint32_t stored;
        COLORREF shown;
    };
    // A channel is stretched to the full 0 to 255. In 0x4210 each channel is 16 of 31, and 16 ×
    // 255 / 31 is about 131.6, shown as 132. 0x8000 sets only the bit that belongs to no channel,
    // so it must come out black.
    const Sixteen rgb555[] = {{0x7C00, RGB(255, 0, 0)}, {0x03E0, RGB(0, 255, 0)}, {0x001F, RGB(0, 0, 255)},
                              {0x4210, RGB(132, 132, 132)}, {0x8000, RGB(0, 0, 0)}};
    // Here green has six bits: in 0x8410 it is 32 of 63, about 129.5 and shown as 130, while red
    // and blue, at 16 of 31, give 132 as before.
    const Sixteen rgb565[] = {{0xF800, RGB(255, 0, 0)}, {0x07E0, RGB(0, 255, 0)}, {0x001F, RGB(0, 0, 255)},
                              {0x8410, RGB(132, 130, 132)}, {0x0000, RGB(0, 0, 0)}};
    BmpFixture plain16;
    plain16.width = 5;
    plain16.height = 2;
    plain16.bits = 16;
    plain16.pixel = [&](int x, int) { return rgb555[x].stored; };
    BmpFixture masked16 = plain16;
    masked16.compression = 3;
    masked16.masks = {0xF800, 0x07E0, 0x001F};
    masked16.pixel = [&](int x, int) { return rgb565[x].stored; };
    // 10 bits a channel in a V5 header, and blue-green-red order in a V4 one.
    BmpFixture wide32;
    wide32.width = 3;
    wide32.height = -2;
    wide32.bits = 32;
    wide32.compression = 3;
    wide32.headerSize = 124;
    wide32.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
    // The second value has green and blue at 512 of 1023, about 127.6 and shown as 128. The third
    // also sets the two top bits, which no mask covers and which must not affect the colour.
    const std::uint32_t wideStored[] = {0x3FF00000, 0x00080000 | 0x200, 0xC00003FF};
    const COLORREF wideShown[] = {RGB(255, 0, 0), RGB(0, 128, 128), RGB(0, 0, 255)};
    wide32.pixel = [&](int x, int) { return wideStored[x]; };
    BmpFixture swapped32 = wide32;
    // The copy keeps the size, the top-down order and the depth, and changes only the header size
    // and the masks.
    swapped32.headerSize = 108;
    swapped32.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    swapped32.pixel = [](int x, int y) { return std::uint32_t(Pattern(x, y)); };  // COLORREF is 0x00BBGGRR

    std::vector<COLORREF> core = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    // The added entries are black and no pixel uses them; they are there so that the pixel data
    // starts where a full palette ends.
    core.resize(256);  // a core header has no colour count: the palette is full
    struct Case {
        const char* what;
        Bytes file;
        int width, height;
        std::function<COLORREF(int, int)> expected;
    };
    // In the core files the first stored row is the bottom one, y = 1. The 8-bit rows are three
    // indexes and one padding byte: 0 1 2 below and 2 1 0 above, hence core[x] and core[2 - x].
    // The 24-bit rows are one pixel, blue first, and one padding byte.
    const Case cases[] = {
        {"1-bit", MakeBmp(mono), 19, 3, [&](int x, int y) { return two[(x * 7 + y) % 3 == 0]; }},
        {"1-bit, one colour", MakeBmp(oneColour), 19, 3,
         [&](int x, int y) { return (x * 7 + y) % 3 == 0 ? RGB(0, 0, 0) : RGB(9, 9, 9); }},
        {"16-bit 5-5-5", MakeBmp(plain16), 5, 2, [&](int x, int) { return rgb555[x].shown; }},
        {"16-bit masks 5-6-5", MakeBmp(masked16), 5, 2, [&](int x, int) { return rgb565[x].shown; }},
        {"32-bit masks of 10 bits, top-down", MakeBmp(wide32), 3, 2, [&](int x, int) { return wideShown[x]; }},
        {"32-bit masks in reverse order", MakeBmp(swapped32), 3, 2, Pattern},
        {"core header, 8-bit", MakeCoreBmp(3, 2, 8, core, {0, 1, 2, 0, 2, 1, 0, 0}), 3, 2,
         [&](int x, int y) { return core[y == 1 ? x : 2 - x]; }},
        {"core header, 24-bit", MakeCoreBmp(1, 2, 24, {}, {3, 2, 1, 0, 6, 5, 4, 0}), 1, 2,
         [](int, int y) { return y == 1 ? RGB(1, 2, 3) : RGB(4, 5, 6); }},
    };
    // Each layout is written, loaded and compared in turn under the same file name; the trace
    // tells which one failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectLoads(Write("case.bmp", c.file), c.width, c.height, c.expected);
    }
}

TEST_F(BitmapFileTest, AcceptsTheLargestSideAndPathBytes) {
    BmpFixture fixture;
    // The largest width that is accepted; one more, 32769, is among the refused files further
    // down. Only the width of the loaded image is checked here, not its pixels.
    fixture.width = 32768;
    fixture.pixel = [](int x, int) { return std::uint32_t(x == 32767 ? RGB(9, 8, 7) : RGB(1, 2, 3)); };
    CBitmap wide;
    ASSERT_TRUE(wide.Attach(Load(Write("wide.bmp", MakeBmp(fixture)))));
    BITMAP info{};
    wide.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 32768);

    BmpFixture small;
    small.pixel = [](int, int) { return std::uint32_t(RGB(7, 7, 7)); };
    // The name holds a space and characters that take two and three bytes in UTF-8, so the path
    // has to reach the file system byte for byte.
    ExpectLoads(Write("caf\xC3\xA9 \xE2\x82\xAC.bmp", MakeBmp(small)), 1, 1, [](int, int) { return RGB(7, 7, 7); });
}

// A file whose pixel data is said to start at `offBits`, cut to end where
// that data ends.
Bytes WithDataAt(Bytes b, std::uint32_t offBits) {
    // The old offset is read from its two low bytes only, which is enough for offsets below 65536.
    // An 8-bit file of 13 by 7 with four colours has rows of 16 bytes, so 112 bytes from offset
    // 70; moved to 54, the file is cut to 166 bytes. The bytes do not move, so the data now begins
    // with the palette.
    const std::uint32_t dataSize = std::uint32_t(b.size()) - (b[10] | b[11] << 8);
    Set32(b, 10, offBits);
    b.resize(offBits + dataSize);
    Set32(b, 2, std::uint32_t(b.size()));
    return b;
}

Bytes FromHex(const char* hex) {
    Bytes b;
    // Reads two digits at a time and stops before a single digit left at the end. Text that is not
    // hexadecimal makes stoi throw.
    for (; hex[0] && hex[1]; hex += 2)
        b.push_back((unsigned char)std::stoi(std::string(hex, 2), nullptr, 16));
    return b;
}

// Pixel data that starts inside the masks or the palette must never leave
// pixels that the file does not define: loaded under two different fill
// patterns for fresh memory, such a file is refused both times or gives the
// same pixels both times.
TEST_F(BitmapFileTest, PixelDataOverlappingMasksOrPaletteNeverShowsStaleMemory) {
    const std::vector<COLORREF> four = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(1, 2, 3)};
    BmpFixture mono;
    mono.width = 13;
    mono.height = 7;
    mono.bits = 1;
    mono.palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
    mono.pixel = [](int x, int y) { return std::uint32_t((x + y) % 2); };
    BmpFixture eight = mono;
    eight.bits = 8;
    eight.palette = four;
    eight.pixel = [](int x, int y) { return std::uint32_t((x * y) % 4); };
    BmpFixture nibbles = eight;
    nibbles.bits = 4;
    BmpFixture rgb16;
    rgb16.width = 9;
    rgb16.height = 6;
    rgb16.bits = 16;
    rgb16.compression = 3;
    rgb16.masks = {0xF800, 0x07E0, 0x001F};
    rgb16.pixel = [](int x, int y) { return std::uint32_t(x * 3000 + y * 77); };
    BmpFixture rgb32 = rgb16;
    rgb32.bits = 32;
    rgb32.masks = {0xFF0000, 0xFF00, 0xFF};
    BmpFixture trueColour;
    trueColour.width = 11;
    trueColour.height = 5;
    trueColour.palette = four;  // an optional palette in front of the pixels
    trueColour.pixel = [](int x, int y) { return std::uint32_t(Pattern(x, y)); };

    // The headers end at 54, so the offsets follow from there: 58 is the second palette entry, 66
    // the fourth, 62 the third mask, and 60 falls in the middle of the second palette entry.
    const std::pair<const char*, Bytes> cases[] = {
        {"1-bit, data at the palette",
         FromHex("424d360000000000000036000000280000000d00000007000000010001000000000000fa0000130b000001380000000000"
                 "000001000036ff0000000000000000000000000000000000000000000000000000")},
        {"1-bit, data at the second colour", WithDataAt(MakeBmp(mono), 58)},
        {"8-bit, data at the palette", WithDataAt(MakeBmp(eight), 54)},
        {"8-bit, data at the last colour", WithDataAt(MakeBmp(eight), 66)},
        {"4-bit, data inside the palette", WithDataAt(MakeBmp(nibbles), 58)},
        {"16-bit, data at the masks", WithDataAt(MakeBmp(rgb16), 54)},
        {"32-bit, data at the blue mask", WithDataAt(MakeBmp(rgb32), 62)},
        {"24-bit, data inside its palette", WithDataAt(MakeBmp(trueColour), 60)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = Write("case.bmp", bytes);
        // 0x11 and 0xEE differ in every bit, so a pixel taken from memory that the file never
        // filled should not come out the same in both loads.
        const std::optional<std::vector<COLORREF>> first = LoadUnder(path, 0x11);
        const std::optional<std::vector<COLORREF>> second = LoadUnder(path, 0xEE);
        // Whether such a file is accepted is left open; only the two answers have to agree. The
        // pixels are compared when both loads gave an image.
        EXPECT_EQ(first.has_value(), second.has_value());
        if (first && second) {
            EXPECT_EQ(*first, *second);
        }
    }
}

TEST_F(BitmapFileTest, AnImageThatCannotBeAllocatedRefusesTheFile) {
    BmpFixture trueColour;
    trueColour.width = 3;
    trueColour.height = 2;
    BmpFixture paletted = trueColour;
    paletted.bits = 8;
    paletted.palette = {RGB(1, 2, 3)};
    // One file for each way of storing pixels: true colour, palette indexes and run-length. All
    // are written before any allocation is made to fail.
    const std::string files[] = {Write("24.bmp", MakeBmp(trueColour)), Write("8.bmp", MakeBmp(paletted)),
                                 Write("rle.bmp", MakeRle8(3, 2, paletted.palette, {3, 0, 0, 1}))};
    for (const auto how : {ScopedFailingBitmapAllocation::Throws, ScopedFailingBitmapAllocation::GivesNothing}) {
        for (const std::string& path : files) {
            SCOPED_TRACE(path + (how == ScopedFailingBitmapAllocation::Throws ? " (throws)" : " (no image)"));
            // The failure lasts as long as this object, so it ends with each round of the loop.
            ScopedFailingBitmapAllocation failing(how);
            HANDLE loaded = nullptr;
            // An exception from the allocation must end inside the load and come out as a null
            // handle. TearDown then checks that the abandoned loads left no resources behind.
            EXPECT_NO_THROW(loaded = Load(path));
            EXPECT_EQ(loaded, nullptr);
        }
    }
    // With allocation working again the same file loads, which shows that the failure caused the
    // refusals and not the file.
    HANDLE loaded = Load(files[2]);
    EXPECT_NE(loaded, nullptr);
    ::DeleteObject(loaded);
}

TEST_F(BitmapFileTest, RefusesWhatIsNotAWholeValidBitmap) {
    BmpFixture base;
    base.width = 4;
    base.height = 4;
    base.pixel = [](int x, int y) { return std::uint32_t(Pattern(x, y)); };
    const Bytes good = MakeBmp(base);
    // Copies the good file and changes a single field, so that nothing else can be the reason for
    // a refusal. The size is 2 for 16-bit fields, because writing four bytes would spill into the
    // field behind.
    auto patched = [&](std::size_t at, std::uint32_t value, int size = 4) {
        Bytes b = good;
        for (int i = 0; i < size; ++i)
            b[at + i] = (value >> (8 * i)) & 255;
        return b;
    };
    Bytes truncated = good;
    truncated.pop_back();
    BmpFixture wide = base;
    wide.width = 32769;
    wide.height = 1;
    // Lends only its palette. The file below is an ordinary 2 by 2 run-length bitmap until its
    // height is replaced by -2, which asks for the top-down order that is refused together with
    // this compression.
    BmpFixture rleTopDown;
    rleTopDown.bits = 8;
    rleTopDown.palette = {RGB(0, 0, 0)};
    Bytes topDownRle = MakeRle8(2, 2, rleTopDown.palette, {2, 0, 0, 1});
    Set32(topDownRle, 22, std::uint32_t(-2));
    BmpFixture paletted = base;
    paletted.bits = 8;
    paletted.palette = {RGB(0, 0, 0), RGB(1, 1, 1)};
    // All 300 entries are in the file, so only the depth's limit keeps them
    // out of a palette that holds 256.
    BmpFixture overfullPalette;
    overfullPalette.width = 16;
    overfullPalette.height = 7;
    overfullPalette.bits = 8;
    overfullPalette.palette.assign(300, RGB(9, 9, 9));
    const Bytes overfull = MakeBmp(overfullPalette);
    // 54 bytes of headers, 300 × 4 of palette and 7 rows of 16 make 1366. This makes sure that the
    // fixture really wrote all 300 entries; otherwise the file could be refused for being too
    // short.
    ASSERT_EQ(overfull.size(), 1366u);

    // Two of the palette cases start from a 4 by 4 file with two colours, 54 + 8 + 16 = 78 bytes
    // long. A count of 300 exceeds the 256 that 8 bits allow. A count of 200 is within that limit,
    // but its 800 bytes are not in the file.
    const std::pair<const char*, Bytes> cases[] = {
        {"a PNG renamed .bmp", kPng},
        {"pixel data one byte short", truncated},
        {"header only", Bytes(good.begin(), good.begin() + 54)},
        {"empty file", Bytes{}},
        {"signature", patched(0, 'B' | ('A' << 8), 2)},
        {"header size", patched(14, 41)},
        {"huge dimensions", patched(18, 100000) },
        {"huge height", patched(22, 0x7FFFFFFF)},
        {"zero width", patched(18, 0)},
        {"zero height", patched(22, 0)},
        {"side above the limit", MakeBmp(wide)},
        {"bit depth 7", patched(28, 7, 2)},
        {"two planes", patched(26, 2, 2)},
        {"JPEG compression", patched(30, 4)},
        {"unknown compression", patched(30, 99)},
        {"pixel data offset past the end", patched(10, std::uint32_t(good.size()))},
        {"pixel data offset inside the header", patched(10, 20)},
        {"run-length, top-down", topDownRle},
        {"palette larger than the depth allows", [&] { Bytes b = MakeBmp(paletted); Set32(b, 46, 300); return b; }()},
        {"300 palette entries at 8 bits, all in the file", overfull},
        {"palette past the end of the file", [&] { Bytes b = MakeBmp(paletted); Set32(b, 46, 200); return b; }()},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string path = Write("case.bmp", bytes);
        EXPECT_EQ(Load(path), nullptr) << name;
    }
    // Paths that lead to no bitmap file must give null as well: a missing file, a directory and an
    // empty path.
    EXPECT_EQ(Load((dir / "missing.bmp").string()), nullptr);
    EXPECT_EQ(Load(dir.string()), nullptr);  // a directory
    EXPECT_EQ(Load(""), nullptr);
    const std::string valid = Write("valid.bmp", good);
    // The file itself is good here; the wrong image type, and then the missing load-from-file
    // flag, are what lead to the refusal.
    EXPECT_EQ(::LoadImageA(nullptr, valid.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(::LoadImageA(nullptr, valid.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);  // not a resource name
    HANDLE loaded = Load(valid);
    EXPECT_NE(loaded, nullptr);
    // Exactly one bitmap more than at the start, so none of the refused loads above left one
    // behind.
    EXPECT_EQ(GetResourceCounts().bitmaps, before.bitmaps + 1);
    ::DeleteObject(loaded);
}

// A named pipe with no writer would hold a blocking open until something
// writes to it; a device never ends. Each must be refused at once.
TEST_F(BitmapFileTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
    BmpFixture picture;
    picture.width = 2;
    picture.height = 2;
    const std::string fifo = (dir / "pipe.bmp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A link counts as what it points to: this one must be refused like the pipe, while the link
    // to a regular file at the end must load.
    const std::string linkToFifo = (dir / "link.bmp").string();
    fs::create_symlink(fifo, linkToFifo);
    const std::pair<const char*, std::string> cases[] = {
        {"a named pipe without a writer", fifo},
        {"a link to the named pipe", linkToFifo},
        {"/dev/zero", "/dev/zero"},
        {"/dev/null", "/dev/null"},
        {"a directory", dir.string()},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        // The load runs on its own thread, so that a blocked open can be noticed here instead of
        // hanging the test. The path is copied into the lambda under its own name, as C++17 does
        // not allow a structured binding to be captured directly.
        std::future<HBITMAP> loading = std::async(std::launch::async, [path = path] { return Load(path); });
        // Five seconds is only the limit for calling the load stuck; a refusal that comes at once
        // costs no waiting.
        if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the load waits";
            // A writer that comes and goes lets the blocked open return.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // Opening a pipe for writing without blocking fails when nobody has it open for
            // reading, so there may be nothing to close.
            if (writer >= 0)
                ::close(writer);
        }
        // get waits for the thread to finish, which is why a stuck load has to be released first.
        EXPECT_EQ(loading.get(), nullptr);
    }
    const std::string file = Write("picture.bmp", MakeBmp(picture));
    const std::string linkToFile = (dir / "file-link.bmp").string();
    fs::create_symlink(file, linkToFile);
    HANDLE loaded = Load(linkToFile);
    EXPECT_NE(loaded, nullptr);
    ::DeleteObject(loaded);
}

}  // namespace
