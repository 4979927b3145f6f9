#pragma once
// What a recorded file dialog must have been asked for when the user picks
// a background picture: an Open dialog without a default extension or file
// name, flags OFN_EXPLORER | OFN_FILEMUSTEXIST (0x81000), the bitmap filter,
// and the given parent. Use as EXPECT_TRUE(IsBitmapOpenDialog(call, parent)).

#include "platform/dialog/FileDialog.h"
#include "platform/testing/CommonDialogAnswers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

inline ::testing::AssertionResult IsBitmapOpenDialog(const FileDialogCall& call, HWND parent) {
    static_assert(DWORD(OFN_EXPLORER | OFN_FILEMUSTEXIST) == 0x81000u);
    std::ostringstream wrong;
    if (!call.openFileDialog)
        wrong << " not an Open dialog;";
    if (call.hasDefaultExtension)
        wrong << " default extension \"" << call.defaultExtension.str() << "\";";
    if (call.hasFileName)
        wrong << " file name \"" << call.fileName.str() << "\";";
    if (call.flags != DWORD(OFN_EXPLORER | OFN_FILEMUSTEXIST))
        wrong << " flags 0x" << std::hex << call.flags << std::dec << ";";
    if (!call.hasFilter)
        wrong << " no filter;";
    else if (call.filter.str() != "Bitmap Files (*.bmp)|*.bmp||")
        wrong << " filter \"" << call.filter.str() << "\";";
    if (call.parent != parent)
        wrong << " parent " << call.parent << " instead of " << parent << ";";
    const std::string found = wrong.str();
    if (found.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "file dialog:" << found;
}
