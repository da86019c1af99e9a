// kvrsim: serves a simulated KVRxTN board on its device socket and publishes
// the device path in the registry store, as the driver does for a plugged-in board.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/device_server.h"
#include "platform/registry.h"
#include "platform/win_error.h"
#include "sim/board_commands.h"
#include "sim/board_commands_console.h"
#include "sim/board_console.h"
#include "sim/console_input.h"
#include "sim/kvrsim_options.h"

namespace {

constexpr int kServeStepMs = 200;  // longest wait for a request or a console line

// Runs one console line on the board and its firmware.
std::string RunCommand(BoardModel& board, BoardCommands& firmware, const std::string& line, bool* quit) {
    if (line == "help") return std::string("commands:\n") + BoardConsoleHelp() + BoardCommandsConsoleHelp() + "ok";
    bool handled = false;
    const std::string answer = BoardCommandsConsole(board, firmware, line, &handled);
    return handled ? answer : BoardConsoleCommand(board, firmware.Queue(), line, quit);
}

// The knob options, run as console lines; false with a message when one is refused.
bool SetKnobs(BoardModel& board, BoardCommands& firmware, const KvrsimOptions& options) {
    for (const KvrsimKnob& knob : options.knobs) {
        bool quit = false;
        if (RunCommand(board, firmware, knob.line, &quit) != "ok") {
            KvrsimBadKnob(knob);
            return false;
        }
    }
    return true;
}

void Serve(PlatformDeviceServer& server, BoardModel& board, BoardCommands& firmware) {
    bool inputOpen = true;
    bool quit = false;
    std::string pending;
    const SimConsoleCommand run = [&](const std::string& line, bool* quitLine) {
        return RunCommand(board, firmware, line, quitLine);
    };
    while (!SimStopRequested() && !quit) {
        if (server.Serve(kServeStepMs, inputOpen ? STDIN_FILENO : -1))
            inputOpen = SimRunConsoleInput(pending, &quit, run);
    }
}

int Publish(const KvrsimOptions& options, const std::string& devicePath) {
    const int error = PlatformRegSetString(kKvrsimParametersKey, options.driverName.c_str(), devicePath.c_str());
    if (error == PLATFORM_ERROR_SUCCESS) return 0;
    fprintf(stderr, "kvrsim: cannot write the registry store %s: %s\n", PlatformRegistryPath(),
            PlatformRegistryProblem());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    KvrsimOptions options;
    const int parsed = KvrsimParseOptions(argc, argv, &options);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    BoardCommands firmware(options.firmware);
    BoardModel board(&firmware, &firmware);
    board.SetPortCycleWindowMs(options.cycleWindowMs);
    if (!SetKnobs(board, firmware, options)) return 2;
    SimInstallStopSignals();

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

    PlatformRegDeleteValue(kKvrsimParametersKey, options.driverName.c_str());
    server.Stop();
    return 0;
}
