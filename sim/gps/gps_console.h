// Text commands that work the simulated sensor's state and fault knobs, one
// per line, as the program reads them on its standard input and as its
// command-line options give them ("--drop-echoes 3" runs "drop-echoes 3",
// "--junk" runs "junk on"). Each command is answered by one line: "ok", the
// state line, or "error: ...". GpsConsoleHelp() lists them.
#pragma once

#include <cstdint>
#include <string>

#include "sim/gps/gps_sensor_model.h"

// Runs one command at time nowMs; sets *quit for "quit".
std::string GpsConsoleCommand(GpsSensorModel& sensor, const std::string& line, int64_t nowMs, bool* quit);

// The console line of a command-line option at argv[*i] ("--verb [value]"),
// consuming the value; "" when the option is no command of the console.
std::string GpsConsoleLineOfOption(int argc, char** argv, int* i);

// One line of state: mode, rates, enabled sentences, counters, stored fields.
std::string GpsConsoleState(const GpsSensorModel& sensor);

const char* GpsConsoleHelp();
