// Text commands that drive a simulated board's packets and fault knobs, one per
// line, as the simulator program reads them on its standard input:
//
//   packets N      queue N numbered data packets (byte 0 = sanity N mod 16, bytes 1-4 = N)
//   result HEX...  queue result bytes for the next result reads (e.g. "result 01 a2")
//   fail N         the next N requests fail (31)
//   read-bytes N   the next packet read returns N bytes
//   max-packets N  each read hands out at most N packets (0: no limit)
//   report N       the next I/O control reports N bytes taken
//   vanish         unplug the board; "return" plugs it back in
//   state          print the board's state
//   help           list the commands
//   quit           end the program
//
// Each command is answered by one line: "ok", a state line, or "error: ...".
#pragma once

#include <string>

#include "sim/board_model.h"

// Runs one command line; sets *quit for "quit".
std::string BoardConsoleCommand(BoardModel& board, QueuePacketSource& packets, const std::string& line,
                                bool* quit);

// Parses a whole non-negative decimal number below 2^31.
bool BoardConsoleCount(const std::string& word, long* value);

// Fills a 64-byte numbered data packet.
void BoardNumberedPacket(uint32_t number, uint8_t* packet);

// The help text of the commands.
const char* BoardConsoleHelp();
