#include "platform/Icon.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kId = 4000;

// A 4 x 3 image: a row of red, a row with transparency at both ends, a row
// of the last palette colour and black.
constexpr const char* kSmallRows[] = {
    "RRRR",
    ".kW.",
    "WkWk",
};
constexpr const char* kTinyRows[] = {"B.", ".B"};

HINSTANCE Module() { return AfxFindResourceHandle(MAKEINTRESOURCE(kId), RT_GROUP_ICON); }

TEST(Icon, RegisteredArtLoadsAsFourBitImagesWithMask) {
    const ICONIMAGEART art[] = {{4, 3, kSmallRows}, {2, 2, kTinyRows}};
    ASSERT_TRUE(AfxRegisterIcon(kId, art, 2));
    HICON icon = LoadIconA(Module(), MAKEINTRESOURCE(kId));
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(AfxGetIconImageCount(icon), 2);

    ICONIMAGEINFO info{};
    ASSERT_TRUE(AfxGetIconImageInfo(icon, 0, &info));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.bitsPerPixel, 4);
    ASSERT_TRUE(AfxGetIconImageInfo(icon, 1, &info));
    EXPECT_EQ(info.width, 2);

    EXPECT_EQ(AfxGetIconPixel(icon, 0, 0, 0), 9);   // R, red
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 0, 1), -1);  // transparent
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 1, 1), 0);   // k, black
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 2, 1), 15);  // W, white
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 3, 1), -1);
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 3, 2), 0);
    EXPECT_EQ(AfxGetIconPixel(icon, 1, 0, 0), 12);  // B, blue
    EXPECT_EQ(AfxGetIconPixel(icon, 1, 1, 0), -1);

    // Outside the images.
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 4, 0), -2);
    EXPECT_EQ(AfxGetIconPixel(icon, 0, 0, -1), -2);
    EXPECT_EQ(AfxGetIconPixel(icon, 2, 0, 0), -2);
    EXPECT_EQ(AfxGetIconPixel(nullptr, 0, 0, 0), -2);
    EXPECT_FALSE(AfxGetIconImageInfo(icon, 2, &info));
}

TEST(Icon, EveryPaletteCharacterMapsToItsIndex) {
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
    EXPECT_EQ(AfxGetIconPixel(old, 0, 0, 0), 12);
    EXPECT_EQ(AfxGetIconPixel(fresh, 0, 0, 0), 9);
}

TEST(Icon, BadArtRegistersNothing) {
    constexpr const char* shortRow[] = {"RRRR", "RRR", "RRRR"};
    constexpr const char* longRow[] = {"RRRR", "RRRRR", "RRRR"};
    constexpr const char* unknownChar[] = {"RRRR", "RxRR", "RRRR"};
    constexpr const char* nullRow[] = {"RRRR", nullptr, "RRRR"};
    const ICONIMAGEART cases[] = {
        {4, 3, shortRow}, {4, 3, longRow}, {4, 3, unknownChar}, {4, 3, nullRow},
        {0, 3, kSmallRows}, {4, 0, kSmallRows}, {-1, 3, kSmallRows}, {4, 3, nullptr},
        {257, 3, kSmallRows},
    };
    UINT id = kId + 10;
    for (const ICONIMAGEART& art : cases) {
        // A good image first: one bad image spoils the whole icon.
        const ICONIMAGEART pair[] = {{2, 2, kTinyRows}, art};
        EXPECT_FALSE(AfxRegisterIcon(id, pair, 2)) << "width " << art.width << " height " << art.height;
        EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCE(id)), nullptr);
        ++id;
    }
    const ICONIMAGEART good[] = {{2, 2, kTinyRows}};
    EXPECT_FALSE(AfxRegisterIcon(id, nullptr, 1));
    EXPECT_FALSE(AfxRegisterIcon(id, good, 0));
    EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCE(id)), nullptr);
}

}  // namespace
