// One refresh of the viewer (read a buffer of points, pad, convert) at 1792 and
// 7552 points per buffer, at point 0 and past 4 GiB of a sparse file; then
// 10,000 refreshes with the open descriptors and the resident memory before and after.
#include <dirent.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Utilities/View/scangen/scan_generator.h"
#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "Utilities/View/viewer/view_scan.h"
#include "Utilities/View/viewer/view_startup.h"

namespace {

constexpr int64_t kFarPoint = 40000000;  // byte 165 + 40000000 * 137: past 4 GiB

// A fw file with 7552 points at its start and the same points again at kFarPoint, made once.
const std::string& ScanPath() {
    static const std::string path = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("kvrxtn-view-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        static const std::string kept = folder.string();
        std::atexit([] { std::filesystem::remove_all(kept); });
        ScanGenOptions options;
        options.points = 7552;
        options.alsoAt = kFarPoint;
        const std::string file = (folder / "scan.asc").string();
        std::string error;
        if (!ScanGenWrite(file.c_str(), options, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), error.c_str());
            std::exit(1);
        }
        return file;
    }();
    return path;
}

// A viewer whose buffer holds the given points (1792: a 1920-pixel work area, 7552: 7680), the file open.
void OpenViewer(ViewAppState& app, int points) {
    ViewSetMessageSink([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
    InitViewer(app, points + 128, 1080);
    if (app.PointsPerBuffer != points || !OpenAscFile(app, ScanPath().c_str())) {
        std::fprintf(stderr, "viewer set-up failed: %s\n", app.ErrorText.c_str());
        std::exit(1);
    }
}

int OpenDescriptors() {
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder) != nullptr) ++count;
        closedir(folder);
    }
    return count;
}

long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One refresh per iteration at point 0 (range 1 = 0) or past 4 GiB (range 1 = 1).
void BM_Refresh(benchmark::State& state) {
    ViewAppState app{};
    OpenViewer(app, static_cast<int>(state.range(0)));
    app.StartPoint = state.range(1) ? kFarPoint : 0;
    for (auto _ : state) {
        if (!RefreshScanData(app)) state.SkipWithError("refresh failed");
        benchmark::DoNotOptimize(app.TraceSamples.data());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * app.PointsPerBuffer,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Refresh)
    ->ArgNames({"points", "past4GiB"})
    ->Args({1792, 0})
    ->Args({1792, 1})
    ->Args({7552, 0})
    ->Args({7552, 1})
    ->Unit(benchmark::kMicrosecond);

// 10,000 refreshes moving through both ends of the file: descriptors and memory must not grow.
void BM_SteadyOverTenThousandRefreshes(benchmark::State& state) {
    ViewAppState app{};
    OpenViewer(app, 1792);
    RefreshScanData(app);
    const int descriptorsBefore = OpenDescriptors();
    const long residentBefore = ResidentKiB();
    for (auto _ : state) {
        for (int refresh = 0; refresh < 10000; ++refresh) {
            app.StartPoint = (refresh % 2 ? kFarPoint : 0) + (refresh % 40) * 128;
            if (!RefreshScanData(app)) state.SkipWithError("refresh failed");
        }
    }
    state.counters["fd_growth"] = OpenDescriptors() - descriptorsBefore;
    state.counters["rss_growth_KiB"] = static_cast<double>(ResidentKiB() - residentBefore);
}
BENCHMARK(BM_SteadyOverTenThousandRefreshes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
