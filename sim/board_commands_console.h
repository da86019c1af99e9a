// Text commands for the simulated firmware's settings and fault knobs, one per
// line, beside those of sim/board_console.h:
//
//   status I HEX          set status byte I (0-7; 1 is power: bit 0 adequate, bit 1 good)
//   temperature HEX       set the temperature word (1/256 degree Celsius, FFFF unknown)
//   download-fails MODE   none, until-port-reset, until-port-cycle, until-board-reset, always
//   firmware-stalls on|off  the firmware does not start
//   stays-gone on|off     after a board reset the device never comes back
//   reappear-ms N         a board reset keeps the device away N ms
//   refuse HEX [N]        refuse command byte HEX N times (no N: every time)
//   accept HEX            take command byte HEX again
//   busy-polls N|forever  busy polls each calibration lasts
//   short-reply N         the next reply is cut to N bytes
//   inputs V,V,..|random  chip values of every sample from now on (counts, chips 0-7, missing ones 0)
//   board                 print the firmware's state
//
// Each command is answered by one line: "ok", a state line, or "error: ...".
#pragma once

#include <string>

#include "sim/board_commands.h"
#include "sim/board_model.h"

// Runs the line when its verb is one of the above (*handled true), else leaves it.
std::string BoardCommandsConsole(BoardModel& board, BoardCommands& commands, const std::string& line,
                                 bool* handled);

const char* BoardCommandsConsoleHelp();

// The modes download-fails takes: "none, until-port-reset, ... or always".
std::string BoardDownloadFaultModes();
