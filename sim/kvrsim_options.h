// kvrsim's command line: the options with the values each takes, their checks,
// the messages about bad ones and the help text.
#pragma once

#include <string>
#include <vector>

#include "sim/board_commands.h"

// The registry key under which the program publishes its device path.
inline constexpr char kKvrsimParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

// A fault-knob option: the console line it stands for, and the option and value as typed.
struct KvrsimKnob {
    std::string option;
    std::string value;
    std::string line;
};

struct KvrsimOptions {
    std::string driverName = "QnKvrXtn0";
    std::string deviceName;  // default KVRSIM and the driver name's last digit
    int cycleWindowMs = 1000;
    // Paced in real time; no record of the stream, which may run for days.
    BoardCommandsConfig firmware{.seed = 1, .receiverModel = 4, .realTime = true, .keepHistory = false};
    std::vector<KvrsimKnob> knobs;  // run on the board's console before serving
};

// Parses the command line. Returns 0 to run, -1 after printing the help, or the
// exit status 2 after a message on standard error that names the option as typed
// and the values it takes.
int KvrsimParseOptions(int argc, char** argv, KvrsimOptions* options);

// Reports a knob whose value the board's console refused; returns the exit status 2.
int KvrsimBadKnob(const KvrsimKnob& knob);
