// One move of the plot window: read the buffer at the new start point, convert
// it and draw the eight traces incrementally into the backing image, at 1792
// and 7552 points per buffer, at point 0 and past 4 GiB of a sparse file. The
// plot is as wide as the buffer, so every point is drawn. Heap allocations
// made during the moves are counted (none are expected).
// The counting operator new below takes its memory from malloc, which GCC
// reads as a mismatch with the library's delete; they do match here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "Utilities/View/plotwin/plotwin_draw.h"
#include "Utilities/View/scangen/scan_generator.h"
#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "Utilities/View/viewer/view_scan.h"
#include "Utilities/View/viewer/view_startup.h"

namespace {

std::atomic<long> allocations{0};

constexpr int64_t kPastFourGiB = 40000000;  // byte 165 + 40000000 * 137
constexpr int kNameWidth = 60;              // about the widest trace name
constexpr int kPlotHeight = 1000;

// The sparse file: a buffer and a step of points at the start and again past 4 GiB; removed at exit.
std::string SparseScan() {
    static std::string path;
    if (!path.empty()) return path;
    const auto folder = std::filesystem::temp_directory_path() / ("plotwin-move-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "sparse.asc").string();
    static const std::string removed = folder.string();
    std::atexit([] { std::filesystem::remove_all(removed); });
    ScanGenOptions options;
    options.points = 7552 + 128;
    options.amplitude = 5000;
    options.alsoAt = kPastFourGiB;
    std::string error;
    if (!ScanGenWrite(path.c_str(), options, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        std::exit(1);
    }
    return path;
}

void BM_Move(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const int64_t base = state.range(1) ? kPastFourGiB : 0;
    ViewSetMessageSink([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
    ViewAppState app{};
    InitViewer(app, points + 128, kPlotHeight);
    const std::string path = SparseScan();
    ViewLayout layout{};
    SetFontLimits(layout, 96);
    layout.NameWidth = kNameWidth;
    const int width = points + 30 + kNameWidth;
    PlotRaster raster;
    raster.Resize(width, kPlotHeight);
    const PlotScheme& scheme = PlotSchemeOf(app.ColorScheme);
    if (app.PointsPerBuffer != points || !OpenAscFile(app, path.c_str()) ||
        !ComputeLayout(app, layout, kPlotHeight, width, 0, nullptr)) {
        state.SkipWithError("viewer set-up failed");
        return;
    }
    app.StartPoint = base;
    RefreshScanData(app);
    DrawTraces(raster, app, layout, scheme);  // the full draw after the layout
    const long before = allocations.load();
    int64_t step = 0;
    for (auto _ : state) {
        app.StartPoint = base + (++step % 2) * app.StepPoints;
        if (!RefreshScanData(app)) state.SkipWithError("read failed");
        DrawTraces(raster, app, layout, scheme);
        benchmark::DoNotOptimize(raster.Row(0));
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
    state.counters["drawn points"] = SamplesToDraw(app, layout) * app.TraceCount;
}
BENCHMARK(BM_Move)
    ->ArgNames({"points", "past4GiB"})
    ->Args({1792, 0})
    ->Args({1792, 1})
    ->Args({7552, 0})
    ->Args({7552, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
