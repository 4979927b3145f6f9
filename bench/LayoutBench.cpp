// The layout pass on generated trees, against a floor: one lookup per label
// character in a table of the font's 256 advances. Layout/ times what the
// program runs, the kept layout's first layout of everything with the
// drawing of what meets the view; FullPass/ times DrawNodesRecursive, which
// lays out and draws everything.
//
// Trees: the sample; 1,000, 10,000 and 100,000 open nodes with labels of 8 to
// 170 characters of words, and 100,000 in Chinese, Arabic and mixed scripts
// (as many characters, more bytes); one node with a 1 MiB label of words. Each is laid
// out into an offscreen surface 256 pixels high at client widths 376 and
// 1024, so, as in a paint, only the lines inside the view are drawn.

#include "app/SampleContent.h"
#include "bench/GeneratedTree.h"
#include "platform/testing/OffscreenSurface.h"
#include "platform/testing/ToolMain.h"
#include "treeview/BranchPane.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kHeight = 256;

using bench::Generate;
using bench::Words;

struct Tree {
    std::unique_ptr<CBranchPane> pane = std::make_unique<CBranchPane>();
    std::vector<const CString*> labels;
    long long characters = 0;

    void Collect() {
        for (CTreeNode* n = pane->m_pTopNode->pChild; n;) {
            labels.push_back(&static_cast<const CString&>(n->csLabel));
            characters += n->csLabel.GetLength();
            if (n->pChild) {
                n = n->pChild;
                continue;
            }
            while (n && !n->pSibling)
                n = n->pParent == pane->m_pTopNode ? nullptr : n->pParent;
            if (n)
                n = n->pSibling;
        }
    }
};

// A white offscreen surface with the view's font, as the paint prepares it.
class Surface : public OffscreenSurface {
public:
    Surface(int width, CFont* font) : OffscreenSurface(width, kHeight, RGB(255, 255, 255), font) {}
};

// The view's own layout, from nothing, as in its first paint.
void KeptLayoutPass(benchmark::State& state, Tree* tree, int width) {
    Surface surface(width, &tree->pane->m_Font);
    CBranchPane& pane = *tree->pane;
    HWND window = CreateWindowExA(0, "STATIC", "", WS_VISIBLE, 0, 0, width, kHeight, nullptr, nullptr, nullptr, nullptr);
    pane.SubclassWindow(window);
    const CRect bounds = surface.bounds();
    int height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pane.ForgetLayout();
        surface.dc()->FillSolidRect(&bounds, RGB(255, 255, 255));
        state.ResumeTiming();
        height = pane.DrawTree(surface.dc());
        benchmark::DoNotOptimize(height);
    }
    pane.UnsubclassWindow();
    DestroyWindow(window);
    state.SetBytesProcessed(state.iterations() * tree->characters);
    state.counters["doc_height"] = height;
    state.counters["nodes"] = double(tree->labels.size());
}

void FullPass(benchmark::State& state, Tree* tree, int width) {
    Surface surface(width, &tree->pane->m_Font);
    const CRect bounds = surface.bounds();
    CBranchPane& pane = *tree->pane;
    int height = 0;
    for (auto _ : state) {
        height = pane.DrawNodesRecursive(surface.dc(), pane.m_pTopNode->pChild, pane.m_iIndent, pane.m_iPadding, bounds);
        benchmark::DoNotOptimize(height);
    }
    state.SetBytesProcessed(state.iterations() * tree->characters);
    state.counters["doc_height"] = height;
    state.counters["nodes"] = double(tree->labels.size());
}

void Floor(benchmark::State& state, Tree* tree) {
    Surface surface(376, &tree->pane->m_Font);
    int advance[256];
    surface.dc()->GetCharWidth(0, 255, advance);
    for (auto _ : state) {
        long long sum = 0;
        for (const CString* label : tree->labels) {
            const unsigned char* text = reinterpret_cast<const unsigned char*>(label->GetString());
            const int n = label->GetLength();
            for (int i = 0; i < n; ++i)
                sum += advance[text[i]];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * tree->characters);
}

int Run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);

    static std::vector<std::pair<std::string, std::unique_ptr<Tree>>> trees;
    {
        auto sample = std::make_unique<Tree>();
        LoadSampleContent(*sample->pane);
        trees.emplace_back("sample", std::move(sample));
    }
    for (int count : {1000, 10000, 100000}) {
        auto tree = std::make_unique<Tree>();
        Generate(*tree->pane, count);
        trees.emplace_back("nodes_" + std::to_string(count), std::move(tree));
    }
    // The same outline and the same number of characters in other scripts.
    for (const auto& [name, script] : {std::pair{"chinese", bench::Script::Chinese}, std::pair{"arabic", bench::Script::Arabic},
                                       std::pair{"mixed", bench::Script::Mixed}}) {
        auto tree = std::make_unique<Tree>();
        Generate(*tree->pane, 100000, false, nullptr, script);
        trees.emplace_back(std::string("nodes_100000_") + name, std::move(tree));
    }
    {
        auto huge = std::make_unique<Tree>();
        std::mt19937 rng(1);
        huge->pane->InsertChild(HTOPNODE, CString(Words(rng, 1 << 20)), 0, TRUE, FALSE);
        trees.emplace_back("label_1MiB", std::move(huge));
    }
    // A megabyte of Chinese, which has no blanks, and of Arabic words with
    // their blanks taken out: one word that must be shaped whole.
    for (const auto& [name, script] : {std::pair{"chinese", bench::Script::Chinese}, std::pair{"arabic_unbroken", bench::Script::Arabic}}) {
        auto huge = std::make_unique<Tree>();
        std::mt19937 rng(1);
        std::string text = Words(rng, 1 << 19, script);
        std::erase(text, ' ');
        huge->pane->InsertChild(HTOPNODE, CString(text), 0, TRUE, FALSE);
        trees.emplace_back(std::string("label_1MiB_") + name, std::move(huge));
    }

    for (auto& [name, tree] : trees) {
        tree->Collect();
        benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, tree.get())->Unit(benchmark::kMicrosecond);
        for (int width : {376, 1024}) {
            benchmark::RegisterBenchmark(("Layout/" + name + "/" + std::to_string(width)).c_str(), KeptLayoutPass, tree.get(), width)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("FullPass/" + name + "/" + std::to_string(width)).c_str(), FullPass, tree.get(), width)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    trees.clear();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(argc, argv, Run); }
