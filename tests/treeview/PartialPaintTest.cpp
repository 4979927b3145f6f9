// Paints of part of the view: keys and clicks repaint only the rows they
// change, and what those paints leave, in the window and on the screen, is
// pixel for pixel what a paint of the whole view gives, after any sequence
// of input.

#include "RandomInputPaint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace painttest;

namespace {

// The rectangles of update regions, as text.
std::string Describe(const std::vector<std::vector<CRect>>& regions) {
    std::string text;
    for (const std::vector<CRect>& region : regions) {
        text += "[";
        for (const CRect& r : region)
            text += " (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
        text += " ]";
    }
    return text;
}

class PartialPaint : public testing::TestWithParam<randominput::Setting> {};

TEST_P(PartialPaint, LeavesWhatAFullPaintGivesAfterRandomInput) { randominput::ExpectWhatAFullPaintGivesAfterRandomInput(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Settings, PartialPaint, randominput::Settings(), randominput::SettingName);

// A focus move repaints the two rows the cue leaves and comes to, and a
// toggle the rows from the node down; a scroll paints the view once.
TEST(PartialPaintRegions, KeysAskForTheRowsTheyChange) {
    HostedPane host(200, 100);
    CRecordingPane& view = host.view();
    host.AddLeaves(8);  // below the others, enough to scroll
    CTreeNode* second = view.InsertChild(HTOPNODE, "second", 0, TRUE, FALSE);
    view.InsertChild(second, "child", 0, TRUE, FALSE);
    view.InsertChild(HTOPNODE, "first", 0, TRUE, FALSE);
    ActivateOnScreen(host.hwnd());
    SetFocus(host.hwnd());
    view.InvalidateRect(nullptr, TRUE);
    PumpEvents(3);
    KeyClick(host.hwnd(), VK_DOWN);  // shows the cue
    PumpEvents(3);
    const int width = host.ClientWidth();

    // first (4-22), second (22-40), child (40-58): Down from second to child.
    ASSERT_EQ(view.GetFocusNode(), second);
    view.paintRegions.clear();
    KeyClick(host.hwnd(), VK_DOWN);
    PumpEvents(3);
    EXPECT_EQ(Describe(view.paintRegions), Describe({{CRect(0, 22, width, 58)}}));

    // A toggle: from the node's row down.
    view.paintRegions.clear();
    KeyClick(host.hwnd(), VK_LEFT);  // to second
    PumpEvents(3);
    KeyClick(host.hwnd(), VK_LEFT);  // closes it
    PumpEvents(3);
    ASSERT_FALSE(second->bOpen);
    ASSERT_EQ(view.paintRegions.size(), 2u);
    EXPECT_EQ(Describe({view.paintRegions[1]}), Describe({{CRect(0, 22, width, host.ClientHeight())}}));

    // A scroll by the wheel moves the pixels and paints the rows it
    // uncovers and those of the cue; a key that moves the focus out of the
    // view paints once.
    view.paintRegions.clear();
    MouseWheel(host.hwnd(), 50, 50, -120);
    PumpEvents(3);
    ASSERT_EQ(view.paintRegions.size(), 1u);
    const int height = host.ClientHeight();
    // second's cue rows before (22-40) and after (4-22), and the rows
    // uncovered inside the frame.
    EXPECT_EQ(Describe(view.paintRegions), Describe({{CRect(0, 4, width, 40), CRect(1, height - 19, width - 1, height - 1)}}));
    KeyClick(host.hwnd(), VK_END);
    PumpEvents(3);
    EXPECT_EQ(view.paintRegions.size(), 2u);
}

}  // namespace
