// Scan data: the open with its header checks, buffered reads at any point,
// conversion to traces and the DC offsets.
#include "Utilities/View/viewer/view_scan.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>

#include "Utilities/View/viewer/view_messages.h"
#include "support/helper/qnkit.h"

namespace {

// Indexed by FormatKind, so the entries must stay in the order of the ScanFormat values. The
// malformed-line message of ReadAscPoints is built from it.
const char* const kFormatNames[SCAN_FORMAT_KINDS] = {"", "fw", "fw_hex", "fw_debug"};

// ErrorText for a file that cannot be opened, with the path as given.
void SetOpenFailure(ViewAppState& app, const char* path, int cause) {
    // This plain assignment discards any earlier message, so it has to come before FileCauseText
    // and the text added after it.
    app.ErrorText = std::string("Could not open data file ") + path + ".\n";
    FileCauseText(app, cause);
    app.ErrorText += "  Please cancel or choose again.\n";
}

// ErrorText naming a header line that could not be read (linesRead lines before it).
void SetHeaderFailure(ViewAppState& app, int linesRead) {
    app.ErrorText = "Could not read hdr line " + std::to_string(linesRead) + " from " + app.DataFilePath + ".\n";
}

// Reads the first four header lines of at most SCAN_LINE_CHARS characters each, a longer
// line being read as pieces that each count as a line: 1 with the second (empty when
// the file ends before it) and the first line end read (2 when there is none); 0 after
// showing a read failure.
int ReadFixedHeader(ViewAppState& app, ScanFile* file, char* second, int* lineEndBytes) {
    // Set before the first read, so a file that ends too early hands back an empty second line
    // instead of uninitialised bytes.
    second[0] = '\0';
    *lineEndBytes = 0;
    char line[SCAN_LINE_SIZE];
    for (int index = 0; index < SCAN_FIXED_HEADER_LINES; ++index) {
        int cause = 0;
        int ending = 0;
        const int got = ScanFileReadLine(file, line, &ending, &cause);
        if (got < 0) {
            SetHeaderFailure(app, index);
            FileCauseText(app, cause);
            ReportError(app);
            return 0;
        }
        // The end of the file is not a failure here. A short header still answers 1, and
        // OpenAscFile then judges the file by its second line.
        if (got == 0) break;
        // The first line end found is kept and later ones are ignored. OpenAscFile passes it to
        // ScanLineBytes and ScanFixedDataOffset, so the position of each point depends on it.
        if (*lineEndBytes == 0 && ending > 0) *lineEndBytes = ending;
        if (index == 1) std::copy(line, line + SCAN_LINE_SIZE, second);
    }
    if (*lineEndBytes == 0) *lineEndBytes = 2;
    return 1;
}

// The fw_debug header scan by a second open of the same path: 1 with *offset, else 0
// (a read failure or "#" lines past the scan's limit shown).
int ScanDebugHeader(ViewAppState& app, const char* path, int64_t* offset) {
    ScanFile file;
    int cause = 0;
    if (!ScanFileOpen(&file, path, &cause)) {
        SetOpenFailure(app, path, cause);
        return 0;
    }
    app.DataFilePath = ScanFullPath(path);
    int linesRead = 0;
    const int result = ScanDebugHeaderEnd(&file, offset, &linesRead, &cause);
    // Closed before the result is looked at, so success, read failure and limit all leave no open
    // file behind.
    ScanFileClose(&file);
    // Above 0 means the end of the header was found, below 0 a read failure with its cause, and 0
    // that the scan's limit was reached.
    if (result > 0) return 1;
    SetHeaderFailure(app, linesRead);
    if (result < 0)
        FileCauseText(app, cause);
    else
        app.ErrorText += "Header longer than " + std::to_string(SCAN_DEBUG_HEADER_LIMIT) + " bytes.";
    ReportError(app);
    return 0;
}

// The byte of a point, or -1 when it lies before the data or past 64 bits.
int64_t PointOffset(const ViewAppState& app, int64_t point) {
    const int64_t base = app.DataOffset[app.FormatKind];
    const int64_t lineBytes = app.LineBytes[app.FormatKind];
    // Dividing the room left above base avoids computing a product that could overflow. LineBytes
    // is 0 until a file has been opened, so it is tested before it is used as divisor. With base
    // 100 and 50 bytes a line, point 3 lies at byte 250.
    if (point < 0 || lineBytes <= 0 || point > (std::numeric_limits<int64_t>::max() - base) / lineBytes) return -1;
    return base + point * lineBytes;
}

// ErrorText for a point that could not be read, with the cause of a read failure.
void SetPointFailure(ViewAppState& app, int64_t point, int cause) {
    app.ErrorText = "Could not read data for point " + std::to_string(point) + " from " + app.DataFilePath + ".\n";
    // Cause 0 stands for data that simply ended, which leaves only the sentence naming the point.
    if (cause != 0) FileCauseText(app, cause);
}

// Grows one buffer to the bytes wanted: 1 when it holds them.
int GrowBuffer(std::vector<int32_t>& buffer, int64_t* allocated, int64_t bytes) {
    // A buffer that is already large enough is kept with its contents and is not shrunk, so its
    // size may exceed what the present tables need.
    if (*allocated >= bytes && !buffer.empty()) return 1;
    // Swapping with an empty vector frees the old memory before the new is requested, so the two
    // need not fit side by side. The old contents are lost, and after a failure the buffer is
    // empty with 0 recorded, which makes the next call try again.
    std::vector<int32_t>().swap(buffer);
    *allocated = 0;
    try {
        buffer.resize(static_cast<size_t>(bytes / sizeof(int32_t)));
    } catch (const std::bad_alloc&) {
        // Both exceptions lead to the same answer: bad_alloc when memory runs out, length_error
        // when the count is beyond what a vector can hold.
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    *allocated = bytes;
    return 1;
}

}  // namespace

int OpenAscFile(ViewAppState& app, const char* path) {
    // FileOpen stays 0 until the last step, so each early return leaves no file marked open. The
    // path, names and tables may by then belong to the refused file; a caller that wants the
    // previous file back must restore the state itself.
    app.FileOpen = 0;
    ScanFile file;
    int cause = 0;
    if (!ScanFileOpen(&file, path, &cause)) {
        SetOpenFailure(app, path, cause);
        return 0;
    }
    app.DataFilePath = ScanFullPath(path);
    char second[SCAN_LINE_SIZE];
    int lineEndBytes = 2;
    const int headerRead = ReadFixedHeader(app, &file, second, &lineEndBytes);
    ScanFileClose(&file);
    if (!headerRead) return 0;

    const ScanPathParts parts = ScanSplitPath(app.DataFilePath);
    app.DataFileFolder = parts.folder;
    app.DataFileName = parts.name;
    app.DataFileTitle = parts.title;
    app.DataFileExt = parts.ext;

    const int kind = ScanFormatOfLine(second);
    if (kind == ScanFormatNone) {
        app.ErrorText = "Unsupported asc file format in " + app.DataFilePath + ", must be fw, fw_hex, fw_debug\n";
        return 0;
    }
    int64_t debugOffset = 0;
    // The header of fw_debug has no fixed length, so its data offset has to be searched for. The
    // other two formats get theirs from ScanFixedDataOffset below.
    if (kind == ScanFormatFwDebug && !ScanDebugHeader(app, path, &debugOffset)) return 0;
    app.FormatKind = kind;
    // The tables are filled for all formats, but reads use just the row of FormatKind. The
    // fw_debug offset is left out here and set after the loop when the file is of that kind.
    for (int row = ScanFormatFw; row < SCAN_FORMAT_KINDS; ++row) {
        app.LineBytes[row] = ScanLineBytes(row, lineEndBytes);
        if (row != ScanFormatFwDebug) app.DataOffset[row] = ScanFixedDataOffset(row, lineEndBytes);
    }
    if (kind == ScanFormatFwDebug) app.DataOffset[ScanFormatFwDebug] = debugOffset;

    app.InitialFolder = app.DataFileFolder;
    // Must run before AllocateScanBuffers, which takes its sizes from the ColumnCount, TraceCount
    // and PointsPerBuffer set here.
    SetColumnDefaults(app);
    // Makes the next ConvertScan take the offsets from the new file even when AutoDcOffset is off.
    app.RecomputeOffset = 1;
    if (!AllocateScanBuffers(app)) {
        // Replaces the text that AllocateScanBuffers has already shown, so this is what the caller
        // finds in ErrorText.
        app.ErrorText = "Failed to allocate demux buffers\n";
        return 0;
    }
    app.MalformedShown = 0;
    app.FileOpen = 1;
    return 1;
}

// Opens and closes the file on each call, so no handle is kept in app between reads. Rows beyond
// the returned count keep their former contents; PadRawRows is there to fill them.
int ReadAscPoints(ViewAppState& app, int64_t firstPoint, int count) {
    ScanFile file;
    int cause = 0;
    if (!ScanFileOpen(&file, app.DataFilePath.c_str(), &cause)) {
        app.ErrorText = "Could not read data file " + app.DataFilePath + ".\n";
        FileCauseText(app, cause);
        ReportError(app);
        return 0;
    }
    const int64_t offset = PointOffset(app, firstPoint);
    // A negative offset skips the seek, and cause is then still unset, so ScanCauseBadSeek is
    // reported in its place.
    if (offset < 0 || !ScanFileSeek(&file, offset, &cause)) {
        app.ErrorText = "Could not seek to end of hdr from " + app.DataFilePath + ".\n";
        FileCauseText(app, offset < 0 ? ScanCauseBadSeek : cause);
        ReportError(app);
        ScanFileClose(&file);
        return 0;
    }
    const int columns = app.ColumnCount;
    // Limits count to the whole rows RawRows can hold, so the loop cannot write past its end. With
    // 640 values and 5 columns there are 128 rows, and a count of 200 becomes 128. Without columns
    // there are 0 rows and nothing is read.
    const int rows = columns > 0 ? static_cast<int>(app.RawRows.size() / columns) : 0;
    count = std::clamp(count, 0, rows);
    const int64_t lineBytes = app.LineBytes[app.FormatKind];
    int64_t malformedPoint = -1;
    char line[SCAN_LINE_SIZE];
    int read = 0;
    for (; read < count; ++read) {
        // A line cut at its limit has no end within reach: the next point's line is
        // taken where it would start, one line length after this one's start.
        const int64_t lineStart = ScanFileTell(&file);
        int ending = 0;
        int got = ScanFileReadLine(&file, line, &ending, &cause);
        // A failed seek turns the line just read into a read failure, so it is neither decoded nor
        // counted.
        if (got > 0 && ending == SCAN_LINE_CUT && !ScanFileSeek(&file, lineStart + lineBytes, &cause)) got = -1;
        if (got <= 0) {
            SetPointFailure(app, firstPoint + read, got < 0 ? cause : 0);
            // Data ending after at least one point is a short last buffer and is not shown, though
            // ErrorText is set. An end at the first point, or a read failure at any point, is
            // shown.
            if (read == 0 || got < 0) ReportError(app);
            break;
        }
        // ScanDataLine stands left of the && so that it still decodes each line after a malformed
        // one was noted; swapped, the later rows would stay unfilled. A malformed line counts as
        // read.
        if (!ScanDataLine(app.FormatKind, line, &app.RawRows[static_cast<size_t>(read) * columns]) &&
            malformedPoint < 0)
            malformedPoint = firstPoint + read;
    }
    ScanFileClose(&file);
    // Held back until the file is closed and limited to the first malformed point. MalformedShown
    // keeps later buffers of the same file quiet until another open clears it.
    if (malformedPoint >= 0 && !app.MalformedShown) {
        app.MalformedShown = 1;
        app.ErrorText = "Data line of point " + std::to_string(malformedPoint) + " in " + app.DataFilePath + " is not a " +
                        kFormatNames[app.FormatKind] + " line; its fields from the first mismatch read as 0.\n";
        ReportError(app);
    }
    return read;
}

int SetColumnDefaults(ViewAppState& app) {
    if (app.Blocks < 1) app.Blocks = 1;
    app.ColumnCount = SCAN_COLUMNS;
    for (int row = 0; row < VIEW_MAX_COLUMNS; ++row) {
        // Columns start in file order: position and column number are the same.
        app.ColumnOrder[row] = row;
        app.ColumnKind[row] = ViewKindAnalog;
        app.ColumnName[row][0] = '\0';
    }
    for (int row = 0; row < 4; ++row) {
        char name[VIEW_NAME_SIZE];
        std::snprintf(name, sizeof name, "CH%02d", row);
        QnStringCopy(app.ColumnName[row], name, VIEW_NAME_SIZE);
    }
    QnStringCopy(app.ColumnName[4], "DGTL", VIEW_NAME_SIZE);
    app.ColumnKind[4] = ViewKindDigital;
    for (int bit = 0; bit < VIEW_DIGITAL_BITS; ++bit) {
        char name[VIEW_NAME_SIZE];
        std::snprintf(name, sizeof name, "DIG%1d", bit);
        QnStringCopy(app.BitName[bit], name, VIEW_NAME_SIZE);
    }
    app.StartPoint = 0;
    // These come last because they work from the column count, kinds and names set above.
    CountTraces(app);
    ComputeBufferSizes(app);
    BuildTraceNames(app);
    return 1;
}

int CountTraces(ViewAppState& app) {
    // The digital column gives up its own place for one trace per bit, hence the - 1: 5 columns
    // with 8 bits make 4 + 8 = 12 traces. The formula counts on exactly one digital column.
    app.TraceCount = std::clamp(app.ColumnCount + app.DigitalBits - 1, 0, VIEW_MAX_TRACES);
    app.TracesShown = app.TraceCount;
    app.FirstTrace = 0;
    return 1;
}

int ComputeBufferSizes(ViewAppState& app) {
    if (app.Blocks < 1) app.Blocks = 1;
    app.PointsPerBuffer = app.Blocks * app.StepPoints;
    return 1;
}

int BuildTraceNames(ViewAppState& app) {
    for (int t = 0; t < VIEW_MAX_TRACES; ++t) app.TraceName[t][0] = '\0';
    int t = 0;
    // Takes the columns in display order, with t running on across them; a digital column uses up
    // one t per bit. ConvertScan numbers its traces by the same walk, so a change to one must be
    // made in the other or names and samples part.
    for (int position = 0; position < app.ColumnCount && position < VIEW_MAX_COLUMNS; ++position) {
        const int column = app.ColumnOrder[position];
        if (app.ColumnKind[column] == ViewKindDigital) {
            for (int bit = 0; bit < app.DigitalBits && bit < VIEW_DIGITAL_BITS && t < VIEW_MAX_TRACES; ++bit, ++t) {
                app.TraceKind[t] = ViewKindDigital;
                QnStringCopy(app.TraceName[t], app.BitName[bit], VIEW_NAME_SIZE);
            }
        } else if (t < VIEW_MAX_TRACES) {
            app.TraceKind[t] = app.ColumnKind[column];
            QnStringCopy(app.TraceName[t], app.ColumnName[column], VIEW_NAME_SIZE);
            ++t;
        }
    }
    return 1;
}

int ConvertScan(ViewAppState& app) {
    const int points = app.PointsPerBuffer;
    const int columns = app.ColumnCount;
    // Sizes are checked once here because the loops below index without checks. When the buffers
    // do not fit the tables, samples and offsets stay as they were and the answer is still 1.
    if (!app.BuffersReady || app.RawRows.size() < static_cast<size_t>(points) * columns ||
        app.TraceSamples.size() < static_cast<size_t>(points) * app.TraceCount)
        return 1;
    const int32_t* raw = app.RawRows.data();
    int32_t* samples = app.TraceSamples.data();
    int t = 0;
    for (int position = 0; position < columns && t < app.TraceCount; ++position) {
        if (app.ColumnKind[app.ColumnOrder[position]] == ViewKindDigital) {
            for (int bit = 0; bit < app.DigitalBits && t < app.TraceCount; ++bit, ++t) {
                // RawRows holds one row per point, TraceSamples one unbroken run per trace. With
                // 128 points, trace 2 starts at element 256.
                int32_t* trace = samples + static_cast<size_t>(t) * points;
                for (int k = 0; k < points; ++k) trace[k] = (raw[static_cast<size_t>(k) * columns + position] >> bit) & 1;
                // A zero sum gives digital traces a DC offset of 0.
                app.OffsetSum[t] = 0;
            }
        } else {
            int32_t* trace = samples + static_cast<size_t>(t) * points;
            double sum = 0;
            for (int k = 0; k < points; ++k) {
                // Keeps the low 24 bits and flips the sign bit, which turns two's complement into
                // offset binary: 0 becomes 0x800000 and -1 (0xFFFFFF) becomes 0x7FFFFF. Values
                // then rise steadily from most negative to most positive.
                trace[k] = (raw[static_cast<size_t>(k) * columns + position] & 0xFFFFFF) ^ app.SignBitMask;
                sum += trace[k];
            }
            app.OffsetSum[t] = sum;
            ++t;
        }
    }
    if (app.RecomputeOffset) {
        // With AutoDcOffset on, the flag stays up and each buffer gets its own offsets. With it
        // off, this pass is the last one, and the offsets hold until the flag is set again.
        if (!app.AutoDcOffset) app.RecomputeOffset = 0;
        for (int trace = 0; trace < app.TraceCount; ++trace)
            app.DcOffset[trace] = static_cast<int>(app.OffsetSum[trace] / points);
    }
    return 1;
}

int AllocateScanBuffers(ViewAppState& app) {
    // 64 bits wide so that the byte counts below are not multiplied in int.
    const int64_t points = app.PointsPerBuffer;
    const bool rawReady =
        GrowBuffer(app.RawRows, &app.RawBytesAllocated, points * app.ColumnCount * int64_t{sizeof(int32_t)});
    const bool samplesReady =
        GrowBuffer(app.TraceSamples, &app.SampleBytesAllocated, points * app.TraceCount * int64_t{sizeof(int32_t)});
    if (!rawReady || !samplesReady) {
        app.BuffersReady = 0;
        app.ErrorText = "Can not allocate data buffers";
        ReportError(app);
        return 0;
    }
    app.BuffersReady = 1;
    // Gives flat traces until ConvertScan writes real samples. The offsets are those in force
    // before the new file is converted.
    for (int t = 0; t < app.TraceCount; ++t)
        std::fill_n(app.TraceSamples.begin() + static_cast<size_t>(t) * points, points, app.DcOffset[t]);
    return 1;
}
