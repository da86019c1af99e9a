/*
 * Splits one line into words, finds the first word in a table of verbs, checks the word count and
 * lets the entry's function parse the arguments. The functions write straight into the board
 * model, the command set or their fault knobs, so a setting lasts after the call while nothing is
 * kept here between lines. A separate verb prints a state line gathered from the same two objects.
 * The handled flag tells the caller whether the line belonged to this table or is still to be
 * dealt with.
 */
#include "sim/board_commands_console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "sim/board_console.h"

namespace {

const char kHelp[] =
    "  status I HEX          set status byte I (1 is power: bit 0 adequate, bit 1 good)\n"
    "  temperature HEX       set the temperature word (1/256 degree C, FFFF unknown)\n"
    "  download-fails MODE   none, until-port-reset, until-port-cycle, until-board-reset, always\n"
    "  firmware-stalls on|off  the firmware does not start\n"
    "  stays-gone on|off     after a board reset the device never comes back\n"
    "  reappear-ms N         a board reset keeps the device away N ms\n"
    "  refuse HEX [N]        refuse command byte HEX N times (no N: every time)\n"
    "  accept HEX            take command byte HEX again\n"
    "  busy-polls N|forever  busy polls each calibration lasts\n"
    "  short-reply N         the next reply is cut to N bytes\n"
    "  inputs V,V,..|random  chip values of every sample from now on (counts, chips 0-7, missing ones 0)\n"
    "  board                 print the firmware's state\n";

using Words = std::vector<std::string>;

// Holds references only, so it must not outlive the call that builds it.
struct Context {
    BoardModel& board;
    BoardCommands& commands;
};

// Parses one to four hexadecimal digits.
bool Hex(const std::string& word, long limit, long* value) {
    // Four characters keep the value at or below FFFF; limit narrows that to FF where a single
    // byte is wanted.
    if (word.empty() || word.size() > 4) return false;
    char* end = nullptr;
    *value = strtol(word.c_str(), &end, 16);
    // Requires the whole word to be consumed. The signs are tested apart because strtol accepts
    // them, and "-0" would otherwise pass as 0. The value is written even on failure, so callers
    // use it only after true.
    return *end == '\0' && word[0] != '-' && word[0] != '+' && *value <= limit;
}

// Leaves *on untouched for other words, so a mistyped argument does not change the knob it points
// to.
bool Switch(const std::string& word, bool* on) {
    if (word != "on" && word != "off") return false;
    *on = word == "on";
    return true;
}

// The download-fails modes in the order of DownloadFault.
const char* const kDownloadModes[] = {"none", "until-port-reset", "until-port-cycle", "until-board-reset", "always"};
constexpr int kDownloadModeCount = static_cast<int>(sizeof kDownloadModes / sizeof kDownloadModes[0]);
// The index is cast to the enum, so names and values must match one to one. This catches a missing
// or extra name but not a wrong order.
static_assert(kDownloadModeCount == static_cast<int>(DownloadFault::Always) + 1);

bool DownloadMode(const std::string& word, DownloadFault* mode) {
    for (int i = 0; i < kDownloadModeCount; ++i)
        if (word == kDownloadModes[i]) {
            *mode = static_cast<DownloadFault>(i);
            return true;
        }
    return false;
}

// Up to eight comma-separated 24-bit counts ("-1000,2000"); chips not named get 0.
bool Inputs(const std::string& word, int32_t* inputs) {
    std::istringstream list(word);
    int chip = 0;
    for (std::string item; std::getline(list, item, ',');) {
        char* end = nullptr;
        const long value = strtol(item.c_str(), &end, 10);
        // The bounds are those of a signed 24-bit number, -2^23 to 2^23 - 1. The chip test comes
        // before the store below, so one item too many is refused instead of written past the
        // array.
        if (item.empty() || *end != '\0' || value < -8388608 || value > 8388607 || chip == kSimChips) return false;
        inputs[chip++] = static_cast<int32_t>(value);
    }
    // getline yields no empty item after a final comma, so "1,2," would pass as two values without
    // the second test. Testing chip first keeps back() from running on an empty word.
    return chip > 0 && word.back() != ',';
}

constexpr size_t kOutputsShown = 8;  // the latest output bytes the state line lists

std::string State(Context& c) {
    BoardCommands& b = c.commands;
    const std::vector<uint8_t>& sent = b.Outputs();
    std::string latest;
    // Starts at most eight from the end: ten outputs start at index 2, three at index 0. Taking
    // the minimum first keeps the unsigned subtraction from wrapping.
    for (size_t i = sent.size() - std::min(sent.size(), kOutputsShown); i < sent.size(); ++i)
        latest += (latest.empty() ? "" : ",") + std::to_string(sent[i]);
    char line[512];
    snprintf(line, sizeof line,
             "running=%d starts=%d stops=%d rate-code=%02X gps-model=%d calibrations=%d board-resets=%d gone=%d "
             "outputs=%lld latest-outputs=%s gps-port=%lld user=%lld pc-time=%lld",
             b.Running() ? 1 : 0, b.Starts(), b.Stops(), b.Chips().DataRateCode(), b.StreamGpsModel(),
             b.Chips().Calibrations(), c.board.BoardResets(), c.board.Gone() ? 1 : 0,
             static_cast<long long>(b.OutputRecord().Total()), latest.empty() ? "-" : latest.c_str(),
             static_cast<long long>(b.GpsPortRecord().Total()), static_cast<long long>(b.UserRecord().Total()),
             static_cast<long long>(b.PcTimeRecord().Total()));
    return line;
}

// Each verb: its name, the word counts it takes, and what it does (false: bad arguments).
struct Verb {
    const char* name;
    // The counts include the verb itself, so "status 1 3" has three words.
    size_t minWords, maxWords;
    // Called only after the word count was checked, so a function may index up to minWords - 1
    // freely but must test w.size() before reading an optional word.
    bool (*run)(Context& c, const Words& w);
};

const Verb kVerbs[] = {
    {"status", 3, 3,
     [](Context& c, const Words& w) {
         long i = 0, v = 0;
         // The index is decimal and the value hexadecimal. The range test must come before the
         // index is used on the status bytes below.
         if (!BoardConsoleCount(w[1], &i) || i > 7 || !Hex(w[2], 0xFF, &v)) return false;
         c.commands.Status()[i] = static_cast<uint8_t>(v);
         return true;
     }},
    {"temperature", 2, 2,
     [](Context& c, const Words& w) {
         long v = 0;
         // The word is passed on raw: 1900 is 6400 in decimal, and 6400/256 is 25 degrees.
         if (!Hex(w[1], 0xFFFF, &v)) return false;
         c.commands.SetTemperature(static_cast<int>(v));
         return true;
     }},
    {"download-fails", 2, 2, [](Context& c, const Words& w) { return DownloadMode(w[1], &c.board.Faults().downloadFault); }},
    {"firmware-stalls", 2, 2, [](Context& c, const Words& w) { return Switch(w[1], &c.commands.Faults().firmwareStalls); }},
    {"stays-gone", 2, 2, [](Context& c, const Words& w) { return Switch(w[1], &c.board.Faults().staysGone); }},
    {"reappear-ms", 2, 2,
     [](Context& c, const Words& w) {
         long n = 0;
         // At most ten minutes. The board model reads the time when a board reset happens, so a
         // device already away keeps its old return time.
         if (!BoardConsoleCount(w[1], &n) || n > 600000) return false;
         c.board.SetBoardReappearMs(static_cast<int>(n));
         return true;
     }},
    {"refuse", 2, 3,
     [](Context& c, const Words& w) {
         // The -1 survives when no count is given and stands for every time; an explicit 0 is an
         // error. Refusing the same byte again replaces its count.
         long command = 0, times = -1;
         if (!Hex(w[1], 0xFF, &command) || (w.size() == 3 && (!BoardConsoleCount(w[2], &times) || times == 0)))
             return false;
         c.commands.Faults().refused[static_cast<int>(command)] = static_cast<int>(times);
         return true;
     }},
    {"accept", 2, 2,
     [](Context& c, const Words& w) {
         long command = 0;
         if (!Hex(w[1], 0xFF, &command)) return false;
         c.commands.Faults().refused.erase(static_cast<int>(command));
         return true;
     }},
    {"busy-polls", 2, 2,
     [](Context& c, const Words& w) {
         // For "forever" the && skips the parse, so n keeps this starting value.
         long n = kSimBusyForever;
         if (w[1] != "forever" && !BoardConsoleCount(w[1], &n)) return false;
         c.commands.Chips().SetCalibrationPolls(static_cast<int>(n));
         return true;
     }},
    {"inputs", 2, 2,
     [](Context& c, const Words& w) {
         // Zeroed so that chips missing from the list read 0, and local so that a bad list leaves
         // the present inputs alone.
         int32_t inputs[kSimChips] = {};
         if (w[1] == "random") {
             c.commands.SetInputs(nullptr);
             return true;
         }
         if (!Inputs(w[1], inputs)) return false;
         c.commands.SetInputs(inputs);
         return true;
     }},
    {"short-reply", 2, 2,
     [](Context& c, const Words& w) {
         long n = 0;
         if (!BoardConsoleCount(w[1], &n)) return false;
         c.commands.Faults().shortReply = n;
         return true;
     }},
};

}  // namespace

const char* BoardCommandsConsoleHelp() { return kHelp; }

// Builds the list from the same table the parser uses, with " or " before the last name and ", "
// before the others.
std::string BoardDownloadFaultModes() {
    std::string list;
    for (int i = 0; i < kDownloadModeCount; ++i)
        list += std::string(i == 0 ? "" : i + 1 == kDownloadModeCount ? " or " : ", ") + kDownloadModes[i];
    return list;
}

// An empty line and an unknown verb both return "" with *handled false. Once a verb matches,
// *handled stays true even if its arguments are wrong, so the error text is the final answer.
std::string BoardCommandsConsole(BoardModel& board, BoardCommands& commands, const std::string& line,
                                 bool* handled) {
    std::istringstream stream(line);
    Words words;
    for (std::string word; stream >> word;) words.push_back(word);
    *handled = !words.empty();
    if (!*handled) return "";
    Context context{board, commands};
    // Kept out of the table because it answers with a state line, while table verbs can only
    // report success or bad arguments.
    if (words[0] == "board") return words.size() == 1 ? State(context) : "error: unexpected text after board";
    for (const Verb& verb : kVerbs) {
        if (words[0] != verb.name) continue;
        if (words.size() < verb.minWords || words.size() > verb.maxWords || !verb.run(context, words))
            return "error: bad arguments to " + words[0] + " (try help)";
        return "ok";
    }
    *handled = false;
    return "";
}
