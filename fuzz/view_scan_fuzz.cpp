// The scan reader over arbitrary files: header recognition, the fw_debug header
// scan (ending at a line start), the data-line scanners and the conversion, with the
// converted values checked.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "Utilities/View/viewer/view_scan.h"
#include "Utilities/View/viewer/view_startup.h"
#include "fuzz/fuzz_input_file.h"

static void IgnoreMessage(int, const char*) {}

// Every analog sample is a 24-bit offset-binary value, every digital sample a bit.
static void CheckSamples(const ViewAppState& app) {
    const int points = app.PointsPerBuffer;
    for (int t = 0; t < app.TraceCount; ++t)
        for (int k = 0; k < points; ++k) {
            const int32_t sample = app.TraceSamples[static_cast<size_t>(t) * points + k];
            const bool ok = app.TraceKind[t] == ViewKindDigital ? (sample == 0 || sample == 1)
                                                                : (sample >= 0 && sample <= 16777215);
            if (!ok) abort();
        }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ViewAppState app{};
    static const int ready = [] {
        ViewSetMessageSink(IgnoreMessage);
        return InitViewer(app, 512, 400);  // 384 points per buffer
    }();
    (void)ready;

    // The line scanners on each line of the input, as every kind.
    char line[SCAN_LINE_SIZE];
    size_t start = 0;
    while (start < size) {
        const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(data + start, '\n', size - start));
        const size_t length = std::min<size_t>((newline != nullptr ? newline - data : size) - start, SCAN_LINE_CHARS);
        std::memcpy(line, data + start, length);
        line[length] = '\0';
        ScanFormatOfLine(line);
        for (int kind = ScanFormatNone; kind < SCAN_FORMAT_KINDS; ++kind) {
            int32_t row[SCAN_COLUMNS];
            ScanDataLine(kind, line, row);
        }
        start = newline != nullptr ? static_cast<size_t>(newline - data) + 1 : size;
    }

    // The whole file: open, read a buffer at two points, convert.
    const char* path = FuzzInputFile(data, size);
    if (!OpenAscFile(app, path)) return 0;
    if (app.FormatKind < ScanFormatFw || app.FormatKind > ScanFormatFwDebug || app.TraceCount != 8) abort();
    // The fw_debug header scan ends at a line start (after a line end) or at the end of the file.
    const int64_t debugOffset = app.DataOffset[ScanFormatFwDebug];
    if (app.FormatKind == ScanFormatFwDebug && debugOffset > 0 && static_cast<size_t>(debugOffset) < size &&
        data[debugOffset - 1] != '\n')
        abort();
    const int64_t starts[] = {0, static_cast<int64_t>(size % 5), -1};
    for (int64_t point : starts) {
        app.StartPoint = point;
        if (RefreshScanData(app)) CheckSamples(app);
    }
    return 0;
}
