/*
 * Turns icon art written as rows of characters into icons and checks the result by reading pixels
 * back and by drawing. The tests first register art under a number, then load a handle for that
 * number and examine the handle; refused art shows up as a null handle. Registrations are not
 * undone here, so each test uses its own offset from a common base number to stay independent of
 * the others. Pixel queries return a palette index, or a negative value for a transparent or
 * missing pixel.
 */
#include "platform/gdi/DC.h"
#include "platform/window/Icon.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kId = 4000;

// A 4 x 3 image: a row of red, a row with transparency at both ends, a row
// of the last palette colour and black.
constexpr const char* kSmallRows[] = {
    "RRRR",
    ".kW.",
    "WkWk",
};
// Blue on the diagonal and transparent elsewhere. Its first pixel differs from that of kSmallRows,
// so the two images can be told apart by pixel 0,0 alone.
constexpr const char* kTinyRows[] = {"B.", ".B"};

// Looks up the module through kId even when the caller loads another number, so it relies on all
// these icons living in the same module.
HINSTANCE Module() { return AfxFindResourceHandle(MAKEINTRESOURCE(kId), RT_GROUP_ICON); }

TEST(Icon, RegisteredArtLoadsAsFourBitImagesWithMask) {
    // The order in this array gives the image index used below: 0 is the 4 x 3 image, 1 the 2 x 2
    // one.
    const ICONIMAGEART art[] = {{4, 3, kSmallRows}, {2, 2, kTinyRows}};
    ASSERT_TRUE(AfxRegisterIcon(kId, art, 2));
    HICON icon = LoadIconA(Module(), MAKEINTRESOURCE(kId));
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(AfxGetIconImageCount(icon), 2);

    ICONIMAGEINFO info{};
    ASSERT_TRUE(AfxGetIconImageInfo(icon, 0, &info));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 3);
    // Four bits give the 16 colours of the palette; transparency is kept apart from them in the
    // mask.
    EXPECT_EQ(info.bitsPerPixel, 4);
    ASSERT_TRUE(AfxGetIconImageInfo(icon, 1, &info));
    EXPECT_EQ(info.width, 2);

    EXPECT_EQ(AfxGetIconPixel(icon, 0, 0, 0), 9);   // R, red
    // The arguments after the image index are x, then y. Transparent is -1 and not 0, because 0 is
    // black.
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 0, 1), -1);  // transparent
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 1, 1), 0);   // k, black
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 2, 1), 15);  // W, white
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 3, 1), -1);
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 3, 2), 0);
    EXPECT_EQ(AfxGetIconPixel(icon, 1, 0, 0), 12);  // B, blue
    EXPECT_EQ(AfxGetIconPixel(icon, 1, 1, 0), -1);

    // Outside the images.
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 4, 0), -2);
    // -2 stands for a pixel that does not exist, whether the position, the image index or the
    // handle is wrong, and so stays distinct from transparent.
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 0, -1), -2);
    EXPECT_EQ(AfxGetIconPixel(icon, 2, 0, 0), -2);
    EXPECT_EQ(AfxGetIconPixel(nullptr, 0, 0, 0), -2);
    EXPECT_FALSE(AfxGetIconImageInfo(icon, 2, &info));
}

TEST(Icon, EveryPaletteCharacterMapsToItsIndex) {
    // The key string itself serves as the only row of a 16 x 1 image, so column i must come back
    // as index i.
    const char* row = ICON_PALETTE_KEY;
    const ICONIMAGEART art[] = {{16, 1, &row}};
    ASSERT_TRUE(AfxRegisterIcon(kId + 1, art, 1));
    HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(kId + 1));
    ASSERT_NE(icon, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(AfxGetIconPixel(icon, 0, i, 0), i) << "character " << ICON_PALETTE_KEY[i];
}

TEST(Icon, LoadingIsSharedAndAcceptsNumberedNames) {
    const ICONIMAGEART art[] = {{2, 2, kTinyRows}};
    ASSERT_TRUE(AfxRegisterIcon(kId + 2, art, 1));
    HICON first = LoadIconA(Module(), MAKEINTRESOURCE(kId + 2));
    EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCE(kId + 2)), first);
    // "#" followed by decimal digits means the same as the number: kId + 2 is 4002. Trailing
    // characters, a missing number or a missing "#" make the lookup fail.
    EXPECT_EQ(LoadIconA(Module(), "#4002"), first);
    EXPECT_EQ(LoadIconA(Module(), "#4002x"), nullptr);
    EXPECT_EQ(LoadIconA(Module(), "#"), nullptr);
    EXPECT_EQ(LoadIconA(Module(), "4002"), nullptr);
    EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCE(kId + 99)), nullptr);
    // Only the program's module holds the program's icons.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCE(kId + 2)), nullptr);
    EXPECT_EQ(AfxGetInstanceHandle(), Module());
}

TEST(Icon, ReplacingAnIconKeepsOldHandlesValid) {
    const ICONIMAGEART before[] = {{2, 2, kTinyRows}};
    const ICONIMAGEART after[] = {{4, 3, kSmallRows}};
    ASSERT_TRUE(AfxRegisterIcon(kId + 3, before, 1));
    HICON old = LoadIconA(Module(), MAKEINTRESOURCE(kId + 3));
    ASSERT_TRUE(AfxRegisterIcon(kId + 3, after, 1));
    HICON fresh = LoadIconA(Module(), MAKEINTRESOURCE(kId + 3));
    EXPECT_NE(fresh, old);
    // The old handle still shows the blue of the tiny image, 12, while a new load shows the red of
    // the replacement, 9. Replacing must not change or free an icon that is in use.
    EXPECT_EQ(AfxGetIconPixel(old, 0, 0, 0), 12);
    EXPECT_EQ(AfxGetIconPixel(fresh, 0, 0, 0), 9);
}

TEST(Icon, BadArtRegistersNothing) {
    constexpr const char* shortRow[] = {"RRRR", "RRR", "RRRR"};
    constexpr const char* longRow[] = {"RRRR", "RRRRR", "RRRR"};
    constexpr const char* unknownChar[] = {"RRRR", "RxRR", "RRRR"};
    constexpr const char* nullRow[] = {"RRRR", nullptr, "RRRR"};
    // The bad rows stand in the middle, so checking only the first or last row would miss them.
    const ICONIMAGEART cases[] = {
        {4, 3, shortRow}, {4, 3, longRow}, {4, 3, unknownChar}, {4, 3, nullRow},
        {0, 3, kSmallRows}, {4, 0, kSmallRows}, {-1, 3, kSmallRows}, {4, 3, nullptr},
        {257, 3, kSmallRows},
    };
    // Each case gets an unused number; otherwise an icon registered by an earlier case could be
    // mistaken for its own.
    UINT id = kId + 10;
    for (const ICONIMAGEART& art : cases) {
        // A good image first: one bad image spoils the whole icon.
        const ICONIMAGEART pair[] = {{2, 2, kTinyRows}, art};
        EXPECT_FALSE(AfxRegisterIcon(id, pair, 2)) << "width " << art.width << " height " << art.height;
        // Nothing may load, not even the good first image on its own.
        EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCE(id)), nullptr);
        ++id;
    }
    const ICONIMAGEART good[] = {{2, 2, kTinyRows}};
    // After nine cases `id` is 4019, which no case has used.
    EXPECT_FALSE(AfxRegisterIcon(id, nullptr, 1));
    EXPECT_FALSE(AfxRegisterIcon(id, good, 0));
    EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCE(id)), nullptr);
}

TEST(Icon, DrawIconDrawsTheIconSizedImageThroughItsMask) {
    // 32 x 32: the left half transparent, the right half blue with one red
    // row; and a 16 x 16 image of white that must not be the one drawn.
    std::vector<std::string> rows(32);
    for (int y = 0; y < 32; ++y) rows[std::size_t(y)] = std::string(16, '.') + std::string(16, y == 5 ? 'R' : 'B');
    std::vector<const char*> big;
    // These pointers refer to the strings in `rows`, which therefore must not change or go away
    // before the art is registered.
    for (const auto& row : rows) big.push_back(row.c_str());
    std::vector<std::string> whiteRows(16, std::string(16, 'W'));
    std::vector<const char*> small;
    for (const auto& row : whiteRows) small.push_back(row.c_str());
    // The white image comes first, so code that simply takes the first one would draw white and
    // fail.
    const ICONIMAGEART art[] = {{16, 16, small.data()}, {32, 32, big.data()}};
    ASSERT_TRUE(AfxRegisterIcon(kId + 50, art, 2));
    HICON icon = LoadIconA(Module(), MAKEINTRESOURCE(kId + 50));
    // The art and all positions below assume this size, so the test stops if it differs.
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);

    // Taken after registering and loading, so that only what drawing uses is compared.
    ResourceCounts before = GetResourceCounts();
    {
        HDC screen = GetDC(nullptr);
        CDC dc;
        ASSERT_TRUE(dc.Attach(CreateCompatibleDC(screen)));
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 48);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // Green does not occur in the icon, so a green pixel was certainly left alone.
        dc.FillSolidRect(0, 0, 48, 48, RGB(0, 255, 0));
        EXPECT_TRUE(DrawIcon(dc, 4, 6, icon));
        EXPECT_EQ(dc.GetPixel(4 + 3, 6 + 10), RGB(0, 255, 0));   // transparent half
        EXPECT_EQ(dc.GetPixel(4 + 20, 6 + 10), RGB(0, 0, 255));  // blue
        EXPECT_EQ(dc.GetPixel(4 + 20, 6 + 5), RGB(255, 0, 0));   // the red row
        EXPECT_EQ(dc.GetPixel(4 + 31, 6 + 31), RGB(0, 0, 255));  // last pixel of the icon
        // The icon covers columns 4 to 35, and this is column 36.
        EXPECT_EQ(dc.GetPixel(4 + 32, 6 + 31), RGB(0, 255, 0));  // just past it
        EXPECT_EQ(dc.GetPixel(4 + 20, 6 + 32), RGB(0, 255, 0));
        // Partly off the surface is fine; nothing to draw with fails.
        EXPECT_TRUE(DrawIcon(dc, -20, 40, icon));
        EXPECT_FALSE(DrawIcon(dc, 0, 0, nullptr));
        EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
        // The screen context has no surface to draw on.
        EXPECT_FALSE(DrawIcon(screen, 0, 0, icon));
        // Puts the old bitmap back before the deletion; the memory context itself goes with `dc`
        // at the end of the block.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
