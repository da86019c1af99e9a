// kvrsim: serves a simulated KVRxTN board on its device socket and publishes
// the device path in the registry store, as the driver does for a plugged-in board.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/device_server.h"
#include "platform/registry.h"
#include "platform/win_error.h"
#include "sim/board_console.h"

namespace {

const char kParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

volatile sig_atomic_t stopRequested = 0;

struct Options {
    std::string driverName = "QnKvrXtn0";
    std::string deviceName;  // default KVRSIM and the driver name's last digit
    int cycleWindowMs = 1000;
};

void PrintHelp(FILE* out) {
    fprintf(out,
            "Usage: kvrsim [--driver-name NAME] [--device NAME] [--cycle-window-ms N]\n"
            "\n"
            "Serves a simulated KVRxTN board on the device socket <runtime>/DEVICE and\n"
            "registers \"\\??\\DEVICE\" under the value NAME of the registry key\n"
            "%s,\nso that the acquisition library opens it as \\\\.\\DEVICE.\n"
            "Both are removed when the program ends (the quit command, SIGINT or SIGTERM);\n"
            "the end of standard input does not end it.\n"
            "\n"
            "  --driver-name NAME    registry value name (default QnKvrXtn0)\n"
            "  --device NAME         device name (default KVRSIM plus the driver name's last digit)\n"
            "  --cycle-window-ms N   after a port power cycle, requests fail for N ms (default 1000)\n"
            "  --help                this text\n"
            "\n"
            "Environment: KVRXTN_REGISTRY (registry store file), KVRXTN_RUNTIME (socket folder).\n"
            "Commands on standard input, one per line:\n%s",
            kParametersKey, BoardConsoleHelp());
}

// Parses the command line; returns 0 to run, else the exit status.
int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            PrintHelp(stdout);
            return -1;
        } else if (arg == "--driver-name" && hasValue) {
            options->driverName = argv[++i];
        } else if (arg == "--device" && hasValue) {
            options->deviceName = argv[++i];
        } else if (arg == "--cycle-window-ms" && hasValue) {
            char* end = nullptr;
            const long value = strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 600000) {
                fprintf(stderr, "kvrsim: --cycle-window-ms needs 0 to 600000\n");
                return 2;
            }
            options->cycleWindowMs = static_cast<int>(value);
        } else {
            fprintf(stderr, "kvrsim: unknown or incomplete option %s (try --help)\n", arg.c_str());
            return 2;
        }
    }
    if (options->driverName.empty() || options->driverName.size() > 255) {
        fprintf(stderr, "kvrsim: the driver name must have 1 to 255 characters\n");
        return 2;
    }
    if (options->deviceName.empty()) {
        const char last = options->driverName.back();
        options->deviceName = std::string("KVRSIM") + (last >= '0' && last <= '9' ? last : '0');
    }
    return 0;
}

void OnStopSignal(int) { stopRequested = 1; }

void InstallSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// Reads what standard input holds and runs every whole line; false at its end.
bool RunInput(BoardModel& board, QueuePacketSource& packets, std::string& pending, bool* quit) {
    char chunk[4096];
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) return got < 0 && errno == EINTR;
    pending.append(chunk, static_cast<size_t>(got));
    for (size_t end; !*quit && (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        printf("%s\n", BoardConsoleCommand(board, packets, line, quit).c_str());
        fflush(stdout);
    }
    return true;
}

void Serve(PlatformDeviceServer& server, BoardModel& board, QueuePacketSource& packets) {
    bool inputOpen = true;
    bool quit = false;
    std::string pending;
    while (!stopRequested && !quit) {
        if (server.Serve(200, inputOpen ? STDIN_FILENO : -1))
            inputOpen = RunInput(board, packets, pending, &quit);
    }
}

int Publish(const Options& options, const std::string& devicePath) {
    const int error = PlatformRegSetString(kParametersKey, options.driverName.c_str(), devicePath.c_str());
    if (error == PLATFORM_ERROR_SUCCESS) return 0;
    fprintf(stderr, "kvrsim: cannot write the registry store %s (error %d)%s%s\n", PlatformRegistryPath(), error,
            error == PLATFORM_ERROR_BADDB ? ": " : "", error == PLATFORM_ERROR_BADDB ? PlatformRegistryProblem() : "");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, &options);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    QueuePacketSource packets;
    BoardModel board(&packets);
    board.SetPortCycleWindowMs(options.cycleWindowMs);
    InstallSignals();

    PlatformDeviceServer server;
    std::string problem;
    if (server.Start(options.deviceName.c_str(), &board, &problem) != PLATFORM_ERROR_SUCCESS) {
        fprintf(stderr, "kvrsim: %s\n", problem.c_str());
        return 1;
    }
    if (Publish(options, "\\??\\" + options.deviceName) != 0) return 1;
    printf("kvrsim: serving \\\\.\\%s on %s as %s\n", options.deviceName.c_str(), server.SocketPath().c_str(),
           options.driverName.c_str());
    fflush(stdout);

    Serve(server, board, packets);

    PlatformRegDeleteValue(kParametersKey, options.driverName.c_str());
    server.Stop();
    return 0;
}
