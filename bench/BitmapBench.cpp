// Loading bitmap files of the largest accepted sizes (LoadImageA as the view
// does it), and the memory that loading takes beyond what the process held
// before: the peak resident set during the load, reset before each one.
// Each reports peak_MiB, the decoded image's own size (image_MiB) and the
// difference (over_image_MiB).
//
// Files: run-length 8-bit files of about a kilobyte that declare 8192 x 8192
// and 32768 x 2048 pixels, and uncompressed 8- and 24-bit files of
// 8192 x 8192 (sparse, so they take no disk space).

#include "bench/ProcessMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ToolMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::ResetPeak;
using bench::StatusMiB;

namespace fs = std::filesystem;

void Put16(std::vector<unsigned char>& b, unsigned v) { b.push_back(v & 255); b.push_back((v >> 8) & 255); }
void Put32(std::vector<unsigned char>& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 255); }

// Writes a bitmap file: run-length data that ends at once, or the full
// uncompressed pixel data left as a hole in the file.
void WriteBmp(const std::string& path, int width, int height, int bits, bool runLength) {
    const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t offBits = 14 + 40 + colours * 4;
    const std::uint64_t stride = ((std::uint64_t(width) * unsigned(bits) + 31) / 32) * 4;
    const std::uint64_t dataSize = runLength ? 2 : stride * std::uint64_t(height);
    std::vector<unsigned char> b{'B', 'M'};
    Put32(b, std::uint32_t(std::min<std::uint64_t>(offBits + dataSize, 0xFFFFFFFFu)));
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, 40);
    Put32(b, std::uint32_t(width));
    Put32(b, std::uint32_t(height));
    Put16(b, 1);
    Put16(b, unsigned(bits));
    Put32(b, runLength ? 1 : 0);
    Put32(b, std::uint32_t(dataSize));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (std::uint32_t i = 0; i < colours; ++i)
        Put32(b, i * 0x010101u);
    if (runLength)
        b.insert(b.end(), {0, 1});  // end of bitmap
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    if (!runLength)
        fs::resize_file(path, offBits + dataSize);
}

void LoadBenchmark(benchmark::State& state, std::string path, double imageMiB) {
    double peak = 0;
    for (auto _ : state) {
        if (!ResetPeak()) {
            state.SkipWithError("cannot reset the peak resident set");
            return;
        }
        const double before = StatusMiB("VmRSS:");
        HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE);
        peak = std::max(peak, StatusMiB("VmHWM:") - before);
        if (!bitmap) {
            state.SkipWithError("the file was refused");
            return;
        }
        DeleteObject(bitmap);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["image_MiB"] = imageMiB;
    state.counters["over_image_MiB"] = peak - imageMiB;
}

int Run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string pattern = (fs::temp_directory_path() / "wickmere-bitmap-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    struct File {
        const char* name;
        int width, height, bits;
        bool runLength;
    };
    const File files[] = {
        {"rle8_8192x8192", 8192, 8192, 8, true},
        {"rle8_32768x2048", 32768, 2048, 8, true},
        {"bits8_8192x8192", 8192, 8192, 8, false},
        {"bits24_8192x8192", 8192, 8192, 24, false},
    };
    for (const File& f : files) {
        const std::string path = (dir / (std::string(f.name) + ".bmp")).string();
        WriteBmp(path, f.width, f.height, f.bits, f.runLength);
        const double imageMiB = double(f.width) * f.height * 4 / (1024.0 * 1024.0);
        benchmark::RegisterBenchmark((std::string("Load/") + f.name).c_str(), LoadBenchmark, path, imageMiB)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(argc, argv, Run); }
