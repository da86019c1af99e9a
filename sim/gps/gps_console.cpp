/*
 * Parses one text command, checks it against a table of verbs and applies it to a GpsSensorModel.
 * The verb's argument kind decides how the value is checked, while the effect is chosen by name in
 * ApplySwitch, ApplyCount or GpsConsoleCommand itself. Command-line options are only rewritten
 * into command lines, so they meet the same checks once they are run. Apart from the verb table
 * and the help text nothing is kept here; the state lives in the sensor.
 */
#include "sim/gps/gps_console.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/serial_port.h"
#include "sim/board_console.h"

namespace {

enum class Argument { Switch, Count, Rate, None };

struct Verb {
    const char* name;
    Argument argument;
    const char* help;
};

// A new row also needs its name handled in the code for its argument kind; the table alone
// supplies only the value check and the help line.
const Verb kVerbs[] = {
    {"silent", Argument::Switch, "no echo and no reply at all"},
    {"drop-echoes", Argument::Count, "the next N echoes are not sent"},
    {"drop-replies", Argument::Count, "the next N query replies are not sent"},
    {"late-echoes", Argument::Count, "echoes go out N ms late"},
    {"late-replies", Argument::Count, "replies go out N ms late"},
    {"garble-echoes", Argument::Count, "the next N echoes have one character changed"},
    {"junk", Argument::Switch, "echoes and replies start with junk before \"$\""},
    {"split", Argument::Switch, "lines are written 3 bytes at a time, 1 ms apart"},
    {"long-lines", Argument::Switch, "each period also sends a line of 300 characters"},
    {"lone-lf", Argument::Switch, "every line is followed by a lone line feed"},
    {"checksums", Argument::Switch, "replies end with *hh"},
    {"short-c1", Argument::Count, "configuration-1 replies carry only N fields (0: all)"},
    {"c-for-c1", Argument::Switch, "the configuration-1 query gets the configuration reply"},
    {"hang-up-after", Argument::Count, "hang up the line after N more received lines (0: never)"},
    {"hang-up", Argument::None, "hang up the line now (the port disappears)"},
    {"stop-reading", Argument::Switch, "the sensor stops reading the port"},
    {"baud-at-once", Argument::Switch, "a configuration's baud code applies right after its echo"},
    {"rate", Argument::Rate, "NMEA rate in bits per second (default 4800)"},
    {"binary-rate", Argument::Rate, "rate of binary mode (default 9600)"},
    {"binary", Argument::Switch, "binary mode on or off (NMEA mode)"},
    {"period", Argument::Count, "ms between two outputs of the enabled sentences (default 1000)"},
    {"flood", Argument::Count, "send N GGA lines in one write"},
    {"factory", Argument::None, "factory state (as \"$PVDRO,,E\")"},
    {"state", Argument::None, "print the state line"},
    {"help", Argument::None, "list the commands"},
    {"quit", Argument::None, "end the program"},
};

const Verb* FindVerb(const std::string& name) {
    for (const Verb& verb : kVerbs) {
        if (name == verb.name) return &verb;
    }
    return nullptr;
}

// The value of a switch argument: "on"/"1" or "off"/"0".
bool SwitchValue(const std::string& word, bool* on) {
    if (word == "on" || word == "1") {
        *on = true;
    } else if (word == "off" || word == "0") {
        *on = false;
    } else {
        return false;
    }
    return true;
}

void ApplySwitch(GpsSensorModel& sensor, const std::string& verb, bool on) {
    GpsKnobs& knobs = sensor.Knobs();
    // The mode is sensor state and not a knob, so this verb leaves before a flag is picked.
    if (verb == "binary") {
        sensor.SetMode(on ? GpsSensorModel::Mode::Binary : GpsSensorModel::Mode::Nmea);
        return;
    }
    // The last branch takes whatever name is left, which is baud-at-once with the present table; a
    // new switch not named here would set that knob instead.
    bool* flag = verb == "silent"         ? &knobs.silent
                 : verb == "junk"         ? &knobs.junk
                 : verb == "split"        ? &knobs.split
                 : verb == "long-lines"   ? &knobs.longLines
                 : verb == "lone-lf"      ? &knobs.loneLineFeeds
                 : verb == "checksums"    ? &knobs.checksums
                 : verb == "c-for-c1"     ? &knobs.configForConfig1
                 : verb == "stop-reading" ? &knobs.stopReading
                                          : &knobs.baudAtOnce;
    *flag = on;
}

void ApplyCount(GpsSensorModel& sensor, const std::string& verb, int n, int64_t nowMs) {
    GpsKnobs& knobs = sensor.Knobs();
    if (verb == "period") {
        sensor.SetPeriodMs(n);
    } else if (verb == "flood") {
        sensor.Flood(n, nowMs);
    } else {
        // The new count replaces what is left of the old one, so "drop-echoes 0" cancels an
        // earlier "drop-echoes 3". The final branch again catches the remaining name, here
        // hang-up-after.
        int* count = verb == "drop-echoes"     ? &knobs.dropEchoes
                     : verb == "drop-replies"  ? &knobs.dropReplies
                     : verb == "late-echoes"   ? &knobs.lateEchoMs
                     : verb == "late-replies"  ? &knobs.lateReplyMs
                     : verb == "garble-echoes" ? &knobs.garbleEchoes
                     : verb == "short-c1"      ? &knobs.shortConfig1
                                               : &knobs.hangUpAfter;
        *count = n;
    }
}

// Keeps a count within int for the cast in GpsConsoleCommand and bounds the text that Flood builds
// in memory: at 67 bytes a line, 1000000 lines come to 67 MB.
constexpr long kMaxCount = 1000000;

}  // namespace

std::string GpsConsoleState(const GpsSensorModel& sensor) {
    std::ostringstream out;
    out << "mode=" << (sensor.CurrentMode() == GpsSensorModel::Mode::Nmea ? "nmea" : "binary")
        << " rate=" << sensor.NmeaRate() << " binary-rate=" << sensor.BinaryRate() << " enabled=";
    // Empty until the first enabled name is written, so no comma leads or trails; with nothing
    // enabled the value is empty.
    const char* separator = "";
    for (int i = 0; i < kGpsSentenceCount; ++i) {
        if (!sensor.Enabled(i)) continue;
        out << separator << kGpsSentenceNames[i];
        separator = ",";
    }
    out << " resets=" << sensor.Resets() << " autolocates=" << sensor.Autolocates()
        << " test=" << (sensor.TestMode() ? 1 : 0) << " noise=" << sensor.NoiseBytes()
        << " hung-up=" << (sensor.HungUp() ? 1 : 0) << " position=" << sensor.PositionFields()
        << " config=" << sensor.ConfigFields() << " config1=" << sensor.Config1Fields();
    return out.str();
}

std::string GpsConsoleCommand(GpsSensorModel& sensor, const std::string& line, int64_t nowMs, bool* quit) {
    std::istringstream words(line);
    std::string name;
    std::string value;
    std::string extra;
    // Missing words leave their strings empty, and a third word is enough to refuse the line. A
    // blank line gives an empty name, which matches no verb.
    words >> name >> value >> extra;
    const Verb* verb = FindVerb(name);
    if (verb == nullptr) return "error: unknown command \"" + name + "\" (try help)";
    // Refuses the line when the need for a value and its presence disagree: "state now" has a
    // value it must not have, "junk" lacks the one it needs.
    if (!extra.empty() || (verb->argument == Argument::None) != value.empty()) {
        return std::string("error: ") + name + (verb->argument == Argument::None ? " takes no value" : " needs one value");
    }
    long n = 0;
    bool on = false;
    switch (verb->argument) {
        case Argument::None:
            if (name == "state") return GpsConsoleState(sensor);
            // The one answer of several lines; the closing "ok" marks its end for a reader.
            if (name == "help") return std::string("commands:\n") + GpsConsoleHelp() + "ok";
            if (name == "quit") *quit = true;
            if (name == "hang-up") sensor.SetHungUp();
            if (name == "factory") sensor.FactoryReset();
            return "ok";
        case Argument::Switch:
            if (!SwitchValue(value, &on)) return "error: " + name + " needs on or off";
            ApplySwitch(sensor, name, on);
            return "ok";
        case Argument::Count:
            // n is compared only once BoardConsoleCount has accepted the word, and the range check
            // comes before the narrowing to int.
            if (!BoardConsoleCount(value, &n) || n > kMaxCount) return "error: " + name + " needs a count 0..1000000";
            ApplyCount(sensor, name, static_cast<int>(n), nowMs);
            return "ok";
        case Argument::Rate:
            if (!BoardConsoleCount(value, &n) || !PlatformSerialRateValid(static_cast<int>(n))) {
                return "error: " + name + " needs one of 300 600 1200 2400 4800 9600 19200 38400 57600 115200";
            }
            if (name == "rate") {
                // Applies at once, but a rate still waiting for a reset is kept and replaces this
                // one at that reset.
                sensor.SetNmeaRate(static_cast<int>(n));
            } else {
                sensor.SetBinaryRate(static_cast<int>(n));
            }
            return "ok";
    }
    return "ok";
}

std::string GpsConsoleLineOfOption(int argc, char** argv, int* i) {
    const char* option = argv[*i];
    if (strncmp(option, "--", 2) != 0) return "";
    const Verb* verb = FindVerb(option + 2);
    // Verbs without a value are not offered as options: "--quit" gives "" just like an unknown
    // word.
    if (verb == nullptr || verb->argument == Argument::None) return "";
    if (verb->argument == Argument::Switch) return std::string(verb->name) + " on";
    if (*i + 1 >= argc) return std::string(verb->name) + " ";  // refused later: needs one value
    // Moves *i onto the value, so a caller's usual increment then passes it. The word is taken
    // whatever it looks like, even another option.
    return std::string(verb->name) + " " + argv[++*i];
}

const char* GpsConsoleHelp() {
    // Built on the first call and kept in a static, so the returned pointer stays valid after the
    // function returns.
    static const std::string help = [] {
        std::string text;
        for (const Verb& verb : kVerbs) {
            std::string head = std::string("  ") + verb.name;
            if (verb.argument == Argument::Switch) head += " on|off";
            if (verb.argument == Argument::Count) head += " N";
            if (verb.argument == Argument::Rate) head += " BPS";
            // Pads to column 22 but keeps at least one blank: "  silent on|off" grows from 15 to
            // 22 characters, while a head of 25 would become 26.
            head.resize(std::max<size_t>(head.size() + 1, 22), ' ');
            text += head + verb.help + "\n";
        }
        return text;
    }();
    return help.c_str();
}
