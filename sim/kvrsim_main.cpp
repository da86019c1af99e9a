// kvrsim: serves a simulated KVRxTN board on its device socket and publishes
// the device path in the registry store, as the driver does for a plugged-in board.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device_server.h"
#include "platform/registry.h"
#include "platform/win_error.h"
#include "sim/board_commands.h"
#include "sim/board_commands_console.h"
#include "sim/board_console.h"

namespace {

const char kParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

constexpr int kServeStepMs = 200;  // longest wait for a request or a console line

volatile sig_atomic_t stopRequested = 0;

struct Options {
    std::string driverName = "QnKvrXtn0";
    std::string deviceName;  // default KVRSIM and the driver name's last digit
    int cycleWindowMs = 1000;
    BoardCommandsConfig firmware{1, 4, true, false};
    std::vector<std::string> knobs;  // console lines run before serving
};

void PrintHelp(FILE* out) {
    fprintf(out,
            "Usage: kvrsim [OPTION]...\n"
            "\n"
            "Serves a simulated KVRxTN board on the device socket <runtime>/DEVICE and\n"
            "registers \"\\??\\DEVICE\" under the value NAME of the registry key\n"
            "%s,\nso that the acquisition library opens it as \\\\.\\DEVICE.\n"
            "Both are removed when the program ends (the quit command, SIGINT or SIGTERM);\n"
            "the end of standard input does not end it. Once started by the host, the board\n"
            "streams packets in real time at the rate its A/D chips were set to (651 samples\n"
            "per second for the voltmeter), with PPS marks and NMEA sentences each second.\n"
            "\n"
            "  --driver-name NAME    registry value name (default QnKvrXtn0)\n"
            "  --device NAME         device name (default KVRSIM plus the driver name's last digit)\n"
            "  --cycle-window-ms N   after a port power cycle, requests fail for N ms (default 1000)\n"
            "  --fast                hand out packets as fast as they are read (no real-time pacing)\n"
            "  --seed N              seed of the packet stream (default 1)\n"
            "  --gps-model N         GPS receiver on the board: 1 Trimble, 2 Oncore, 4 Veldor (default 4)\n"
            "Fault knobs (the same as the console commands of the same names):\n"
            "  --download-fails MODE  until-port-reset, until-port-cycle, until-board-reset or always\n"
            "  --firmware-stalls     the downloaded firmware does not start\n"
            "  --power HEX           status power byte (1: adequate, 3: adequate and good, 0: too low)\n"
            "  --refuse HEX          refuse board command byte HEX (e.g. 14: start not taken)\n"
            "  --busy-polls N        busy polls a calibration lasts, or \"forever\" (default 3)\n"
            "  --stays-gone          after a board reset the device never comes back\n"
            "  --reappear-ms N       a board reset keeps the device away N ms (default 1200)\n"
            "  --inputs V,V,...      every sample carries these chip values (counts, chips 0-7)\n"
            "  --help                this text\n"
            "\n"
            "Environment: KVRXTN_REGISTRY (registry store file), KVRXTN_RUNTIME (socket folder).\n"
            "Commands on standard input, one per line:\n%s%s",
            kParametersKey, BoardConsoleHelp(), BoardCommandsConsoleHelp());
}

// A knob option: its console line from the option's value.
struct KnobOption {
    const char* option;
    const char* line;  // the console verb, then the value (if the option takes one)
    bool takesValue;
};

const KnobOption kKnobOptions[] = {
    {"--download-fails", "download-fails ", true}, {"--firmware-stalls", "firmware-stalls on", false},
    {"--power", "status 1 ", true},                {"--refuse", "refuse ", true},
    {"--busy-polls", "busy-polls ", true},         {"--stays-gone", "stays-gone on", false},
    {"--reappear-ms", "reappear-ms ", true},       {"--inputs", "inputs ", true},
};

// Takes a knob option and its value; 1 taken, 0 not a knob, -1 value missing.
int TakeKnob(int argc, char** argv, int* i, Options* options) {
    for (const KnobOption& knob : kKnobOptions) {
        if (strcmp(argv[*i], knob.option) != 0) continue;
        if (!knob.takesValue) {
            options->knobs.push_back(knob.line);
            return 1;
        }
        if (*i + 1 >= argc) return -1;
        options->knobs.push_back(std::string(knob.line) + argv[++*i]);
        return 1;
    }
    return 0;
}

// A whole number within [low, high] from an option's value; false with a message otherwise.
bool NumberOption(const char* option, const char* text, long low, long high, long* value) {
    char* end = nullptr;
    *value = strtol(text, &end, 10);
    if (end != text && *end == '\0' && *value >= low && *value <= high) return true;
    fprintf(stderr, "kvrsim: %s needs %ld to %ld\n", option, low, high);
    return false;
}

// Parses the command line; returns 0 to run, else the exit status.
int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        const int knob = TakeKnob(argc, argv, &i, options);
        if (knob > 0) continue;
        if (arg == "--help") {
            PrintHelp(stdout);
            return -1;
        } else if (arg == "--fast") {
            options->firmware.realTime = false;
        } else if (arg == "--driver-name" && hasValue) {
            options->driverName = argv[++i];
        } else if (arg == "--device" && hasValue) {
            options->deviceName = argv[++i];
        } else if (arg == "--cycle-window-ms" && hasValue) {
            if (!NumberOption("--cycle-window-ms", argv[++i], 0, 600000, &value)) return 2;
            options->cycleWindowMs = static_cast<int>(value);
        } else if (arg == "--seed" && hasValue) {
            if (!NumberOption("--seed", argv[++i], 0, 0x7FFFFFFF, &value)) return 2;
            options->firmware.seed = static_cast<uint64_t>(value);
        } else if (arg == "--gps-model" && hasValue) {
            if (!NumberOption("--gps-model", argv[++i], 0, 5, &value)) return 2;
            options->firmware.receiverModel = static_cast<int>(value);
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

// Runs one console line on the board and its firmware.
std::string RunCommand(BoardModel& board, BoardCommands& firmware, const std::string& line, bool* quit) {
    if (line == "help") return std::string("commands:\n") + BoardConsoleHelp() + BoardCommandsConsoleHelp() + "ok";
    bool handled = false;
    const std::string answer = BoardCommandsConsole(board, firmware, line, &handled);
    return handled ? answer : BoardConsoleCommand(board, firmware.Queue(), line, quit);
}

// Reads what standard input holds and runs every whole line; false at its end.
bool RunInput(BoardModel& board, BoardCommands& firmware, std::string& pending, bool* quit) {
    char chunk[4096];
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0) return got < 0 && errno == EINTR;
    pending.append(chunk, static_cast<size_t>(got));
    for (size_t end; !*quit && (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        printf("%s\n", RunCommand(board, firmware, line, quit).c_str());
        fflush(stdout);
    }
    return true;
}

// The knob options, run as console lines; false with a message when one is refused.
bool SetKnobs(BoardModel& board, BoardCommands& firmware, const Options& options) {
    for (const std::string& line : options.knobs) {
        bool quit = false;
        const std::string answer = RunCommand(board, firmware, line, &quit);
        if (answer != "ok") {
            fprintf(stderr, "kvrsim: %s: %s\n", line.c_str(), answer.c_str());
            return false;
        }
    }
    return true;
}

void Serve(PlatformDeviceServer& server, BoardModel& board, BoardCommands& firmware) {
    bool inputOpen = true;
    bool quit = false;
    std::string pending;
    while (!stopRequested && !quit) {
        if (server.Serve(kServeStepMs, inputOpen ? STDIN_FILENO : -1))
            inputOpen = RunInput(board, firmware, pending, &quit);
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

    BoardCommands firmware(options.firmware);
    BoardModel board(&firmware, &firmware);
    board.SetPortCycleWindowMs(options.cycleWindowMs);
    if (!SetKnobs(board, firmware, options)) return 2;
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

    Serve(server, board, firmware);

    PlatformRegDeleteValue(kParametersKey, options.driverName.c_str());
    server.Stop();
    return 0;
}
