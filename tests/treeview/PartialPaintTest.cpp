// Paints of part of the view: keys and clicks repaint only the rows they
// change, and what those paints leave, in the window and on the screen, is
// pixel for pixel what a paint of the whole view gives, after any sequence
// of input.

#include "PaintTestSupport.h"

#include "platform/testing/BitmapFiles.h"
#include "platform/testing/KeyTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace painttest;

namespace {

// A random outline: labels of a few words, some of them wrapping, some
// nodes closed, a few coloured.
void FillRandomTree(CBranchPane& view, std::mt19937& rng, int count) {
    static const char* const kWords[] = {"elm", "harbour", "a", "lantern", "of", "the", "quietly", "north", "thistle", "wind"};
    std::vector<CTreeNode*> nodes;
    for (int i = 0; i < count; ++i) {
        std::string label;
        for (int w = 0, words = int(rng() % 9); w < words; ++w)
            label += std::string(w ? " " : "") + kWords[rng() % std::size(kWords)];
        CTreeNode* parent = nodes.empty() || rng() % 3 == 0 ? HTOPNODE : nodes[rng() % nodes.size()];
        CTreeNode* node = view.InsertChild(parent, label.c_str(), 0, TRUE, FALSE);
        if (rng() % 6 == 0)
            view.SetNodeColor(node, RGB(rng() % 256, rng() % 256, rng() % 256), FALSE);
        nodes.push_back(node);
    }
    for (CTreeNode* node : nodes)
        if (node->pChild && rng() % 4 == 0)
            view.ToggleNode(node, FALSE);
}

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

// Where two captures of the view differ: how many pixels, and the first.
std::string Difference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int width) {
    if (a.size() != b.size())
        return "captures of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " pixels";
    int count = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && count++ == 0)
            first = i;
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first % std::size_t(width)) + "," +
           std::to_string(first / std::size_t(width));
}

struct Setting {
    const char* name;
    bool background;
    bool lines;
};

void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

class PartialPaint : public testing::TestWithParam<Setting> {};

TEST_P(PartialPaint, LeavesWhatAFullPaintGivesAfterRandomInput) {
    const Setting setting = GetParam();
    HostedPane host(220, 160);
    CRecordingPane& view = host.view();
    std::mt19937 rng(20270103u);
    FillRandomTree(view, rng, 60);
    view.m_bShowLines = setting.lines ? TRUE : FALSE;
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("wickmere-partial-" + std::to_string(::getpid()) + "-" + setting.name + ".bmp");
    if (setting.background) {
        // A pattern of odd size, so that the stretch maps rows and columns unevenly.
        BmpImage image;
        image.width = 37;
        image.height = 23;
        image.pixel = [](int x, int y) { return std::uint32_t(RGB(40 + 5 * x, 200 - 7 * y, (x * y) % 256)); };
        ASSERT_TRUE(WriteFileBytes(picture.string(), MakeBmp(image)));
        view.m_bmpBackground.Attach(::LoadImageA(nullptr, picture.string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(view.m_bmpBackground.m_hObject, nullptr);
    }
    ActivateOnScreen(host.hwnd());
    SetFocus(host.hwnd());
    view.InvalidateRect(nullptr, TRUE);
    PumpEvents(3);

    const UINT keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_SPACE};
    std::string done;
    int partial = 0;
    for (int step = 0; step < 160; ++step) {
        const int paintsBefore = view.paints;
        const unsigned what = rng() % 16;
        if (what < 12) {
            const UINT key = keys[rng() % std::size(keys)];
            KeyClick(host.hwnd(), key);
            done += " key" + std::to_string(key);
        } else if (what < 14) {
            const int x = int(rng() % 200), y = int(rng() % 150);
            MouseClick(host.hwnd(), x, y);
            done += " click" + std::to_string(x) + "," + std::to_string(y);
        } else {
            const int delta = rng() % 2 ? 120 : -120;
            MouseWheel(host.hwnd(), 100, 80, delta);
            done += " wheel" + std::to_string(delta);
        }
        PumpEvents(3);
        const std::vector<CRect> pending = WindowUpdateRects(host.hwnd());
        ASSERT_TRUE(pending.empty()) << done;
        const std::vector<COLORREF> window = WindowPixels(host.hwnd());
        const std::vector<COLORREF> screen = ScreenPixels(host.hwnd());
        partial += view.paints > paintsBefore;

        view.InvalidateRect(nullptr, TRUE);
        PumpEvents(3);
        const int deviceWidth = int(host.ClientWidth() * WindowDevicePixelRatio(host.hwnd()));
        ASSERT_EQ(Difference(window, WindowPixels(host.hwnd()), deviceWidth), "") << "after" << done;
        ASSERT_EQ(Difference(screen, ScreenPixels(host.hwnd()), deviceWidth), "") << "on the screen, after" << done;
    }
    EXPECT_GT(partial, 100);
    view.m_bmpBackground.DeleteObject();
    std::filesystem::remove(picture);
}

INSTANTIATE_TEST_SUITE_P(Settings, PartialPaint,
                         testing::Values(Setting{"plain", false, true}, Setting{"withoutLines", false, false},
                                         Setting{"overABackground", true, true}),
                         [](const testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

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
