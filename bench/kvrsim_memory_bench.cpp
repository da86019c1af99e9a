// Resident memory of the simulator program kvrsim over hours of stream. kvrsim
// runs --fast in a private folder; a voltmeter-shaped host opens the board,
// starts it and reads 346-packet buffers, reading the status and toggling the
// LEDs once a second of stream. The table gives kvrsim's resident memory after
// the first minute and every quarter hour of stream; the counters the first and
// last figures and the growth per hour of stream over the run's second half
// (steady memory: 0).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_records.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_open.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace {

constexpr unsigned kPacketsPerRead = 346;    // the voltmeter's buffer
constexpr double kRequestedRate = 651.0;      // the voltmeter's rate
constexpr int64_t kSecondsPerRow = 15 * 60;   // stream time between two rows of the table
constexpr int kAtodModel = 20;
constexpr int64_t kOpenWaitMs = 10000;        // how long kvrsim may take to serve the board

// kvrsim's resident set in KiB from /proc, or -1.
long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// kvrsim beside this program's folder: <build>/bench/.. /sim/kvrsim.
std::string KvrsimProgram() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "sim" / "kvrsim").string();
}

// kvrsim in a private folder of its own, ended and removed with this record.
class Simulator {
public:
    Simulator() {
        char folder[] = "/tmp/kvrsim-memory-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        setenv("KVRXTN_REGISTRY", (folder_ + "/registry").c_str(), 1);
        setenv("KVRXTN_RUNTIME", (folder_ + "/run").c_str(), 1);
        const std::string program = KvrsimProgram();
        const char* const arguments[] = {"--fast", nullptr};
        if (PlatformProcessStart(program.c_str(), arguments, &process_) == 0) process_.pid = 0;
    }
    ~Simulator() {
        if (process_.pid > 0) {
            kill(process_.pid, SIGTERM);
            while (PlatformProcessRunning(&process_) == 1) PlatformSleepMs(10);
        }
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    pid_t Pid() const { return process_.pid; }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    PlatformProcess process_{};
};

// Opens the board once kvrsim serves it; the handle or QN_INVALID_HANDLE.
int OpenWhenServed(double* actualRate) {
    const int64_t deadline = PlatformMonotonicMs() + kOpenWaitMs;
    for (;;) {
        int error = 0;
        const int handle = QnKvrXtnOpen("QnKvrXtn0", kAtodModel, QN_GPS_VELDOR, 0, kRequestedRate, actualRate, &error);
        if (handle != QN_INVALID_HANDLE || PlatformMonotonicMs() > deadline) return handle;
        PlatformSleepMs(50);
    }
}

void KvrsimResidentMemory(benchmark::State& state) {
    const int64_t streamSeconds = state.range(0) * 3600;
    for (auto _ : state) {
        Simulator simulator;
        const std::string home = std::filesystem::current_path().string();
        std::filesystem::current_path(simulator.Folder());  // the library's logs go there
        double rate = 0;
        const int handle = simulator.Pid() > 0 ? OpenWhenServed(&rate) : QN_INVALID_HANDLE;
        int error = 0;
        if (handle == QN_INVALID_HANDLE || QnKvrXtnStart(handle, &error) != 1) {
            std::filesystem::current_path(home);
            state.SkipWithError("kvrsim did not serve a board that starts");
            return;
        }
        std::vector<QnDatUsbPacket> buffer(kPacketsPerRead);
        std::vector<std::pair<int64_t, long>> rows;  // second of stream, resident KiB
        int64_t samples = 0;
        int64_t second = 0;
        bool led = false;
        printf("%12s %14s\n", "stream [min]", "kvrsim RSS [KiB]");
        while (samples < static_cast<int64_t>(rate * static_cast<double>(streamSeconds))) {
            unsigned got = 0;
            QnKvrXtnGetDataAsPackets(handle, buffer.data(), kPacketsPerRead, &got, &error);
            for (unsigned i = 0; i < got; ++i) samples += (buffer[i].Byte[0] & 0xF0) == QN_PACKET_TYPE_DATA ? 2 : 0;
            while (second < static_cast<int64_t>(static_cast<double>(samples) / rate)) {
                ++second;
                QnKvrXtnStatus status;
                QnKvrXtnStatusRead(handle, &status);
                led = !led;
                QnKvrXtnSetLeds(handle, led, led);
                if (second % kSecondsPerRow == 0 || second == 60) {
                    rows.emplace_back(second, ResidentKib(simulator.Pid()));
                    printf("%12lld %14ld\n", static_cast<long long>(second / 60), rows.back().second);
                    fflush(stdout);
                }
            }
        }
        QnKvrXtnStop(handle, &error);
        QnKvrXtnClose(handle);
        std::filesystem::current_path(home);
        const auto half =
            std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.first * 2 >= streamSeconds; });
        state.counters["rss_first_kib"] = static_cast<double>(rows.front().second);
        state.counters["rss_last_kib"] = static_cast<double>(rows.back().second);
        state.counters["growth_kib_per_hour"] = static_cast<double>(rows.back().second - half->second) * 3600.0 /
                                                static_cast<double>(rows.back().first - half->first);
    }
}

}  // namespace

// One hour of stream, as the check asks, and a day.
BENCHMARK(KvrsimResidentMemory)->Arg(1)->Arg(24)->Iterations(1)->Unit(benchmark::kSecond);
