/*
 * Turns the command line into KvrsimOptions through one table of rules, each pairing an option's
 * name with the text of its permitted values and a function that checks and stores one.
 * KvrsimParseOptions finds the rule of each argument, fetches a value if the rule has such a text,
 * and hands it over; error messages quote the same text. Knob values are checked here only for
 * being one word and are kept as console lines. When the console later refuses one, KvrsimBadKnob
 * reports it in the same form as a value refused here.
 */
#include "sim/kvrsim_options.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/board_device.h"
#include "sim/board_commands_console.h"
#include "sim/board_console.h"

namespace {

// kNameLengths states this limit in words, so the two must change together.
constexpr size_t kMaxNameLength = 255;
const char kNameLengths[] = "1 to 255 characters";
const char kGpsModels[] = "0 to 5: 0 none, 1 TRIMBLE, 2 ONCORE, 3 PCTIME, 4 VELDOR, 5 TCXO";

// One option: its name, what its value may be ("" for an option without one) and
// how it is taken (false when the value is not one it takes).
struct Rule {
    const char* name;
    // Also decides the parsing: when it is empty, the option takes no argument from the command
    // line.
    std::string values;
    // May store the value before it returns false; parsing ends then, so the options must not be
    // used.
    std::function<bool(const std::string& value, KvrsimOptions* options)> take;
};

// A whole decimal number from low to high, given to set.
Rule NumberRule(const char* name, long low, long high, std::string values,
                std::function<void(KvrsimOptions*, long)> set) {
    // Without a text of its own the rule describes its range, as "0 to 600000" for
    // --cycle-window-ms.
    if (values.empty()) values = std::to_string(low) + " to " + std::to_string(high);
    return {name, values, [=](const std::string& text, KvrsimOptions* options) {
                // Signs, spaces and hexadecimal are refused, which strtol alone would partly
                // accept. Ten characters hold the largest limit in the table, 2147483647; longer
                // text is refused even when it is only leading zeros.
                if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
                    return false;
                const long value = strtol(text.c_str(), nullptr, 10);
                if (value < low || value > high) return false;
                set(options, value);
                return true;
            }};
}

// A fault knob: the console line (the value appended when it takes one), checked by the
// console before serving. The value must be one word: more words would reach the console
// verb as further arguments.
Rule KnobRule(const char* name, const std::string& line, std::string values = "") {
    // The lambda copies name and line, because the rule outlives this call.
    return {name, values, [=](const std::string& value, KvrsimOptions* options) {
                if (value.find_first_of(" \t\r\n\v\f") != std::string::npos) return false;
                // "--busy-polls 5" becomes "busy-polls 5" and "--power 3" becomes "status 1 3";
                // "--stays-gone" has no value and keeps its line "stays-gone on". An empty value
                // is passed on too, for the console to judge.
                options->knobs.push_back({name, value, line + value});
                return true;
            }};
}

// Built once, on first use, and never changed, so the pointers FindRule gives out stay valid.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"--driver-name", kNameLengths,
         [](const std::string& value, KvrsimOptions* options) {
             options->driverName = value;
             return !value.empty() && value.size() <= kMaxNameLength;
         }},
        {"--device", PLATFORM_DEVICE_NAME_RULE,
         [](const std::string& value, KvrsimOptions* options) {
             options->deviceName = value;
             return PlatformDeviceNameValid(value.c_str());
         }},
        NumberRule("--cycle-window-ms", 0, 600000, "", [](KvrsimOptions* o, long v) { o->cycleWindowMs = static_cast<int>(v); }),
        {"--fast", "",
         [](const std::string&, KvrsimOptions* options) {
             options->firmware.realTime = false;
             return true;
         }},
        NumberRule("--seed", 0, 0x7FFFFFFF, "", [](KvrsimOptions* o, long v) { o->firmware.seed = static_cast<uint64_t>(v); }),
        NumberRule("--gps-model", 0, 5, kGpsModels, [](KvrsimOptions* o, long v) { o->firmware.receiverModel = static_cast<int>(v); }),
        KnobRule("--download-fails", "download-fails ", BoardDownloadFaultModes()),
        KnobRule("--firmware-stalls", "firmware-stalls on"),
        KnobRule("--power", "status 1 ",
                 "a hexadecimal byte 00 to FF (1: adequate, 3: adequate and good, 0: too low)"),
        KnobRule("--refuse", "refuse ", "a hexadecimal command byte 00 to FF (e.g. 14: start)"),
        KnobRule("--busy-polls", "busy-polls ", "a count 0 to 2147483647, or forever"),
        KnobRule("--stays-gone", "stays-gone on"),
        KnobRule("--reappear-ms", "reappear-ms ", "a count of milliseconds 0 to 600000"),
        KnobRule("--inputs", "inputs ", "1 to 8 comma-separated counts from -8388608 to 8388607"),
    };
    return rules;
}

// Names must match in full: "--seed=1" or a shortened name finds nothing and gives null.
const Rule* FindRule(const std::string& name) {
    for (const Rule& rule : Rules())
        if (name == rule.name) return &rule;
    return nullptr;
}

int BadValue(const Rule& rule, const std::string& value) {
    // An empty value is shown as a pair of quotes, so that the message does not seem to lack it.
    fprintf(stderr, "kvrsim: %s %s: the value must be %s\n", rule.name, value.empty() ? "\"\"" : value.c_str(),
            rule.values.c_str());
    return 2;
}

int UnknownOption(const std::string& name) {
    std::string names;
    // Each name brings its own ", ", and the format closes the list with --help, which is not in
    // the table.
    for (const Rule& rule : Rules()) names += std::string(rule.name) + ", ";
    fprintf(stderr, "kvrsim: unknown option %s; the options are %s--help\n", name.c_str(), names.c_str());
    return 2;
}

void PrintHelp(FILE* out) {
    // The arguments at the end must keep the order of the %s marks. The defaults named in the text
    // are typed by hand and have to follow KvrsimOptions.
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
            "  --driver-name NAME    registry value name, %s (default QnKvrXtn0)\n"
            "  --device NAME         device name, %s\n"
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
            kKvrsimParametersKey, kNameLengths, PLATFORM_DEVICE_NAME_RULE, kGpsModels, BoardDownloadFaultModes().c_str(),
            BoardConsoleHelp(), BoardCommandsConsoleHelp());
}

}  // namespace

// Arguments are taken from left to right and the first bad one ends the parsing. A repeated plain
// option overwrites the earlier value, while repeated knobs are all kept, in order.
int KvrsimParseOptions(int argc, char** argv, KvrsimOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help") {
            PrintHelp(stdout);
            return -1;
        }
        const Rule* rule = FindRule(name);
        if (rule == nullptr) return UnknownOption(name);
        std::string value;
        if (!rule->values.empty()) {
            if (i + 1 >= argc) {
                fprintf(stderr, "kvrsim: %s needs a value: %s\n", rule->name, rule->values.c_str());
                return 2;
            }
            // The next argument is the value whatever it looks like: "--seed --fast" tries
            // "--fast" as the seed, and the digit check refuses it.
            value = argv[++i];
        }
        if (!rule->take(value, options)) return BadValue(*rule, value);
    }
    // Settled after the loop, since --driver-name may stand anywhere on the line. "QnKvrXtn7"
    // gives KVRSIM7, and a name that does not end in a digit gives KVRSIM0. back() needs a
    // non-empty name, which the --driver-name rule ensures.
    if (options->deviceName.empty()) {
        const char last = options->driverName.back();
        options->deviceName = std::string("KVRSIM") + (last >= '0' && last <= '9' ? last : '0');
    }
    return 0;
}

// The knob must come from KvrsimParseOptions: its option is then a name from the table, and
// FindRule cannot return null.
int KvrsimBadKnob(const KvrsimKnob& knob) { return BadValue(*FindRule(knob.option), knob.value); }
