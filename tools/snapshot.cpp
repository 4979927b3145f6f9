// Paints the tree view holding the sample content offscreen, at a given size
// and scroll position, and saves what it shows (scroll bar included) as PNG.
//
//   snapshot WIDTH HEIGHT SCROLL OUTPUT.png
//
// WIDTH x HEIGHT is the size of the view's window; SCROLL is the vertical
// scroll position in pixels, kept within what the bar allows.

#include "app/SampleContent.h"
#include "platform/testing/ToolMain.h"
#include "platform/testing/WindowTesting.h"
#include "treeview/BranchPane.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ParseInt(const char* text, int low, int high, int* value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!*text || *end || parsed < low || parsed > high)
        return false;
    *value = int(parsed);
    return true;
}

// Paints until the view asks for no further paint (a paint whose drawn
// height crosses the client height asks for one more).
void PaintSettled(HWND view) {
    for (int round = 0; round < 10; ++round) {
        PaintNow(view);
        PumpEvents(2);
    }
}

int Snapshot(int argc, char** argv) {
    int width = 0, height = 0, scroll = 0;
    if (argc != 5 || !ParseInt(argv[1], 20, 8192, &width) || !ParseInt(argv[2], 20, 8192, &height) ||
        !ParseInt(argv[3], 0, 1 << 30, &scroll)) {
        std::fprintf(stderr, "usage: snapshot WIDTH HEIGHT SCROLL OUTPUT.png  (sizes 20..8192, scroll >= 0)\n");
        return 2;
    }
    const std::string path = argv[4];

    ScopedHostWindow host(width, height, nullptr, "Wickmere snapshot");
    HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, host, nullptr, nullptr, nullptr);
    int status = 0;
    {
        CBranchPane view;
        if (!placeholder || !view.SubclassWindow(placeholder)) {
            std::fprintf(stderr, "snapshot: could not create the view\n");
            return 1;
        }
        LoadSampleContent(view);
        view.InvalidateRect(nullptr, TRUE);
        PaintSettled(view);

        if (scroll > 0) {
            view.SetScrollPos(SB_VERT, scroll, TRUE);
            view.InvalidateRect(nullptr, TRUE);
            PaintSettled(view);
        }

        if (!SaveWindowPng(view, path)) {
            std::fprintf(stderr, "snapshot: could not write %s\n", path.c_str());
            status = 1;
        } else {
            std::printf("%s: view %d x %d, scroll %d of at most %d, tree %d pixels high\n", path.c_str(), width, height,
                        view.GetScrollPos(SB_VERT), view.GetScrollLimit(SB_VERT), view.m_iDocHeight);
        }
        view.UnsubclassWindow();
    }
    DestroyWindow(placeholder);
    return status;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(argc, argv, Snapshot); }
