#include "app/Resource.h"
#include "app/Resources.h"
#include "platform/Icon.h"
#include "platform/VersionInfo.h"
#include "platform/testing/IconTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class Resources : public ::testing::Test {
protected:
    void SetUp() override { RegisterWickmereResources(); }
    static HICON MainIcon() {
        return LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON), MAKEINTRESOURCE(IDR_MAINFRAME));
    }
};

TEST_F(Resources, MainIconHasA32AndA16PixelImageWithTransparency) {
    HICON icon = MainIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(AfxGetIconImageCount(icon), 2);
    const int sizes[] = {32, 16};
    for (int image = 0; image < 2; ++image) {
        ICONIMAGEINFO info{};
        ASSERT_TRUE(AfxGetIconImageInfo(icon, image, &info));
        EXPECT_EQ(info.width, sizes[image]);
        EXPECT_EQ(info.height, sizes[image]);
        EXPECT_EQ(info.bitsPerPixel, 4);
        int transparent = 0, opaque = 0;
        for (int y = 0; y < info.height; ++y)
            for (int x = 0; x < info.width; ++x)
                (AfxGetIconPixel(icon, image, x, y) == -1 ? transparent : opaque)++;
        EXPECT_GT(transparent, 0) << "image " << image;
        EXPECT_GT(opaque, info.width * info.height / 2) << "image " << image;
    }
}

TEST_F(Resources, RegisteringTwiceKeepsTheSameIcon) {
    HICON icon = MainIcon();
    RegisterWickmereResources();
    EXPECT_EQ(MainIcon(), icon);
}

// The desktop's PNG icons are made from the icon art by tools/make_icons;
// this catches art that changed without the PNGs being made again.
TEST_F(Resources, DesktopIconsMatchTheIconArt) {
    const char* source = std::getenv("WICKMERE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (int size : {16, 32, 64, 128, 256}) {
        std::string path = std::string(source) + "/resources/icons/wickmere-" + std::to_string(size) + ".png";
        EXPECT_TRUE(IconMatchesPng(MainIcon(), size, path.c_str())) << path << " differs; run tools/make_icons resources/icons";
    }
}

TEST_F(Resources, VersionRecordIs1001InUsEnglishUnicode) {
    const VERSIONRECORD* record = AfxGetVersionRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(AfxFormatVersion(record->fileVersion), "1.0.0.1");
    EXPECT_EQ(AfxFormatVersion(record->productVersion), "1.0.0.1");
    EXPECT_EQ(record->language, 0x0409);
    EXPECT_EQ(record->codePage, 1200);
    EXPECT_EQ(AfxGetVersionText("ProductName"), "Wickmere");
    EXPECT_EQ(AfxGetVersionText("FileVersion"), "1.0.0.1");
    EXPECT_EQ(AfxGetVersionText("NoSuchField"), "");
}

}  // namespace
