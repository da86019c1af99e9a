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

// A knob option run as a console line before serving, with the option as typed
// (for its error message).
struct Knob {
    std::string option;
    std::string value;
    std::string line;
};

struct Options {
    std::string driverName = "QnKvrXtn0";
    std::string deviceName;  // default KVRSIM and the driver name's last digit
    int cycleWindowMs = 1000;
    // Paced in real time; no record of the stream, which may run for days.
    BoardCommandsConfig firmware{.seed = 1, .receiverModel = 4, .realTime = true, .keepHistory = false};
    std::vector<Knob> knobs;
};

constexpr size_t kMaxNameLength = 255;
const char kGpsModels[] = "0 to 5: 0 none, 1 TRIMBLE, 2 ONCORE, 3 PCTIME, 4 VELDOR, 5 TCXO";
const char kDeviceNames[] = "1 to 255 letters, digits, - or _";

// An option that sets a fault knob: the console line it runs and the values it takes.
struct KnobOption {
    const char* option;
    const char* line;  // the console verb (and fixed words) before the value, or the whole line
    bool takesValue;
    const char* values;  // what the value may be (null: the download-fails modes)
};

const KnobOption kKnobOptions[] = {
    {"--download-fails", "download-fails ", true, nullptr},
    {"--firmware-stalls", "firmware-stalls on", false, ""},
    {"--power", "status 1 ", true, "a hexadecimal byte 00 to FF (1: adequate, 3: adequate and good, 0: too low)"},
    {"--refuse", "refuse ", true, "a hexadecimal command byte 00 to FF (e.g. 14: start)"},
    {"--busy-polls", "busy-polls ", true, "a count 0 to 2147483647, or forever"},
    {"--stays-gone", "stays-gone on", false, ""},
    {"--reappear-ms", "reappear-ms ", true, "a count of milliseconds 0 to 600000"},
    {"--inputs", "inputs ", true, "1 to 8 comma-separated counts from -8388608 to 8388607"},
};

// An option that takes a whole number.
struct NumberOption {
    const char* option;
    long low, high;
    const char* values;  // null: "low to high"
};

const NumberOption kNumberOptions[] = {
    {"--cycle-window-ms", 0, 600000, nullptr},
    {"--seed", 0, 0x7FFFFFFF, nullptr},
    {"--gps-model", 0, 5, kGpsModels},
};

const char* const kTextOptions[] = {"--driver-name", "--device"};
const char* const kFlagOptions[] = {"--fast", "--help"};

std::string KnobValues(const KnobOption& knob) {
    return knob.values != nullptr ? knob.values : BoardDownloadFaultModes();
}

std::string NumberValues(const NumberOption& number) {
    return number.values != nullptr ? number.values : std::to_string(number.low) + " to " + std::to_string(number.high);
}

// What the value of an option that takes one may be; "" for an unknown option or a flag.
std::string OptionValues(const std::string& option) {
    for (const KnobOption& knob : kKnobOptions)
        if (option == knob.option && knob.takesValue) return KnobValues(knob);
    for (const NumberOption& number : kNumberOptions)
        if (option == number.option) return NumberValues(number);
    if (option == "--driver-name") return "1 to 255 characters";
    if (option == "--device") return kDeviceNames;
    return "";
}

// Every option name, for the message about an unknown one.
std::string OptionNames() {
    std::vector<const char*> names(std::begin(kTextOptions), std::end(kTextOptions));
    for (const NumberOption& number : kNumberOptions) names.push_back(number.option);
    for (const KnobOption& knob : kKnobOptions) names.push_back(knob.option);
    names.insert(names.end(), std::begin(kFlagOptions), std::end(kFlagOptions));
    std::string list;
    for (const char* name : names) list += std::string(list.empty() ? "" : ", ") + name;
    return list;
}

// Reports an option's bad value with what it takes; the exit status 2.
int BadValue(const std::string& option, const std::string& value) {
    fprintf(stderr, "kvrsim: %s %s: the value must be %s\n", option.c_str(), value.empty() ? "\"\"" : value.c_str(),
            OptionValues(option).c_str());
    return 2;
}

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
            "It keeps no record of the stream, so its memory stays steady however long it runs.\n"
            "\n"
            "  --driver-name NAME    registry value name (default QnKvrXtn0)\n"
            "  --device NAME         device name: %s\n"
            "                        (default KVRSIM plus the driver name's last digit)\n"
            "  --cycle-window-ms N   after a port power cycle, requests fail for N ms (default 1000)\n"
            "  --fast                hand out packets as fast as they are read (no real-time pacing)\n"
            "  --seed N              seed of the packet stream (default 1)\n"
            "  --gps-model N         GPS model whose sentences the board streams each second (default 4),\n"
            "                        %s\n"
            "Fault knobs (the same as the console commands of the same names):\n"
            "  --download-fails MODE  %s\n"
            "  --firmware-stalls     the downloaded firmware does not start\n"
            "  --power HEX           status power byte (1: adequate, 3: adequate and good, 0: too low)\n"
            "  --refuse HEX          refuse board command byte HEX (e.g. 14: start not taken)\n"
            "  --busy-polls N        busy polls a calibration lasts, or \"forever\" (default 3)\n"
            "  --stays-gone          after a board reset the device never comes back\n"
            "  --reappear-ms N       a board reset keeps the device away N ms (default 1200)\n"
            "  --inputs V,V,...      every sample carries these chip values (counts, chips 0-7)\n"
            "  --help                this text\n"
            "A bad option or value ends the program with status 2.\n"
            "\n"
            "Environment: KVRXTN_REGISTRY (registry store file), KVRXTN_RUNTIME (socket folder).\n"
            "Commands on standard input, one per line:\n%s%s",
            kParametersKey, kDeviceNames, kGpsModels, BoardDownloadFaultModes().c_str(), BoardConsoleHelp(),
            BoardCommandsConsoleHelp());
}

// Takes a knob option and its value; 1 taken, 0 not a knob, -1 value missing.
int TakeKnob(int argc, char** argv, int* i, Options* options) {
    for (const KnobOption& knob : kKnobOptions) {
        if (strcmp(argv[*i], knob.option) != 0) continue;
        if (!knob.takesValue) {
            options->knobs.push_back({knob.option, "", knob.line});
            return 1;
        }
        if (*i + 1 >= argc) return -1;
        const std::string value = argv[++*i];
        options->knobs.push_back({knob.option, value, knob.line + value});
        return 1;
    }
    return 0;
}

// A whole decimal number within the option's range.
bool ParseNumber(const NumberOption& number, const std::string& text, long* value) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    *value = strtol(text.c_str(), nullptr, 10);
    return *value >= number.low && *value <= number.high;
}

bool IsDeviceName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
               std::string::npos;
}

// Sets an option that takes a value; false when the value is not one it takes.
bool SetValue(const std::string& option, const std::string& value, Options* options) {
    if (option == "--driver-name") {
        options->driverName = value;
        return !value.empty() && value.size() <= kMaxNameLength;
    }
    if (option == "--device") {
        options->deviceName = value;
        return IsDeviceName(value);
    }
    long number = 0;
    for (const NumberOption& n : kNumberOptions)
        if (option == n.option && !ParseNumber(n, value, &number)) return false;
    if (option == "--cycle-window-ms") options->cycleWindowMs = static_cast<int>(number);
    if (option == "--seed") options->firmware.seed = static_cast<uint64_t>(number);
    if (option == "--gps-model") options->firmware.receiverModel = static_cast<int>(number);
    return true;
}

// Parses the command line; returns 0 to run, -1 after --help, else the exit status.
int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const int knob = TakeKnob(argc, argv, &i, options);
        if (knob > 0) continue;
        if (arg == "--help") {
            PrintHelp(stdout);
            return -1;
        }
        if (arg == "--fast") {
            options->firmware.realTime = false;
            continue;
        }
        const std::string values = OptionValues(arg);
        if (values.empty()) {
            fprintf(stderr, "kvrsim: unknown option %s; the options are %s (see --help)\n", arg.c_str(),
                    OptionNames().c_str());
            return 2;
        }
        if (i + 1 >= argc) {
            fprintf(stderr, "kvrsim: %s needs a value: %s\n", arg.c_str(), values.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        if (!SetValue(arg, value, options)) return BadValue(arg, value);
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

// The knob options, run as console lines; false with a message when a value is refused.
bool SetKnobs(BoardModel& board, BoardCommands& firmware, const Options& options) {
    for (const Knob& knob : options.knobs) {
        bool quit = false;
        // One word: a value with spaces would pass further arguments to the console verb.
        const bool oneWord = knob.value.find_first_of(" \t\r\n\v\f") == std::string::npos;
        if (!oneWord || RunCommand(board, firmware, knob.line, &quit) != "ok") {
            BadValue(knob.option, knob.value);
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
    fprintf(stderr, "kvrsim: cannot write the registry store %s: %s\n", PlatformRegistryPath(),
            PlatformRegistryProblem());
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
