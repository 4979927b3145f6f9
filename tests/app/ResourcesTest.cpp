/*
 * Checks the registered resources against fixed expected values: the main icon, the text of the
 * About menu item, two dialog templates and the version record. A fixture registers the resources
 * before each test, and the tests then look them up by id. Templates go through two shared
 * helpers, one for the dialog's own fields and one that walks its items in order. Two further
 * tests tie the resources to things kept elsewhere, the PNG icons on disk and the build's version
 * macro, so that neither side can change alone.
 */
#include "app/Resource.h"
#include "app/Resources.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/window/Icon.h"
#include "platform/base/String.h"
#include "platform/app/VersionInfo.h"
#include "platform/testing/IconTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Resources : public ::testing::Test {
protected:
    // Runs before each test, so tests sharing a process repeat the registration, which therefore
    // has to tolerate being repeated.
    void SetUp() override { RegisterWickmereResources(); }
    // Finds the module that holds the icon group, then loads from that module. Tests compare the
    // returned handle itself, so repeated loads are expected to give one and the same handle.
    static HICON MainIcon() {
        return LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON), MAKEINTRESOURCE(IDR_MAINFRAME));
    }
};

TEST_F(Resources, MainIconHasA32AndA16PixelImageWithTransparency) {
    HICON icon = MainIcon();
    ASSERT_NE(icon, nullptr);
    // Stops the test unless there are exactly two images, because the loop below indexes images 0
    // and 1 and pairs them with the sizes in that order.
    ASSERT_EQ(AfxGetIconImageCount(icon), 2);
    const int sizes[] = {32, 16};
    for (int image = 0; image < 2; ++image) {
        ICONIMAGEINFO info{};
        ASSERT_TRUE(AfxGetIconImageInfo(icon, image, &info));
        EXPECT_EQ(info.width, sizes[image]);
        EXPECT_EQ(info.height, sizes[image]);
        EXPECT_EQ(info.bitsPerPixel, 4);
        // A pixel value of -1 counts as transparent. More than half must be opaque: over 512 of
        // 1024 pixels in the 32-pixel image, over 128 of 256 in the 16-pixel one.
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
    const char* source = WICKMERE_SOURCE_DIR;
    // A mismatch does not end the loop, so one run names each PNG that is out of date.
    for (int size : {16, 32, 64, 128, 256}) {
        std::string path = std::string(source) + "/resources/icons/wickmere-" + std::to_string(size) + ".png";
        EXPECT_TRUE(IconMatchesPng(MainIcon(), size, path.c_str())) << path << " differs; run tools/make_icons resources/icons";
    }
}

TEST_F(Resources, AboutItemText) {
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_ABOUTBOX));
    EXPECT_EQ(text, "&About Wickmere...");
}

// Position and size are in dialog units, as the template stores them, not in pixels.
struct ItemExpectation {
    int id;
    const char* className;
    const char* text;
    int x, y, cx, cy;
    DWORD style;
};

void ExpectItems(const CDialogTemplate& dialog, std::initializer_list<ItemExpectation> items) {
    // A wrong count leaves this helper before the loop can index past the end of the dialog's
    // items.
    ASSERT_EQ(dialog.items.size(), items.size());
    std::size_t i = 0;
    for (const ItemExpectation& e : items) {
        const CDialogTemplateItem& item = dialog.items[i++];
        // Adds the expected text to failure messages, which would otherwise not tell which item
        // differed.
        SCOPED_TRACE(e.text);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.className, e.className);
        EXPECT_EQ(item.text, e.text);
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.y, e.y);
        EXPECT_EQ(item.cx, e.cx);
        EXPECT_EQ(item.cy, e.cy);
        EXPECT_EQ(item.style, e.style);
        EXPECT_EQ(item.exStyle, 0u);
    }
}

// Only what differs between the dialogs is a parameter; the zero position and the font settings
// are required of both.
void ExpectFrame(const CDialogTemplate& dialog, const char* caption, int cx, int cy, DWORD style, DWORD exStyle) {
    EXPECT_EQ(dialog.caption, caption);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.cx, cx);
    EXPECT_EQ(dialog.cy, cy);
    EXPECT_EQ(dialog.style, style);
    EXPECT_EQ(dialog.exStyle, exStyle);
    EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.weight, 0);
    EXPECT_FALSE(dialog.italic);
    EXPECT_EQ(dialog.charSet, 1);
}

TEST_F(Resources, MainDialogTemplate) {
    CDialogTemplate dialog;
    ASSERT_TRUE(AfxGetDialogTemplate(IDD_MAIN_DIALOG, &dialog));
    ExpectFrame(dialog, "CBranchPane", 250, 158, 0x92CF0040, 0x00040000);
    ExpectItems(dialog, {{1000, "STATIC", "Tree", 7, 7, 236, 144, 0x50020000}});
    // The view leaves the same margin on every side.
    const CDialogTemplateItem& tree = dialog.items[0];
    // With the expected values the right margin is 250 - 7 - 236 = 7 and the bottom one 158 - 7 -
    // 144 = 7, equal to the left and top.
    EXPECT_EQ(dialog.cx - tree.x - tree.cx, tree.x);
    EXPECT_EQ(dialog.cy - tree.y - tree.cy, tree.y);
}

TEST_F(Resources, AboutBoxTemplate) {
    CDialogTemplate dialog;
    ASSERT_TRUE(AfxGetDialogTemplate(IDD_ABOUTBOX, &dialog));
    ExpectFrame(dialog, "About Wickmere", 235, 55, 0x80C800C0, 0);
    ExpectItems(dialog, {
        {-1, "STATIC", "#128", 11, 17, 20, 20, 0x50000003},
        {-1, "STATIC", "Wickmere Version 1.0", 40, 10, 119, 8, 0x50020080},
        {1, "BUTTON", "OK", 178, 7, 50, 14, 0x50030001},
    });
    // The icon control names the application icon.
    EXPECT_EQ(LoadIconA(AfxGetResourceHandle(), dialog.items[0].text.c_str()), MainIcon());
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
    // An unknown field gives an empty text, so a caller cannot tell it from a field that is
    // present but empty.
    EXPECT_EQ(AfxGetVersionText("NoSuchField"), "");
}

// The package is versioned from CMakeLists.txt and the About box from the
// record: a new version must change both.
TEST_F(Resources, VersionRecordMatchesTheBuildsVersion) {
    const VERSIONRECORD* record = AfxGetVersionRecord();
    ASSERT_NE(record, nullptr);
    const CString build = WICKMERE_PROJECT_VERSION;
    EXPECT_EQ(AfxFormatVersion(record->fileVersion), build);
    EXPECT_EQ(AfxFormatVersion(record->productVersion), build);
    EXPECT_EQ(AfxGetVersionText("FileVersion"), build);
    EXPECT_EQ(AfxGetVersionText("ProductVersion"), build);
}

}  // namespace
