// The background picture of CBranchPane, chosen through the file dialog.

#include "treeview/BranchPane.h"

#include "platform/base/ResourceCounts.h"
#include "platform/testing/CommonDialogAnswers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A Windows bitmap file of the given size, 24 bits per pixel, all one colour.
void WriteBitmapFile(const std::filesystem::path& path, int width, int height) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const int imageBytes = rowBytes * height;
    std::vector<unsigned char> file(54 + std::size_t(imageBytes), 0);
    auto put16 = [&](int at, int v) { file[at] = v & 0xFF; file[at + 1] = (v >> 8) & 0xFF; };
    auto put32 = [&](int at, int v) { put16(at, v & 0xFFFF); put16(at + 2, (v >> 16) & 0xFFFF); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, int(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &file[54 + std::size_t(y * rowBytes + x * 3)];
            p[0] = 0x20; p[1] = 0xC0; p[2] = 0x40;
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

class BranchPaneBackground : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("wickmere-tree-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        picture = dir / "picture.bmp";
        notPicture = dir / "notes.bmp";
        truncated = dir / "truncated.bmp";
        WriteBitmapFile(picture, 7, 5);
        std::ofstream(notPicture) << "not a bitmap\n";
        WriteBitmapFile(truncated, 64, 64);
        std::filesystem::resize_file(truncated, 80);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir, picture, notPicture, truncated;
};

TEST_F(BranchPaneBackground, ChosenFileReplacesCancelKeepsAndUnreadableRemoves) {
    const ResourceCounts before = GetResourceCounts();
    {
        CBranchPane pane;
        ScopedCommonDialogAnswers answers;

        answers.acceptFile(picture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        ASSERT_NE(pane.m_bmpBackground.m_hObject, nullptr);
        BITMAP info{};
        ASSERT_NE(pane.m_bmpBackground.GetBitmap(&info), 0);
        EXPECT_EQ(info.bmWidth, 7);
        EXPECT_EQ(info.bmHeight, 5);
        const HGDIOBJ loaded = pane.m_bmpBackground.m_hObject;

        answers.cancelFile();
        pane.SetBackgroundBitmap(TRUE);
        EXPECT_EQ(pane.m_bmpBackground.m_hObject, loaded);

        // Loading the same picture again replaces the old one, which is released.
        const int bitmapsWithOne = GetResourceCounts().bitmaps;
        answers.acceptFile(picture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_NE(pane.m_bmpBackground.m_hObject, nullptr);
        EXPECT_EQ(GetResourceCounts().bitmaps, bitmapsWithOne);

        answers.acceptFile(notPicture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_EQ(pane.m_bmpBackground.m_hObject, nullptr);
        EXPECT_EQ(GetResourceCounts().bitmaps, bitmapsWithOne - 1);

        // A damaged bitmap is no bitmap either.
        answers.acceptFile(picture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_NE(pane.m_bmpBackground.m_hObject, nullptr);
        answers.acceptFile(truncated.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_EQ(pane.m_bmpBackground.m_hObject, nullptr);
        EXPECT_EQ(GetResourceCounts().bitmaps, bitmapsWithOne - 1);

        ASSERT_EQ(answers.fileDialogs().size(), 6u);
        for (const FileDialogCall& call : answers.fileDialogs()) {
            EXPECT_TRUE(call.openFileDialog);
            EXPECT_FALSE(call.hasDefaultExtension);
            EXPECT_FALSE(call.hasFileName);
            EXPECT_EQ(call.flags, 0x81000u);
            EXPECT_TRUE(call.hasFilter);
            EXPECT_EQ(call.filter, "Bitmap Files (*.bmp)|*.bmp||");
            EXPECT_EQ(call.parent, pane.m_hWnd);
        }
        EXPECT_EQ(answers.unanswered(), 0);

        // The destructor releases a background that is still set.
        answers.acceptFile(picture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_NE(pane.m_bmpBackground.m_hObject, nullptr);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
