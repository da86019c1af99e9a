// Output file names, headers and rows.
#include "VMX/vmx_output.h"

#include <cstdio>
#include <ctime>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_float_text.h"
#include "VMX/vmx_readings.h"
#include "acq/qnkvrxtn_commands.h"
#include "platform/clock.h"
#include "platform/regular_file.h"
#include "support/helper/qnkit.h"

namespace {

// Builds the names of a run's output files and writes their header and rows. VmxOutputCreate picks
// the name, stores it in gVmxSettings and writes the header; VmxOutputWriteRow reopens that stored
// name to append, so it belongs after a successful create. The row contents come from gVmxState,
// which must already hold the readings, board status and PC time of the read. The stream is closed
// again within each call, and a failed write ends in one error message.
const char kYmdHmsFolder[] = "VmxData";
const char kSingleName[] = "VmxOutput";

const char* Extension() {
    return gVmxSettings.OutputFileFormat == VmxFormatCsv ? "csv" : "asc";
}

bool FixedWidth() {
    return gVmxSettings.OutputFileFormat == VmxFormatFw;
}

void SetNames(const char* file, const char* base) {
    snprintf(gVmxSettings.OutputFile, VMX_TEXT_SIZE, "%s", file);
    snprintf(gVmxSettings.OutputFileBase, VMX_TEXT_SIZE, "%s", base);
}

void SetSingleName() {
    char name[VMX_TEXT_SIZE];
    snprintf(name, sizeof name, "%s.%s", kSingleName, Extension());
    SetNames(name, name);
}

// "# <program>", the settings as comment lines, then two lines of column titles and units.
bool WriteFixedWidthHeader(FILE* file) {
    const VmxSettings& s = gVmxSettings;
    const int channels = VmxChannelsInUse();
    // Here and below the write stands to the left of "&& ok", so it still runs after an earlier
    // failure, while ok stays false once it is false.
    bool ok = fprintf(file, "# %s\n# format=fw\n#\n", s.ProgramName != nullptr ? s.ProgramName : "Vmx") >= 0;
    ok = VmxSettingsWrite(file, 0, 0, nullptr, "# ", nullptr) && ok;
    // A slope or offset that is not finite makes this return 0, and the whole header then counts
    // as failed.
    for (int c = 0; c < channels; ++c) ok = VmxSettingsWrite(file, 1, c, nullptr, "# ", nullptr) && ok;
    ok = fputs("#\n#   Pt#   ", file) >= 0 && ok;
    // Ten characters with a blank on each side match the reading columns of the rows; the ten
    // characters of "#   Pt#   " stand over the ten-digit sample number.
    for (int c = 0; c < channels; ++c) ok = fprintf(file, " %10s ", s.Channel[c].ChannelTitle) >= 0 && ok;
    ok = fputs("D0 D1 D2 D3 PwrH DegC  DegF   Time in Seconds     Time as YMD HMS    Frac Sec\n", file) >= 0 && ok;
    ok = fputs("#         ", file) >= 0 && ok;
    for (int c = 0; c < channels; ++c) ok = fprintf(file, " %10s ", s.Channel[c].ChannelUnits) >= 0 && ok;
    return fputs("\n", file) >= 0 && ok;
}

// One line of column names; titles and units are written as they are.
bool WriteCsvHeader(FILE* file) {
    bool ok = fputs("Pt#,", file) >= 0;
    for (int c = 0; c < VmxChannelsInUse(); ++c) {
        const VmxChannel& channel = gVmxSettings.Channel[c];
        ok = fprintf(file, "\"%s (%s)\",", channel.ChannelTitle, channel.ChannelUnits) >= 0 && ok;
    }
    return fputs("D0,D1,D2,D3,PwrH,DegC,DegF,Seconds,Date(YMD),Time(HMS),FracSec\n", file) >= 0 && ok;
}

bool WriteHeader(FILE* file) {
    if (!gVmxSettings.OutputFileShowHeader) return true;
    return FixedWidth() ? WriteFixedWidthHeader(file) : WriteCsvHeader(file);
}

// The columns after the readings, from the board status and PC time of the last read.
struct RowTail {
    int digital[4];
    int powerGood;
    char celsius[32];
    char fahrenheit[32];
    char seconds[48];
};

RowTail MakeTail(bool fixedWidth) {
    const VmxState& v = gVmxState;
    RowTail t{};
    // Bit d becomes column Dd: DigitalInputs 5 gives D0=1, D1=0, D2=1, D3=0.
    for (int d = 0; d < 4; ++d) t.digital[d] = (v.DigitalInputs >> d) & 1;
    t.powerGood = QnKvrXtnStatusBit(v.BoardStatus, 1);
    double celsius = 0.0;
    double fahrenheit = 0.0;
    QnKvrXtnTempConvert(v.TempRaw, &celsius, &fahrenheit);
    VmxFormatFixed(celsius, fixedWidth ? 5 : 0, 1, 0, t.celsius, sizeof t.celsius);
    VmxFormatFixed(fahrenheit, fixedWidth ? 5 : 0, 1, 0, t.fahrenheit, sizeof t.fahrenheit);
    VmxFormatFixed(v.PcSeconds, fixedWidth ? 17 : 0, 6, 0, t.seconds, sizeof t.seconds);
    return t;
}

bool WriteFixedWidthRow(FILE* file, const RowTail& t) {
    const VmxState& v = gVmxState;
    bool ok = fprintf(file, "%010d", v.SampleNumber) >= 0;
    for (int c = 0; c < VmxChannelsInUse(); ++c) {
        char text[VMX_TEXT_SIZE];
        // The index is below VmxChannelsInUse and the buffer holds 256 characters, so none of the
        // cases that VmxValueFormat refuses with the text untouched can arise.
        VmxValueFormat(c, text, sizeof text);
        ok = fprintf(file, " %10s ", text) >= 0 && ok;
    }
    // The microseconds need their leading zeros to read as a fraction: 1234 gives 0.001234. Date
    // and time are in UTC, unlike the local time in the file names.
    return fprintf(file, " %d  %d  %d  %d   %1d %s %s  %s  %4d/%02d/%02d %02d:%02d:%02d  0.%06d\n", t.digital[0],
                   t.digital[1], t.digital[2], t.digital[3], t.powerGood, t.celsius, t.fahrenheit, t.seconds,
                   v.PcYear, v.PcMonth, v.PcDay, v.PcHour, v.PcMinute, v.PcSecond, v.PcUsec) >= 0 &&
           ok;
}

bool WriteCsvRow(FILE* file, const RowTail& t) {
    const VmxState& v = gVmxState;
    bool ok = fprintf(file, "%d,", v.SampleNumber) >= 0;
    for (int c = 0; c < VmxChannelsInUse(); ++c) {
        char text[VMX_TEXT_SIZE];
        VmxValueFormat(c, text, sizeof text);
        ok = fprintf(file, "%s,", text) >= 0 && ok;
    }
    return fprintf(file, "%d,%d,%d,%d,%1d,%s,%s,%s,%4d/%02d/%02d,%02d:%02d:%02d,0.%06d\n", t.digital[0],
                   t.digital[1], t.digital[2], t.digital[3], t.powerGood, t.celsius, t.fahrenheit, t.seconds,
                   v.PcYear, v.PcMonth, v.PcDay, v.PcHour, v.PcMinute, v.PcSecond, v.PcUsec) >= 0 &&
           ok;
}

// Closes the file; false when anything written to it failed.
bool Closed(FILE* file, bool written) {
    // The error flag must be read before fclose, after which the stream may no longer be used.
    written = written && !ferror(file);
    // Buffered data may reach the disk only here, so a full disk can first show up as a failing
    // fclose. It stands first so that the file is closed even when written is false.
    return fclose(file) == 0 && written;
}

// The format must hold exactly one %s, for OutputFile. The fixed result 0 lets callers report and
// return in one statement.
int Failure(const char* format) {
    VmxMessageSend(VmxKindError, 1, format, gVmxSettings.OutputFile);
    return 0;
}

}  // namespace

void VmxOutputNamePlaceholder() {
    switch (gVmxSettings.OutputFileNaming) {
        case VmxNamingNone:
            SetNames("None", "None");
            break;
        case VmxNamingSingle:
            SetSingleName();
            break;
        default: {
            char base[VMX_TEXT_SIZE];
            char file[VMX_TEXT_SIZE];
            snprintf(base, sizeof base, "YYYY-MM-DD-at-hh-mm-ss.%s", Extension());
            snprintf(file, sizeof file, "%s/%s", kYmdHmsFolder, base);
            SetNames(file, base);
            break;
        }
    }
}

int VmxOutputNameMake(const char* folder, const char* extension) {
    if (folder == nullptr || extension == nullptr) return 0;
    struct tm local {};
    PlatformLocalTime(PlatformUtcNow().seconds, &local);
    // The folder is made only when it is missing; a failure returns before the stored names
    // change.
    if (!QnFileExist(folder) && QnMkDir(folder) != 0) return 0;
    char base[VMX_TEXT_SIZE];
    char file[VMX_TEXT_SIZE];
    // struct tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 give 2024-01.
    snprintf(base, sizeof base, "%04d-%02d-%02d-at-%02d-%02d-%02d.%s", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, extension);
    snprintf(file, sizeof file, "%s/%s", folder, base);
    SetNames(file, base);
    // The status line is built from OutputFile, so the new name has to be stored first.
    VmxStatusUpdate();
    return 1;
}

int VmxOutputCreate() {
    if (!gVmxSettings.OutputEnabled) return 1;
    if (gVmxSettings.OutputFileNaming == VmxNamingSingle) {
        SetSingleName();
    } else if (!VmxOutputNameMake(kYmdHmsFolder, Extension())) {
        VmxMessageSend(VmxKindError, 1, "Could not create directory %s for output data files.", kYmdHmsFolder);
        return 0;
    }
    // Catches the usual case with a message that tells the user what to do; the exclusive open
    // below would report only a general failure.
    if (QnFileExist(gVmxSettings.OutputFile))
        return Failure("Output file %s already exists.  Please delete before running again.");
    FILE* file = PlatformFopenRegular(gVmxSettings.OutputFile, "wx");  // never onto a file made since the check
    // WriteHeader runs as an argument, so the header is written before Closed checks and closes
    // the file. With headers switched off it writes nothing and returns true, which leaves an
    // empty file for the rows.
    if (file == nullptr || !Closed(file, WriteHeader(file))) return Failure("Could not open out file %s to write header.");
    return 1;
}

int VmxOutputWriteRow() {
    if (!gVmxSettings.OutputEnabled) return 1;
    FILE* file = PlatformFopenRegular(gVmxSettings.OutputFile, "a");
    if (file == nullptr) return Failure("Could not open out file %s to write data.");
    const RowTail tail = MakeTail(FixedWidth());
    const bool written = FixedWidth() ? WriteFixedWidthRow(file, tail) : WriteCsvRow(file, tail);
    if (!Closed(file, written)) return Failure("Could not open out file %s to write data.");
    return 1;
}

// A failed row still sends its error message to the host; only the caller is not told.
int VmxOutputWriteRowOk() {
    VmxOutputWriteRow();
    return 1;
}
