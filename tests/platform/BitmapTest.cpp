// Loading Windows bitmap files: what is accepted, what is refused, and that
// accepted files give exactly their pixels. Fixtures are written at run time.
#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/ResourceCounts.h"
#include "platform/testing/BitmapFiles.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void Set32(Bytes& b, std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 255; }

using BmpFixture = BmpImage;

// An 8-bit run-length bitmap with the given stream.
Bytes MakeRle8(int width, int height, const std::vector<COLORREF>& palette, const Bytes& stream) {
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
        dir = fs::temp_directory_path() / ("wickmere-bmp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        before = GetResourceCounts();
    }
    void TearDown() override {
        fs::remove_all(dir);
        EXPECT_EQ(GetResourceCounts(), before);
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    static HBITMAP Load(const std::string& path) {
        return static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                 LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
    }
    // Loads the file and checks its size and every pixel.
    void ExpectLoads(const std::string& path, int width, int height, const std::function<COLORREF(int, int)>& expected) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.Attach(Load(path))) << path;
        BITMAP info{};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(info.bmWidth, width);
        EXPECT_EQ(info.bmHeight, height);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (dc.GetPixel(x, y) != expected(x, y) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << dc.GetPixel(x, y);
        dc.SelectObject(old);
    }
    fs::path dir;
    ResourceCounts before;
};

COLORREF Pattern(int x, int y) { return RGB(x * 40, y * 60, 100 + x + y); }

TEST_F(BitmapFileTest, TrueColourBottomUpAndTopDown) {
    BmpFixture fixture;
    fixture.width = 5;  // rows of 15 bytes, padded to 16
    fixture.height = 3;
    fixture.pixel = [](int x, int y) { return std::uint32_t(Pattern(x, y)); };
    ExpectLoads(Write("bottom-up.bmp", MakeBmp(fixture)), 5, 3, Pattern);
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
    fixture.pixel = [](int x, int y) { return std::uint32_t((x + y) % 4); };
    ExpectLoads(Write("8-bit.bmp", MakeBmp(fixture)), 6, 4, [&](int x, int y) { return palette[(x + y) % 4]; });
    fixture.bits = 4;
    fixture.height = -4;
    ExpectLoads(Write("4-bit.bmp", MakeBmp(fixture)), 6, 4, [&](int x, int y) { return palette[(x + y) % 4]; });

    // Bottom row: a run of three 1s; top row: 2 1 2 literally, then the end.
    const Bytes stream = {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1};
    ExpectLoads(Write("rle.bmp", MakeRle8(3, 2, palette, stream)), 3, 2,
                [&](int x, int y) { return y == 1 ? palette[1] : palette[x % 2 ? 1 : 2]; });
    // Data that stops early leaves the rest at colour 0, never undefined.
    const Bytes early = {2, 3, 0, 0};
    ExpectLoads(Write("rle-short.bmp", MakeRle8(4, 3, palette, early)), 4, 3,
                [&](int x, int y) { return y == 2 && x < 2 ? palette[3] : palette[0]; });
}

TEST_F(BitmapFileTest, AcceptsTheLargestSideAndPathBytes) {
    BmpFixture fixture;
    fixture.width = 32768;
    fixture.pixel = [](int x, int) { return std::uint32_t(x == 32767 ? RGB(9, 8, 7) : RGB(1, 2, 3)); };
    CBitmap wide;
    ASSERT_TRUE(wide.Attach(Load(Write("wide.bmp", MakeBmp(fixture)))));
    BITMAP info{};
    wide.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 32768);

    BmpFixture small;
    small.pixel = [](int, int) { return std::uint32_t(RGB(7, 7, 7)); };
    ExpectLoads(Write("caf\xC3\xA9 \xE2\x82\xAC.bmp", MakeBmp(small)), 1, 1, [](int, int) { return RGB(7, 7, 7); });
}

TEST_F(BitmapFileTest, RefusesWhatIsNotAWholeValidBitmap) {
    BmpFixture base;
    base.width = 4;
    base.height = 4;
    base.pixel = [](int x, int y) { return std::uint32_t(Pattern(x, y)); };
    const Bytes good = MakeBmp(base);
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
    BmpFixture rleTopDown;
    rleTopDown.bits = 8;
    rleTopDown.palette = {RGB(0, 0, 0)};
    Bytes topDownRle = MakeRle8(2, 2, rleTopDown.palette, {2, 0, 0, 1});
    Set32(topDownRle, 22, std::uint32_t(-2));
    BmpFixture paletted = base;
    paletted.bits = 8;
    paletted.palette = {RGB(0, 0, 0), RGB(1, 1, 1)};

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
        {"palette past the end of the file", [&] { Bytes b = MakeBmp(paletted); Set32(b, 46, 200); return b; }()},
    };
    for (const auto& [name, bytes] : cases) {
        const std::string path = Write("case.bmp", bytes);
        EXPECT_EQ(Load(path), nullptr) << name;
    }
    EXPECT_EQ(Load((dir / "missing.bmp").string()), nullptr);
    EXPECT_EQ(Load(dir.string()), nullptr);  // a directory
    EXPECT_EQ(Load(""), nullptr);
    const std::string valid = Write("valid.bmp", good);
    EXPECT_EQ(::LoadImageA(nullptr, valid.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(::LoadImageA(nullptr, valid.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);  // not a resource name
    HANDLE loaded = Load(valid);
    EXPECT_NE(loaded, nullptr);
    EXPECT_EQ(GetResourceCounts().bitmaps, before.bitmaps + 1);
    ::DeleteObject(loaded);
}

}  // namespace
