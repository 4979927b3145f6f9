// Every key of the tree view, a click's hit test and the screen reader's
// queries, on trees of the shapes that are hardest for them: a million
// siblings, a chain a hundred thousand deep, an 8 MiB label without blanks,
// and an outline of 100,000 nodes. Each key is timed with the paint it asks
// for, from a focus node in the middle of the tree.

#include "bench/GeneratedTree.h"
#include "platform/access/Access.h"
#include "platform/testing/KeyTesting.h"
#include "platform/testing/ToolMain.h"
#include "platform/testing/WindowTesting.h"
#include "treeview/BranchPane.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void Outline(CBranchPane& pane) { bench::Generate(pane, 100000); }

struct Shape {
    const char* name;
    void (*build)(CBranchPane&);
};

struct View {
    View(const Shape& shape, int width, int height) : host(width, height) {
        placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, host, nullptr, nullptr, nullptr);
        pane.SubclassWindow(placeholder);
        shape.build(pane);
        for (int i = 0; i < 3; ++i) {
            pane.InvalidateRect(nullptr, TRUE);
            UpdateWindow(placeholder);
        }
        ActivateOnScreen(host);
        pane.SetFocus();
        PumpEvents(2);
    }
    ~View() {
        pane.UnsubclassWindow();
        DestroyWindow(placeholder);
    }
    // The shown node that starts in the middle of the document.
    CTreeNode* Middle() {
        long long end = 0;
        const CBranchLayout& layout = pane.Layout();
        if (CTreeNode* last = layout.LastShown())
            layout.DocTopOf(last, end);
        CTreeNode* node = layout.LastStartingBy(end / 2);
        return node ? node : pane.m_pTopNode->pChild;
    }
    void FocusMiddle() {
        pane.m_pFocus = Middle();
        pane.InvalidateRect(nullptr, TRUE);
        PumpEvents(2);
    }

    ScopedHostWindow host;
    HWND placeholder = nullptr;
    CBranchPane pane;
};

void KeyBenchmark(benchmark::State& state, Shape shape, UINT key, char typed) {
    View view(shape, 376, 256);
    for (auto _ : state) {
        state.PauseTiming();
        view.FocusMiddle();
        state.ResumeTiming();
        if (typed) {
            // Ends the type-ahead of the last round, then types.
            view.pane.m_csTyped = "";
            PostMessageA(view.placeholder, WM_CHAR, WPARAM(typed), 0);
        } else {
            KeyClick(view.placeholder, key);
        }
        PumpEvents(2);
        state.PauseTiming();
        // Keys that open or close are undone, so that every round starts alike.
        if (key == VK_SPACE || key == VK_LEFT || key == VK_RIGHT) {
            CTreeNode* focus = view.pane.GetFocusNode();
            if (focus && focus->pChild && !focus->bOpen)
                view.pane.ToggleNode(focus, TRUE);
        }
        state.ResumeTiming();
    }
}

void HitTestBenchmark(benchmark::State& state, Shape shape) {
    View view(shape, 376, 256);
    view.FocusMiddle();
    KeyClick(view.placeholder, VK_DOWN);
    PumpEvents(2);
    CTreeNode* first = view.pane.m_pTopNode->pChild;
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.pane.FindNodeByPoint(CPoint(200, 4 + y), first));
        y = (y + 37) % 240;
    }
}

void AccessBenchmark(benchmark::State& state, Shape shape, int query) {
    View view(shape, 376, 256);
    view.FocusMiddle();
    auto* items = reinterpret_cast<CAccessibleItems*>(SendMessageA(view.placeholder, WM_GETACCESSIBLEITEMS, 0, 0));
    CTreeNode* middle = view.Middle();
    // The platform asks only of items it was handed.
    CBranchLayout::ShownPlace place{};
    view.pane.Layout().PlaceOf(middle, place);
    items->GetItem(int(place.index));
    int index = 0;
    for (auto _ : state) {
        // Each query after a change, as a screen reader asks after an event.
        state.PauseTiming();
        view.pane.ToggleNode(middle, FALSE);
        view.pane.ToggleNode(middle, FALSE);
        state.ResumeTiming();
        ACCESSITEMINFO info;
        switch (query) {
        case 0:
            benchmark::DoNotOptimize(items->GetItemCount());
            break;
        case 1:
            benchmark::DoNotOptimize(items->GetItem(index++ % 1000));
            break;
        case 2:
            benchmark::DoNotOptimize(items->FindItem(middle));
            break;
        case 3:
            benchmark::DoNotOptimize(items->GetItemAt(POINT{200, 4 + 37 * (index++ % 6)}));
            break;
        default:
            benchmark::DoNotOptimize(items->DescribeItem(middle, &info));
            break;
        }
    }
}

int Run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Shape shapes[] = {{"siblings_1000000", bench::ManySiblings}, {"chain_100000", bench::DeepChain}, {"label_8MiB", bench::HugeLabel}, {"outline_100000", Outline}};
    const std::pair<const char*, UINT> keys[] = {{"Up", VK_UP},       {"Down", VK_DOWN},   {"Home", VK_HOME},   {"End", VK_END},
                                                 {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}, {"Left", VK_LEFT}, {"Right", VK_RIGHT},
                                                 {"Space", VK_SPACE}};
    for (const Shape& shape : shapes) {
        const std::string tail = std::string("/") + shape.name;
        for (const auto& [name, key] : keys)
            benchmark::RegisterBenchmark(("Key/" + std::string(name) + tail).c_str(), KeyBenchmark, shape, key, '\0')
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20);
        benchmark::RegisterBenchmark(("Key/TypeAheadMatchingNothing" + tail).c_str(), KeyBenchmark, shape, 0u, 'q')
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("HitTest" + tail).c_str(), HitTestBenchmark, shape)->Unit(benchmark::kMillisecond);
        const char* const queries[] = {"ItemCount", "ItemByIndex", "FindItem", "ItemAtPoint", "DescribeItem"};
        for (int q = 0; q < 5; ++q)
            benchmark::RegisterBenchmark(("Access/" + std::string(queries[q]) + tail).c_str(), AccessBenchmark, shape, q)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(argc, argv, Run); }
