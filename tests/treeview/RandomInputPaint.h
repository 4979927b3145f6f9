/*
 * Drives a hosted tree view through a fixed-seed run of keys, clicks and wheel notches, and
 * captures the window and the screen after each one. It then invalidates everything, captures
 * again and stops at the first step whose captures differ. The tree and the input draw from one
 * generator, so an added or removed draw changes all that follows. Settings and SettingName supply
 * the parameters and test names for a value-parameterized suite.
 */
#pragma once
// Paints of part of the view after random input, compared with a paint of
// the whole view: run at each pixel density by the programs that test them.

#include "PaintTestSupport.h"

#include "platform/testing/BitmapFiles.h"
#include "platform/testing/KeyTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace randominput {

using namespace painttest;

// A random outline: labels of a few words, some of them wrapping, some
// nodes closed, a few coloured.
inline void FillRandomTree(CBranchPane& view, std::mt19937& rng, int count) {
    static const char* const kWords[] = {"elm", "harbour", "a", "lantern", "of", "the", "quietly", "north", "thistle", "wind"};
    std::vector<CTreeNode*> nodes;
    for (int i = 0; i < count; ++i) {
        std::string label;
        // Zero to eight words, so some labels are empty.
        for (int w = 0, words = int(rng() % 9); w < words; ++w)
            label += std::string(w ? " " : "") + kWords[rng() % std::size(kWords)];
        // The first node has no earlier node to hang from; testing that first also avoids a
        // remainder by zero.
        CTreeNode* parent = nodes.empty() || rng() % 3 == 0 ? HTOPNODE : nodes[rng() % nodes.size()];
        CTreeNode* node = view.InsertChild(parent, label.c_str(), 0, TRUE, FALSE);
        if (rng() % 6 == 0)
            view.SetNodeColor(node, RGB(rng() % 256, rng() % 256, rng() % 256), FALSE);
        nodes.push_back(node);
    }
    // Closing waits until the tree is complete, because only then is it known which nodes have
    // children.
    for (CTreeNode* node : nodes)
        if (node->pChild && rng() % 4 == 0)
            view.ToggleNode(node, FALSE);
}

// Where two captures of the view differ: how many pixels, and the first.
inline std::string Difference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int width) {
    // The loop below indexes both captures by the size of the first, so unequal sizes must leave
    // here.
    if (a.size() != b.size())
        return "captures of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " pixels";
    int count = 0;
    std::size_t first = 0;
    // The count rises only at a differing pixel, and its old value of 0 marks the first one.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && count++ == 0)
            first = i;
    if (count == 0)
        return "";
    // Pixels run row by row: at a width of 220, index 445 is reported as 5,2.
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first % std::size_t(width)) + "," +
           std::to_string(first / std::size_t(width));
}

struct Setting {
    // Becomes part of a file name and of a test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    bool background;
    bool lines;
};

inline void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

// 160 random keys, clicks and wheel notches; after each, the window, the
// screen and the scroll bar hold what a paint of the whole view gives.
inline void ExpectWhatAFullPaintGivesAfterRandomInput(const Setting& setting) {
    HostedPane host(220, 160);
    CRecordingPane& view = host.view();
    std::mt19937 rng(20270103u);
    FillRandomTree(view, rng, 60);
    view.m_bShowLines = setting.lines ? TRUE : FALSE;
    // The process id and setting name keep test programs running at the same time off each other's
    // picture.
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("wickmere-partial-" + std::to_string(::getpid()) + "-" + setting.name + ".bmp");
    if (setting.background) {
        // A pattern of odd size, so that the stretch maps rows and columns unevenly.
        BmpImage image;
        image.width = 37;
        image.height = 23;
        // Red peaks at 220 and green bottoms out at 46, so neither leaves its byte; the product
        // reaches 792 and needs the remainder.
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
        // Of 16 values, 12 give a key, 2 a click and 2 a wheel notch.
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
        // An area still awaiting paint would make the captures below premature.
        const std::vector<CRect> pending = WindowUpdateRects(host.hwnd());
        ASSERT_TRUE(pending.empty()) << done;
        const std::vector<COLORREF> window = WindowPixels(host.hwnd());
        const std::vector<COLORREF> screen = ScreenPixels(host.hwnd());
        // Counts steps that painted, adding one however many paints a step caused.
        partial += view.paints > paintsBefore;

        view.InvalidateRect(nullptr, TRUE);
        PumpEvents(3);
        // Captures are in device pixels: a client width of 200 at a ratio of 1.5 gives rows of
        // 300.
        const int deviceWidth = int(host.ClientWidth() * WindowDevicePixelRatio(host.hwnd()));
        ASSERT_EQ(Difference(window, WindowPixels(host.hwnd()), deviceWidth), "") << "after" << done;
        ASSERT_EQ(Difference(screen, ScreenPixels(host.hwnd()), deviceWidth), "") << "on the screen, after" << done;
        ASSERT_TRUE(ScreenScrollBarPixels(host.hwnd(), SB_VERT) == StyleScrollBarPixels(host.hwnd(), SB_VERT)) << "the scroll bar, after" << done;
    }
    // Without enough steps that painted, the comparisons would mostly set an untouched view
    // against its own repaint.
    EXPECT_GT(partial, 100);
    view.m_bmpBackground.DeleteObject();
    // Without a background there is no such file, and remove then just returns false.
    std::filesystem::remove(picture);
}


inline auto Settings() {
    return testing::Values(Setting{"plain", false, true}, Setting{"withoutLines", false, false}, Setting{"overABackground", true, true});
}

inline std::string SettingName(const testing::TestParamInfo<Setting>& info) { return info.param.name; }

}  // namespace randominput
