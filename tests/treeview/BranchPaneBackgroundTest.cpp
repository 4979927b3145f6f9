// The background picture of CBranchPane, chosen through the file dialog.

#include "treeview/BranchPane.h"

#include "platform/base/ResourceCounts.h"
#include "platform/testing/BitmapFiles.h"
#include "platform/testing/CommonDialogAnswers.h"
#include "platform/testing/FileDialogExpectations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A Windows bitmap file of the given size, 24 bits per pixel, all one colour.
void WriteBitmapFile(const std::filesystem::path& path, int width, int height) {
    WriteSolidBmp(path.string(), width, height, RGB(0x40, 0xC0, 0x20));
}

// Gives the test a scratch directory with one good bitmap and two files that must fail to load.
// The directory is built before the test body and removed with its contents afterwards.
class BranchPaneBackground : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("wickmere-tree-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        picture = dir / "picture.bmp";
        notPicture = dir / "notes.bmp";
        truncated = dir / "truncated.bmp";
        WriteBitmapFile(picture, 7, 5);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the test reads it. The .bmp name means that only the contents can give the file away.
        std::ofstream(notPicture) << "not a bitmap\n";
        WriteBitmapFile(truncated, 64, 64);
        // 64 x 64 pixels at 3 bytes each need 12288 bytes, so a file cut to 80 bytes still starts
        // like a bitmap but lacks nearly all its pixels.
        std::filesystem::resize_file(truncated, 80);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir, picture, notPicture, truncated;
};

TEST_F(BranchPaneBackground, ChosenFileReplacesCancelKeepsAndUnreadableRemoves) {
    // Counted before the pane and the scripted answers exist, and compared after the inner block
    // has destroyed both.
    const ResourceCounts before = GetResourceCounts();
    {
        CBranchPane pane;
        ScopedCommonDialogAnswers answers;

        answers.acceptFile(picture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        ASSERT_NE(pane.m_bmpBackground.m_hObject, nullptr);
        BITMAP info{};
        ASSERT_NE(pane.m_bmpBackground.GetBitmap(&info), 0);
        // Unequal sides would reveal a swapped width and height.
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
        // The count is compared rather than the handles, since a new bitmap may be given the value
        // of a freed one.
        EXPECT_EQ(GetResourceCounts().bitmaps, bitmapsWithOne);

        answers.acceptFile(notPicture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_EQ(pane.m_bmpBackground.m_hObject, nullptr);
        // One fewer than with a picture loaded: the failed load also released the previous
        // background.
        EXPECT_EQ(GetResourceCounts().bitmaps, bitmapsWithOne - 1);

        // A damaged bitmap is no bitmap either.
        answers.acceptFile(picture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_NE(pane.m_bmpBackground.m_hObject, nullptr);
        answers.acceptFile(truncated.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_EQ(pane.m_bmpBackground.m_hObject, nullptr);
        EXPECT_EQ(GetResourceCounts().bitmaps, bitmapsWithOne - 1);

        // Five accepted files and one cancel so far; the seventh dialog comes after this check.
        ASSERT_EQ(answers.fileDialogs().size(), 6u);
        for (const FileDialogCall& call : answers.fileDialogs())
            EXPECT_TRUE(IsBitmapOpenDialog(call, pane.m_hWnd));
        EXPECT_EQ(answers.unanswered(), 0);

        // The destructor releases a background that is still set.
        answers.acceptFile(picture.string().c_str());
        pane.SetBackgroundBitmap(FALSE);
        EXPECT_NE(pane.m_bmpBackground.m_hObject, nullptr);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
