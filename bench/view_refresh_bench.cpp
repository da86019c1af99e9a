// One refresh of the viewer (read a buffer of points, pad, convert) at 1792 and
// 7552 points per buffer, at point 0, inside the hole of a sparse file (NUL bytes
// without line ends) and past 4 GiB; the open of a file whose first buffer runs
// into such a hole, beside an ordinary one; then 10,000 refreshes with the open
// descriptors and the resident memory before and after. The bytes read per
// refresh or open show that a hole costs no more than data.
#include <dirent.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Utilities/View/scan/scan_file.h"
#include "Utilities/View/scangen/scan_generator.h"
#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "Utilities/View/viewer/view_scan.h"
#include "Utilities/View/viewer/view_startup.h"

namespace {

constexpr int64_t kFarPoint = 40000000;  // byte 165 + 40000000 * 137: past 4 GiB
constexpr int64_t kHolePoint = 20000000;  // inside the hole before kFarPoint

// A fw file with the given points at its start and the same points again at kFarPoint,
// made once per name in a folder removed at exit.
std::string SparseScan(const char* name, int64_t points) {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("kvrxtn-view-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        static const std::string kept = made.string();
        std::atexit([] { std::filesystem::remove_all(kept); });
        return made;
    }();
    const std::string file = (folder / name).string();
    if (std::filesystem::exists(file)) return file;
    ScanGenOptions options;
    options.points = points;
    options.alsoAt = kFarPoint;
    std::string error;
    if (!ScanGenWrite(file.c_str(), options, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), error.c_str());
        std::exit(1);
    }
    return file;
}

// 7552 points before the hole: a first buffer of data.
std::string ScanPath() { return SparseScan("scan.asc", 7552); }
// 64 points before the hole: the first buffer runs into it.
std::string GapPath() { return SparseScan("gap.asc", 64); }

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

// Bytes read per iteration since `before`.
void CountBytesRead(benchmark::State& state, int64_t before) {
    state.counters["bytes_read"] = benchmark::Counter(static_cast<double>(ScanFileBytesRead() - before),
                                                      benchmark::Counter::kAvgIterations);
}

// One refresh per iteration at point 0 (range 1 = 0), inside the hole (1) or past 4 GiB (2).
void BM_Refresh(benchmark::State& state) {
    ViewAppState app{};
    OpenViewer(app, static_cast<int>(state.range(0)));
    const int64_t starts[] = {0, kHolePoint, kFarPoint};
    app.StartPoint = starts[state.range(1)];
    const int64_t before = ScanFileBytesRead();
    for (auto _ : state) {
        if (!RefreshScanData(app)) state.SkipWithError("refresh failed");
        benchmark::DoNotOptimize(app.TraceSamples.data());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * app.PointsPerBuffer,
                                                    benchmark::Counter::kIsRate);
    CountBytesRead(state, before);
}
BENCHMARK(BM_Refresh)
    ->ArgNames({"points", "at"})
    ->ArgsProduct({{1792, 7552}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// Opening a file and reading its first buffer: an ordinary file (range 0 = 0) or one whose
// first buffer runs from 64 points into the hole (1), at 1792 points per buffer.
void BM_Open(benchmark::State& state) {
    ViewAppState app{};
    OpenViewer(app, 1792);
    const std::string path = state.range(0) ? GapPath() : ScanPath();
    ViewSetMessageSink([](int, const char*) {});  // the hole's lines are reported as not fw lines at every open
    const int64_t before = ScanFileBytesRead();
    for (auto _ : state) {
        if (!OpenScanFile(app, path.c_str())) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(app.TraceSamples.data());
    }
    CountBytesRead(state, before);
}
BENCHMARK(BM_Open)->ArgName("into_hole")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
