// Stop signals and console input shared by the simulator programs.
#pragma once

#include <functional>
#include <string>

// SIGINT and SIGTERM ask the program to stop; SIGPIPE is ignored so that a
// peer that goes away shows as a failed write.
void SimInstallStopSignals();
bool SimStopRequested();

// Runs one console line; sets *quit when the line ends the program.
using SimConsoleCommand = std::function<std::string(const std::string& line, bool* quit)>;

// Reads what standard input holds, runs every whole line and prints its answer;
// false at the end of the input. `pending` keeps a partial line between calls.
bool SimRunConsoleInput(std::string& pending, bool* quit, const SimConsoleCommand& run);
