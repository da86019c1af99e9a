// scangen: writes a scan file for the viewer (see --help).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "Utilities/View/scangen/scan_generator.h"

namespace {

// The defaults quoted here are set elsewhere, in ScanGenOptions and in the period rule at the end
// of main, so a change there needs one here too.
constexpr const char* kHelp =
    "usage: scangen [options] FILE\n"
    "Writes a fixed-width scan file that Plotwin reads.\n"
    "  --format fw|fw_hex|fw_debug  data line format (default fw)\n"
    "  --points N                   data lines (default 1000)\n"
    "  --seconds S                  data lines for S seconds at the rate (instead of --points)\n"
    "  --rate R                     samples per second, for the time column (default 500)\n"
    "  --wave sine|square|ramp|constant  analog waveform (default sine); channel c lags c quarter periods\n"
    "  --period P                   points per cycle (default: the rate, one cycle a second)\n"
    "  --amplitude A                counts (default 8000, about 31 pixels at Plotwin's default shift);\n"
    "                               values stay within 24 bits\n"
    "  --offset O                   counts added to every analog value (default 0)\n"
    "  --digital count|walk|N       digital inputs: a 4-bit counter, one walking bit, or the word N 0..15\n"
    "                               (default count; both step every quarter period)\n"
    "  --lf | --crlf                line ends (default --crlf)\n"
    "  --header-lines B1,B2,...     fw_debug: bytes of the '#' header lines besides the format line\n"
    "                               (line ends included); the first stands before the format line\n"
    "  --also-at POINT              write the same points again from point POINT on, leaving a hole\n"
    "                               before them (a sparse file; POINT 40000000 lies past 4 GiB)\n"
    "  --help                       this text\n"
    "Example, a demo of five minutes: scangen --seconds 300 --wave sine Rawtext-500-Data.asc\n";

// Returns the exit status 2, so main can report and leave in one statement. Bad options and failed
// writes share this status.
int Fail(const std::string& text) {
    std::fprintf(stderr, "scangen: %s (scangen --help lists the options)\n", text.c_str());
    return 2;
}

// Accepts the text only if the number uses all of it: "12x" stops at the x and is refused, as are
// an empty text, a leading blank or "+", and a number too large for the type. *value may have been
// changed even when the result is false, as with "12x".
template <typename Number>
bool ParseNumber(const char* text, Number* value) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, *value);
    return error == std::errc() && stop == end && stop != text;
}

// Splits at the commas and appends, so "40,60" adds 40 and 60, and a repeated --header-lines
// extends the list. Sizes read before a bad piece stay in the list; main gives up in that case.
bool ParseSizes(const std::string& text, std::vector<int>* sizes) {
    size_t start = 0;
    // The comparison includes the end of the text so that a trailing comma, as in "40,", yields an
    // empty piece, which ParseNumber refuses.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int size = 0;
        if (!ParseNumber(piece.c_str(), &size)) return false;
        sizes->push_back(size);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ScanGenOptions options;
    const char* path = nullptr;
    // Negative means --seconds was not given; the option itself accepts only values from 0 up.
    double seconds = -1;
    bool periodGiven = false;
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--help" || option == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        // Options without a value must be handled before the code below, which takes the next
        // argument as the value.
        if (option == "--lf" || option == "--crlf") {
            options.lineEndBytes = option == "--lf" ? 1 : 2;
            continue;
        }
        // Whatever does not begin with "--" is the file name, so "-x" would name a file too.
        if (option.rfind("--", 0) != 0) {
            if (path != nullptr) return Fail("more than one file named");
            path = argv[index];
            continue;
        }
        if (index + 1 >= argc) return Fail(option + " needs a value");
        // The next argument is taken whatever it looks like, which lets negative numbers through,
        // as in "--offset -500".
        const char* value = argv[++index];
        const std::string text = value;
        bool ok = true;
        if (option == "--format") {
            // An unknown name becomes ScanFormatNone, which serves here only to mark the value as
            // bad.
            options.format = text == "fw" ? ScanFormatFw : text == "fw_hex" ? ScanFormatFwHex
                           : text == "fw_debug" ? ScanFormatFwDebug : ScanFormatNone;
            ok = options.format != ScanFormatNone;
        } else if (option == "--points") {
            ok = ParseNumber(value, &options.points) && options.points >= 0;
        } else if (option == "--seconds") {
            ok = ParseNumber(value, &seconds) && seconds >= 0;
        } else if (option == "--rate") {
            // The rate has to be positive because it also becomes the period when --period is
            // absent, and the time column divides by it.
            ok = ParseNumber(value, &options.rate) && options.rate > 0;
        } else if (option == "--wave") {
            // -1 lies outside ScanGenWave and marks an unknown name.
            options.wave = text == "sine" ? ScanGenSine : text == "square" ? ScanGenSquare
                         : text == "ramp" ? ScanGenRamp : text == "constant" ? ScanGenConstant : -1;
            ok = options.wave >= 0;
        } else if (option == "--period") {
            ok = ParseNumber(value, &options.period) && options.period > 0;
            periodGiven = true;
        } else if (option == "--amplitude") {
            ok = ParseNumber(value, &options.amplitude);
        } else if (option == "--offset") {
            ok = ParseNumber(value, &options.offset);
        } else if (option == "--digital") {
            if (text == "count" || text == "walk") {
                options.digital = text == "count" ? ScanGenDigitalCount : ScanGenDigitalWalk;
            } else {
                // Any text other than the two pattern names must be a number from 0 to 15, the
                // range of four digital inputs.
                options.digital = ScanGenDigitalFixed;
                ok = ParseNumber(value, &options.digitalValue) && options.digitalValue >= 0 && options.digitalValue <= 15;
            }
        } else if (option == "--header-lines") {
            ok = ParseSizes(text, &options.headerLines);
        } else if (option == "--also-at") {
            // Negative points are refused because a negative alsoAt tells ScanGenWrite to make no
            // second run.
            ok = ParseNumber(value, &options.alsoAt) && options.alsoAt >= 0;
        } else {
            return Fail("unknown option " + option);
        }
        if (!ok) return Fail("bad value \"" + text + "\" for " + option);
    }
    if (path == nullptr) return Fail("no file named");
    // Worked out after the loop so that --rate may stand before or after --seconds. Adding 0.5
    // rounds to the nearest point: 1.5 seconds at rate 333 is 499.5 and gives 500. If both are
    // given, --seconds replaces --points in either order.
    if (seconds >= 0) options.points = static_cast<int64_t>(seconds * options.rate + 0.5);
    // Also waits for the final rate: "--rate 1000" alone gives a period of 1000 points, still one
    // cycle a second.
    if (!periodGiven) options.period = options.rate;
    // Checked only here because --format may follow --header-lines on the command line.
    if (!options.headerLines.empty() && options.format != ScanFormatFwDebug)
        return Fail("--header-lines is for --format fw_debug");
    std::string error;
    if (!ScanGenWrite(path, options, &error)) return Fail(error);
    return 0;
}
