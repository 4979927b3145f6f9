// The node-text dialog on long labels, as the user meets it: "Modify Node
// Text" opens the dialog on the label, the dialog is shown and painted, and
// OK confirms it; "Insert Child" opens it empty, the label is pasted in and
// OK confirms it. Labels of 1 MiB and 256 KiB, of words and of one run of
// letters without a blank. Each iteration is one whole dialog.

#include "app/Resource.h"
#include "bench/GeneratedTree.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/ToolMain.h"
#include "treeview/BranchPane.h"
#include "treeview/NodeTextDlg.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

enum class Kind { Words, Unbroken };

std::string Label(Kind kind, std::size_t length) {
    if (kind == Kind::Unbroken)
        return std::string(length, 'x');
    std::mt19937 rng(7u);
    return bench::Words(rng, length);
}

void ModifyBenchmark(benchmark::State& state, Kind kind, std::size_t length) {
    const CString label(Label(kind, length));
    CBranchPane pane;
    ScopedDialogHook hook([](DialogDriver& dialog) {
        dialog.Pump();
        dialog.Click(IDOK);
    });
    for (auto _ : state) {
        CString text = label;
        const int result = pane.EditNodeText(text);
        if (result != 1 || text.GetLength() != label.GetLength())
            state.SkipWithError("the dialog did not give the label back");
    }
}

void PasteBenchmark(benchmark::State& state, Kind kind, std::size_t length) {
    const std::string label = Label(kind, length);
    CBranchPane pane;
    ScopedDialogHook hook([&](DialogDriver& dialog) {
        dialog.PasteText(IDC_NODE_TEXT, label);
        dialog.Pump();
        dialog.Click(IDOK);
    });
    for (auto _ : state) {
        CString text;
        const int result = pane.EditNodeText(text);
        if (result != 1 || text.GetLength() != int(label.size()))
            state.SkipWithError("the dialog did not keep the pasted text");
    }
}

int Run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, Kind> kinds[] = {{"words", Kind::Words}, {"unbroken", Kind::Unbroken}};
    const std::pair<const char*, std::size_t> lengths[] = {{"256KiB", 256u << 10}, {"1MiB", 1u << 20}};
    for (const auto& [kindName, kind] : kinds)
        for (const auto& [lengthName, length] : lengths) {
            const std::string suffix = std::string(kindName) + "/" + lengthName;
            benchmark::RegisterBenchmark(("ModifyNodeText/" + suffix).c_str(), ModifyBenchmark, kind, length)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
            benchmark::RegisterBenchmark(("PasteIntoInsertChild/" + suffix).c_str(), PasteBenchmark, kind, length)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(argc, argv, Run); }
