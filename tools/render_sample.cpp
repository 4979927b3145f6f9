// Draws the sample tree's labels as the view lays them out at its initial
// size, without a window, and saves the picture as PNG.
//
//   render_sample [output.png]

#include "app/SampleContent.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/ToolMain.h"
#include "treeview/BranchPane.h"

#include <cstdio>
#include <filesystem>

namespace {

// The same size that show_tree gives its view, so labels wrap at the same width in both.
constexpr int kWidth = 376;
constexpr int kHeight = 256;

int Render(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "sample.png";

    CBranchPane pane;
    LoadSampleContent(pane);

    HDC screen = GetDC(nullptr);
    CDC* screenDC = CDC::FromHandle(screen);
    CDC memory;
    memory.CreateCompatibleDC(screenDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(screenDC, kWidth, kHeight);
    // A new memory DC holds only a one-pixel monochrome bitmap, so this one must be selected
    // before anything is drawn.
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    const CRect client(0, 0, kWidth, kHeight);
    memory.FillSolidRect(&client, RGB(255, 255, 255));
    const int oldMode = memory.SetBkMode(TRANSPARENT);
    CFont* oldFont = memory.SelectObject(&pane.m_Font);

    // Starts at the top node's first child, one indent in, because the top node has no row of its
    // own. Rows past 256 pixels fall outside the bitmap, though the height printed below may be
    // larger.
    const int docHeight = pane.DrawNodesRecursive(&memory, pane.m_pTopNode->pChild, client.left + pane.m_iIndent, pane.m_iPadding, client);

    if (oldFont)
        memory.SelectObject(oldFont);
    memory.SetBkMode(oldMode);
    // Must run while the bitmap is still selected, since the DC's pixels live in it; GDI also
    // requires deselecting it before deletion.
    const BOOL saved = SaveDCToPng(memory, path);
    if (oldBitmap)
        memory.SelectObject(oldBitmap);
    memory.DeleteDC();
    bitmap.DeleteObject();
    ReleaseDC(nullptr, screen);

    if (!saved) {
        std::fprintf(stderr, "render_sample: could not write %s\n", path);
        return 1;
    }
    // With an error code absolute() reports failure without throwing, and the path is then printed
    // as given.
    std::error_code error;
    const std::filesystem::path where = std::filesystem::absolute(path, error);
    std::printf("%s (%d x %d; the whole tree is %d pixels high, line height %d)\n", error ? path : where.c_str(), kWidth, kHeight, docHeight,
                pane.m_iLineHeight);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(argc, argv, Render); }
