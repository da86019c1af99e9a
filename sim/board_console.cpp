/*
 * Runs one text command against a simulated board and returns its answer. Commands with one count
 * share a single parse and then either queue packets in the source or set a fault knob, which the
 * board model acts on at later requests. The others queue result bytes, print state or help,
 * unplug or replug the board, or ask the caller to stop. The count parser and the numbered-packet
 * builder are also open to other code.
 */
#include "sim/board_console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

const char kHelp[] =
    "  packets N      queue N numbered data packets\n"
    "  result HEX...  queue result bytes for the next result reads\n"
    "  fail N         the next N requests fail (31)\n"
    "  read-bytes N   the next packet read returns N bytes\n"
    "  max-packets N  each read hands out at most N packets (0: no limit)\n"
    "  report N       the next I/O control reports N bytes taken\n"
    "  vanish         unplug the board; return plugs it back in\n"
    "  state          print the board's state\n"
    "  help           list the commands\n"
    "  quit           end the program\n";

// Starts at word 1, after the verb: "result 01 a2" gives the bytes 01 and A2. With no bytes at all
// it returns false.
bool HexBytes(const std::vector<std::string>& words, std::vector<uint8_t>* bytes) {
    for (size_t i = 1; i < words.size(); ++i) {
        char* end = nullptr;
        const long value = strtol(words[i].c_str(), &end, 16);
        // Two characters at most keep the value within a byte. The test for '-' also stops "-0",
        // which the sign of the value would not show.
        if (words[i].size() > 2 || *end != '\0' || words[i][0] == '-' || value < 0) return false;
        bytes->push_back(static_cast<uint8_t>(value));
    }
    return !bytes->empty();
}

std::string State(BoardModel& board, const QueuePacketSource& packets) {
    char line[256];
    snprintf(line, sizeof line, "held=%d opens=%d requests=%d reads=%d resets=%d cycles=%d queued=%zu results=%zu vanished=%d",
             board.CpuHeld() ? 1 : 0, board.OpenHandles(), board.Requests(), board.Reads(), board.PortResets(),
             board.PortCycles(), packets.Pending(), board.PendingResultBytes(), board.Faults().vanished ? 1 : 0);
    return line;
}

// Bounds the work of one command, since the packets are all built and pushed before it answers.
constexpr long kMaxQueuedPackets = 1000000;

// Must name the same verbs as the branches of CountCommand; one listed only here would answer ok
// and do nothing.
bool IsCountVerb(const std::string& verb) {
    return verb == "packets" || verb == "fail" || verb == "read-bytes" || verb == "max-packets" || verb == "report";
}

// Runs a command that takes one count.
void CountCommand(BoardModel& board, QueuePacketSource& packets, const std::string& verb, long n) {
    BoardFaults& faults = board.Faults();
    if (verb == "packets") {
        uint8_t packet[kBoardPacketSize];
        for (long i = 0; i < n; ++i) {
            // Numbers restart at 0 with each command: "packets 3" given twice queues 0, 1, 2, 0,
            // 1, 2.
            BoardNumberedPacket(static_cast<uint32_t>(i), packet);
            packets.Push(packet);
        }
    } else if (verb == "fail") {
        faults.failRequests = static_cast<int>(n);
    } else if (verb == "read-bytes") {
        // 0 is a real setting here, a read that returns nothing; the knob is off at -1.
        faults.nextReadBytes = n;
    } else if (verb == "max-packets") {
        faults.maxPacketsPerRead = static_cast<uint32_t>(n);
    } else if (verb == "report") {
        faults.nextReturnedCount = n;
    }
}

}  // namespace

bool BoardConsoleCount(const std::string& word, long* value) {
    // An empty word would otherwise parse as 0. Ten characters are enough for 2147483647.
    if (word.empty() || word.size() > 10) return false;
    char* end = nullptr;
    *value = strtol(word.c_str(), &end, 10);
    return *end == '\0' && word[0] != '-' && *value >= 0 && *value <= 0x7FFFFFFF;
}

// Number 300 (hexadecimal 12C) gives byte 0 = 0C and bytes 1 to 4 = 2C 01 00 00, low byte first;
// the rest stay zero.
void BoardNumberedPacket(uint32_t number, uint8_t* packet) {
    memset(packet, 0, kBoardPacketSize);
    packet[0] = static_cast<uint8_t>(number & 0x0F);
    for (int i = 0; i < 4; ++i) packet[1 + i] = static_cast<uint8_t>(number >> (8 * i));
}

const char* BoardConsoleHelp() { return kHelp; }

// *quit is only ever set to true, so the caller must start it as false.
std::string BoardConsoleCommand(BoardModel& board, QueuePacketSource& packets, const std::string& line,
                                bool* quit) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    if (words.empty()) return "error: empty command";
    const std::string& verb = words[0];
    if (verb == "result") {
        std::vector<uint8_t> bytes;
        if (!HexBytes(words, &bytes)) return "error: result needs hexadecimal bytes";
        board.QueueResult(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return "ok";
    }
    if (IsCountVerb(verb)) {
        long n = 0;
        if (words.size() != 2 || !BoardConsoleCount(words[1], &n) || (verb == "packets" && n > kMaxQueuedPackets))
            return "error: " + verb + " needs a count";
        CountCommand(board, packets, verb, n);
        return "ok";
    }
    // Checked before the word count, so a mistyped verb is reported as unknown whatever follows
    // it.
    if (verb != "quit" && verb != "state" && verb != "help" && verb != "vanish" && verb != "return")
        return "error: unknown command " + verb;
    if (words.size() > 1) return "error: unexpected text after " + verb;
    if (verb == "state") return State(board, packets);
    if (verb == "help") return std::string("commands:\n") + kHelp + "ok";
    // Only quit, vanish and return get this far, so the last branch sets the knob for vanish and
    // clears it for return.
    if (verb == "quit")
        *quit = true;
    else
        board.Faults().vanished = verb == "vanish";
    return "ok";
}
