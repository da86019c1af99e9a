/*
 * Turns a SensorConfig into the 130-byte image of a .cfg file and back, in memory and on disk.
 * Storing follows one fixed layout, which CfgWriter checks against the offsets below as it goes.
 * Loading works on a scratch copy: ReadFields takes the fields in file order through a CfgReader
 * and fills in those an older version lacks, ClampLoaded repairs six of them, and CheckStorable
 * may refuse the result. Only then does the copy replace the caller's configuration. The two file
 * functions move the bytes and turn errno into error texts.
 */
#include "gpstune/core/cfg_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "gpstune/core/config_ranges.h"
#include "gpstune/core/sensor_tables.h"
#include "platform/regular_file.h"

// Floats are copied bit for bit between memory and file, so a host with another float format must
// not compile this.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "the file holds IEEE single floats");
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559, "the file holds IEEE double floats");

namespace {

// Offsets of the version-403 layout that the store checks as it goes.
constexpr size_t OFFSET_ENABLES = 4;
// Each offset is the one before plus the sizes of the fields between them. The assertion below
// implies 14 enables: 4 + 14 * 2 = 32. A change of layout has to be made here, in CfgStore and in
// ReadFields alike.
constexpr size_t OFFSET_LAT_DEGREES = OFFSET_ENABLES + SENTENCE_COUNT * 2;
constexpr size_t OFFSET_DATUM_DA = OFFSET_LAT_DEGREES + 2 + 4 + 2 + 2 + 4 + 2 + 4 + 2;
constexpr size_t OFFSET_DIFF_MODE = OFFSET_DATUM_DA + 8 + 8 + 4 + 4 + 4;
constexpr size_t OFFSET_DEAD_RECKON = OFFSET_DIFF_MODE + 6 * 2 + 2;
constexpr size_t OFFSET_BEACON_FREQUENCY = OFFSET_DEAD_RECKON + 4 + 3 * 2;
constexpr size_t OFFSET_CFG1_FIELD10 = OFFSET_BEACON_FREQUENCY + 4 + 5 * 2;
constexpr size_t OFFSET_CFG1_FIELD14 = OFFSET_CFG1_FIELD10 + 4 * 2;
static_assert(OFFSET_LAT_DEGREES == 32 && OFFSET_DATUM_DA == 54 && OFFSET_DIFF_MODE == 82);
static_assert(OFFSET_DEAD_RECKON == 96 && OFFSET_BEACON_FREQUENCY == 106 && OFFSET_CFG1_FIELD10 == 120);
static_assert(OFFSET_CFG1_FIELD14 + 2 == CFG_FILE_SIZE);

constexpr int16_t PVDRB_INDEX = 7;  // the enable that files below version 302 lack

// Little-endian writes into the 130-byte image.
class CfgWriter {
public:
    explicit CfgWriter(uint8_t* out) : Out(out) {}
    void U16(uint16_t value) { Bytes(value, 2); }
    void I16(int16_t value) { Bytes(static_cast<uint16_t>(value), 2); }
    void F32(float value) {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        Bytes(bits, 4);
    }
    void F64(double value) {
        uint64_t bits;
        memcpy(&bits, &value, 8);
        Bytes(bits, 8);
    }
    // Stops the program when the fields written so far do not end at offset.
    void At(size_t offset) const {
        // This test does not depend on the kind of build: a field added, dropped or widened in
        // CfgStore stops the program at the next checkpoint instead of shifting the rest of a
        // user's file.
        if (Size != offset) {
            fprintf(stderr, "CfgStore: layout fault at byte %zu, expected %zu\n", Size, offset);
            abort();
        }
    }

private:
    void Bytes(uint64_t value, int count) {
        // Shifting puts the low byte first whatever the host's byte order: 403 is 0x0193 and
        // becomes 93 01.
        for (int i = 0; i < count; ++i) Out[Size++] = static_cast<uint8_t>(value >> (8 * i));
    }
    uint8_t* Out;
    size_t Size = 0;
};

// Little-endian reads; the first read past the end fails the reader, which
// remembers that field and ignores every later read.
class CfgReader {
public:
    CfgReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}
    bool Failed() const { return FailedField != nullptr; }
    const char* FailedAt() const { return FailedField; }
    size_t Position() const { return At; }

    // After a failure the reads give 0, which looks like a real value, so callers must ask Failed
    // before they use what they read.
    uint16_t U16(const char* field) { return static_cast<uint16_t>(Bytes(2, field)); }
    int16_t I16(const char* field) { return static_cast<int16_t>(U16(field)); }
    float F32(const char* field) {
        const uint32_t bits = static_cast<uint32_t>(Bytes(4, field));
        float value;
        memcpy(&value, &bits, 4);
        return value;
    }
    double F64(const char* field) {
        const uint64_t bits = Bytes(8, field);
        double value;
        memcpy(&value, &bits, 8);
        return value;
    }

private:
    uint64_t Bytes(size_t count, const char* field) {
        if (Failed()) return 0;
        // At never exceeds Size, so the subtraction cannot wrap. A failing read leaves At alone,
        // which makes Position the start of the field that did not fit, even when part of it is
        // there: with 129 bytes of version 403, Cfg1Field14 fails at 128.
        if (Size - At < count) {
            FailedField = field;
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(Data[At + i]) << (8 * i);
        At += count;
        return value;
    }
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
    const char* FailedField = nullptr;
};

// Writes a failure's reason into error when there is one; returns 0.
__attribute__((format(printf, 2, 3))) int Fail(char error[CFG_ERROR_SIZE], const char* format, ...) {
    if (error) {
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(error, CFG_ERROR_SIZE, format, arguments);
        va_end(arguments);
    }
    return 0;
}

// A refused open or replace of the file: what was tried and the cause, or that it is
// not a file (a directory, named pipe or device).
int FileFailure(char error[CFG_ERROR_SIZE], const char* tried, int cause) {
    if (cause == EISDIR || cause == ENXIO) return Fail(error, "is not a file");
    return Fail(error, "%s: %s", tried, strerror(cause));
}

// The six clamps of a load.
void ClampLoaded(SensorConfig& config) {
    // A bad value in these six fields is replaced and does not refuse the file, so CheckStorable
    // leaves them out. The replacement need not be the nearest limit: an NmeaOutputTime of 901
    // becomes 1, not 900.
    config.DeadReckonTime = ClampDeadReckonTime(config.DeadReckonTime);
    if (config.NmeaOutputTime < 1 || config.NmeaOutputTime > 900) config.NmeaOutputTime = 1;
    if (config.DgpsMode < 0 || config.DgpsMode > 3) config.DgpsMode = 0;
    if (config.DiffMode < 0 || config.DiffMode > 1) config.DiffMode = 0;
    if (config.FixMode < 0 || config.FixMode > 2) config.FixMode = 0;
    if (config.BaudCode < 1 || config.BaudCode > 8) config.BaudCode = DEFAULT_BAUD_CODE;
}

// 1 when every value of a loaded configuration is one the editor itself can
// store; else 0 with the first other one named in error.
int CheckStorable(const SensorConfig& c, char error[CFG_ERROR_SIZE]) {
    static const char* const kUnstorable = "it is no configuration: ";
    for (int index = 0; index < SENTENCE_COUNT; ++index) {
        if (!FLAG_RANGE.Holds(c.SentenceEnabled[index])) {
            return Fail(error, "%sSentenceEnabled[%d] is %d, outside 0..1", kUnstorable, index, c.SentenceEnabled[index]);
        }
    }
    // Length codes count from 0, so the highest code is one less than the number of steps in the
    // longest pulse.
    const double ppsCodeHigh = PPS_LENGTH_MS_RANGE.high / PPS_STEP_MS - 1;
    // All values are widened to double, which holds 16-bit and float values exactly, so one loop
    // can test them. The order of the rows decides which bad field is named. Cfg1Field3, 6, 10,
    // 11, 12 and 14 are in no check and load with any 16-bit value.
    const struct {
        const char* field;
        double value;
        ValueRange range;
        int digits;  // shown with the precision of the field's type
    } checks[] = {
        {"LatDegrees", static_cast<double>(c.LatDegrees), LAT_DEGREES_RANGE, 10},
        {"LatMinutes", c.LatMinutes, MINUTES_RANGE, 7},
        {"LatHemisphere", static_cast<double>(c.LatHemisphere), FLAG_RANGE, 10},
        {"LonDegrees", static_cast<double>(c.LonDegrees), LON_DEGREES_RANGE, 10},
        {"LonMinutes", c.LonMinutes, MINUTES_RANGE, 7},
        {"LonHemisphere", static_cast<double>(c.LonHemisphere), FLAG_RANGE, 10},
        {"Altitude", c.Altitude, ALTITUDE_RANGE, 7},
        {"DatumDA", c.DatumDA, DATUM_DA_RANGE, 15},
        {"DatumDF", c.DatumDF, DATUM_DF_RANGE, 15},
        {"DatumDX", c.DatumDX, DATUM_SHIFT_RANGE, 7},
        {"DatumDY", c.DatumDY, DATUM_SHIFT_RANGE, 7},
        {"DatumDZ", c.DatumDZ, DATUM_SHIFT_RANGE, 7},
        {"DatumIndex", static_cast<double>(c.DatumIndex), {0, DATUM_COUNT - 1}, 10},
        {"CfgField11", static_cast<double>(c.CfgField11), {0, FIELD11_NUMBER_RANGE.high}, 10},
        {"PpsMode", static_cast<double>(c.PpsMode), FLAG_RANGE, 10},
        {"PpsLengthCode", static_cast<double>(c.PpsLengthCode), {0, ppsCodeHigh}, 10},
        {"PhaseOutput", static_cast<double>(c.PhaseOutput), FLAG_RANGE, 10},
        {"Nmea230Mode", static_cast<double>(c.Nmea230Mode), FLAG_RANGE, 10},
        {"PowerSaveMode", static_cast<double>(c.PowerSaveMode), FLAG_RANGE, 10},
        {"PpsAutoOff", static_cast<double>(c.PpsAutoOff), FLAG_RANGE, 10},
    };
    // A NaN is within no range.
    for (const auto& check : checks) {
        if (!check.range.Holds(check.value)) {
            return Fail(error, "%s%s is %.*g, outside %.*g..%.*g", kUnstorable, check.field, check.digits, check.value,
                        check.digits, check.range.low, check.digits, check.range.high);
        }
    }
    // 0 has to pass besides the range, since ReadFields sets it for files below version 302. A NaN
    // differs from 0 and so goes on to fail the range test.
    if (c.BeaconFrequency != 0.0f && !BEACON_FREQUENCY_RANGE.Holds(c.BeaconFrequency)) {
        return Fail(error, "%sBeaconFrequency is %.7g, neither 0 nor within %g..%g", kUnstorable, c.BeaconFrequency,
                    BEACON_FREQUENCY_RANGE.low, BEACON_FREQUENCY_RANGE.high);
    }
    // The message spells out the table's entries, so the two must change together. 0 has to stay
    // in the table, as it is the rate given to files below version 302.
    if (std::find(std::begin(BEACON_BIT_RATES), std::end(BEACON_BIT_RATES), c.BeaconBitRate) ==
        std::end(BEACON_BIT_RATES)) {
        return Fail(error, "%sBeaconBitRate is %d, not one of 0, 25, 50, 100 and 200", kUnstorable, c.BeaconBitRate);
    }
    return 1;
}

// Reads the fields of the image into config; converted as CfgLoad says.
// version is 0 for the old format.
void ReadFields(CfgReader& in, SensorConfig& config, int* converted, int* version) {
    *converted = 0;
    // This word tells the formats apart. 302 is a version; 1 is the first enable of an old file,
    // whose second word is then already SentenceEnabled[1]. 299 is also taken as an enable, and in
    // a file of full length CheckStorable refuses it as outside 0..1.
    const uint16_t first = in.U16("the version word");
    int start = 0;
    if (first >= CFG_OLDEST_VERSION && first <= CFG_VERSION) {
        *version = first;
        in.U16("the base model word");
    } else {
        *version = 0;
        config.SentenceEnabled[0] = static_cast<int16_t>(first);
        start = 1;
        *converted = 1;
    }
    const int v = *version;
    for (int index = start; index < PVDRB_INDEX; ++index) config.SentenceEnabled[index] = in.I16("SentenceEnabled");
    // Files below 302 have no word for this enable; their next word belongs to index 8. Reading it
    // here would shift every later field by two bytes.
    if (v >= 302) {
        config.SentenceEnabled[PVDRB_INDEX] = in.I16("SentenceEnabled");
    } else {
        config.SentenceEnabled[PVDRB_INDEX] = 0;
        *converted = 1;
    }
    for (int index = PVDRB_INDEX + 1; index < SENTENCE_COUNT; ++index) {
        config.SentenceEnabled[index] = in.I16("SentenceEnabled");
    }
    config.LatDegrees = in.I16("LatDegrees");
    config.LatMinutes = in.F32("LatMinutes");
    config.LatHemisphere = in.I16("LatHemisphere");
    config.LonDegrees = in.I16("LonDegrees");
    config.LonMinutes = in.F32("LonMinutes");
    config.LonHemisphere = in.I16("LonHemisphere");
    config.Altitude = in.F32("Altitude");
    in.I16("the reserved word");
    config.DatumDA = in.F64("DatumDA");
    config.DatumDF = in.F64("DatumDF");
    config.DatumDX = in.F32("DatumDX");
    config.DatumDY = in.F32("DatumDY");
    config.DatumDZ = in.F32("DatumDZ");
    config.DiffMode = in.I16("DiffMode");
    config.BaudCode = in.I16("BaudCode");
    config.DatumIndex = in.I16("DatumIndex");
    config.CfgField11 = in.I16("CfgField11");
    config.FixMode = in.I16("FixMode");
    config.PpsMode = in.I16("PpsMode");
    // Only the old format, with version 0, gets here. It goes from PpsMode straight to
    // Cfg1Field14, so such a file needs 90 bytes: 26 of enables, 22 of position, 28 of datum and
    // 14 for the last seven words.
    if (v < 300) {
        config.PpsLengthCode = 4;
        config.DeadReckonTime = 30.0f;
        config.NmeaOutputTime = 1;
        config.PhaseOutput = 1;
        *converted = 1;
    } else {
        config.PpsLengthCode = in.I16("PpsLengthCode");
        // Versions 300 to 402 hold a whole number in two bytes, 403 a float in four. That is the
        // whole difference between the 128 bytes of version 402 and the 130 of version 403.
        config.DeadReckonTime = v <= 402 ? static_cast<float>(in.U16("DeadReckonTime")) : in.F32("DeadReckonTime");
        config.NmeaOutputTime = in.I16("NmeaOutputTime");
        config.PhaseOutput = in.I16("PhaseOutput");
    }
    if (v < 301) {
        config.Cfg1Field3 = 0;
        *converted = 1;
    } else {
        config.Cfg1Field3 = in.I16("Cfg1Field3");
    }
    // PowerSaveMode and DgpsMode are not set here, so they keep what CfgLoad copied into scratch;
    // the clamp and the check still apply to them.
    if (v < 302) {
        config.BeaconFrequency = 0.0f;
        config.BeaconBitRate = 0;
        config.Cfg1Field6 = 0;
        config.Nmea230Mode = 0;
        *converted = 1;
    } else {
        config.BeaconFrequency = in.F32("BeaconFrequency");
        config.BeaconBitRate = in.I16("BeaconBitRate");
        config.Cfg1Field6 = in.I16("Cfg1Field6");
        config.Nmea230Mode = in.I16("Nmea230Mode");
        config.PowerSaveMode = in.I16("PowerSaveMode");
        config.DgpsMode = in.I16("DgpsMode");
    }
    if (v < 401) {
        config.Cfg1Field10 = config.Cfg1Field11 = config.Cfg1Field12 = 0;
        *converted = 1;
    } else {
        config.Cfg1Field10 = in.I16("Cfg1Field10");
        config.Cfg1Field11 = in.I16("Cfg1Field11");
        config.Cfg1Field12 = in.I16("Cfg1Field12");
    }
    // A version 401 file lacks this word and gets 0, yet it does not count as converted.
    config.PpsAutoOff = v < 402 ? 0 : in.I16("PpsAutoOff");
    // This is the last word in every version. Bytes after it are ignored, so a longer file still
    // loads.
    config.Cfg1Field14 = in.I16("Cfg1Field14");
}

}  // namespace

void CfgStore(const SensorConfig& config, uint8_t out[CFG_FILE_SIZE]) {
    CfgWriter file(out);
    // The order of these calls is the file format. Values go out as they are, with no clamp or
    // range check.
    file.U16(CFG_VERSION);
    file.U16(static_cast<uint16_t>(config.BaseModel));
    file.At(OFFSET_ENABLES);
    for (int16_t enabled : config.SentenceEnabled) file.I16(enabled);
    file.At(OFFSET_LAT_DEGREES);
    file.I16(config.LatDegrees);
    file.F32(config.LatMinutes);
    file.I16(config.LatHemisphere);
    file.I16(config.LonDegrees);
    file.F32(config.LonMinutes);
    file.I16(config.LonHemisphere);
    file.F32(config.Altitude);
    file.I16(0);  // reserved
    file.At(OFFSET_DATUM_DA);
    file.F64(config.DatumDA);
    file.F64(config.DatumDF);
    file.F32(config.DatumDX);
    file.F32(config.DatumDY);
    file.F32(config.DatumDZ);
    file.At(OFFSET_DIFF_MODE);
    file.I16(config.DiffMode);
    file.I16(config.BaudCode);
    file.I16(config.DatumIndex);
    file.I16(config.CfgField11);
    file.I16(config.FixMode);
    file.I16(config.PpsMode);
    file.I16(config.PpsLengthCode);
    file.At(OFFSET_DEAD_RECKON);
    file.F32(config.DeadReckonTime);
    file.I16(config.NmeaOutputTime);
    file.I16(config.PhaseOutput);
    file.I16(config.Cfg1Field3);
    file.At(OFFSET_BEACON_FREQUENCY);
    file.F32(config.BeaconFrequency);
    file.I16(config.BeaconBitRate);
    file.I16(config.Cfg1Field6);
    file.I16(config.Nmea230Mode);
    file.I16(config.PowerSaveMode);
    file.I16(config.DgpsMode);
    file.At(OFFSET_CFG1_FIELD10);
    file.I16(config.Cfg1Field10);
    file.I16(config.Cfg1Field11);
    file.I16(config.Cfg1Field12);
    file.I16(config.PpsAutoOff);
    file.At(OFFSET_CFG1_FIELD14);
    file.I16(config.Cfg1Field14);
    file.At(CFG_FILE_SIZE);
}

int CfgLoad(const uint8_t* data, size_t size, SensorConfig& config, int* converted, char error[CFG_ERROR_SIZE]) {
    int isConverted = 0;
    // Set first so that a refusal reports 0 too; the real result follows only once the image is
    // accepted.
    if (converted) *converted = 0;
    if (size == 0) return Fail(error, "the file is empty");
    {
        CfgReader in(data, size);
        // Starting from a copy does two jobs: fields that ReadFields skips, such as ComPort, keep
        // their values, and a refusal at a later stage leaves config untouched.
        SensorConfig scratch = config;
        int version = 0;
        ReadFields(in, scratch, &isConverted, &version);
        // This must come before the clamp and the check, which would otherwise judge the zeros of
        // failed reads. An image of 1 byte fails at the version word, so version is 0 and the
        // message calls it old-format.
        if (in.Failed()) {
            char kind[32];
            if (version == 0) {
                snprintf(kind, sizeof kind, "old-format");
            } else {
                snprintf(kind, sizeof kind, "version %d", version);
            }
            return Fail(error, "the %s file of %zu bytes is too short: it ends before the end of %s, which starts at byte %zu", kind, size,
                        in.FailedAt(), in.Position());
        }
        ClampLoaded(scratch);
        if (!CheckStorable(scratch, error)) return 0;
        config = scratch;
    }
    if (converted) *converted = isConverted;
    if (error) error[0] = '\0';
    return 1;
}

int CfgReadFile(const std::string& path, SensorConfig& config, int* converted, char error[CFG_ERROR_SIZE]) {
    FILE* in = PlatformFopenRegular(path.c_str(), "rb");
    if (in == nullptr) return FileFailure(error, "cannot be opened for reading", errno);
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end of the file and on an error, and ferror tells them apart.
    // errno is saved before fclose can change it.
    const int cause = ferror(in) ? errno : 0;
    fclose(in);
    if (cause != 0) return Fail(error, "cannot be read: %s", strerror(cause));
    // An empty file arrives as size 0, which CfgLoad refuses before it touches data. The earlier
    // failures return without setting *converted.
    return CfgLoad(bytes.data(), bytes.size(), config, converted, error);
}

int CfgWriteFile(const std::string& path, const SensorConfig& config, char error[CFG_ERROR_SIZE]) {
    if (!PlatformRegularOrMissing(path.c_str())) return FileFailure(error, "cannot be replaced", errno);
    uint8_t image[CFG_FILE_SIZE];
    CfgStore(config, image);
    // The new file sits in the same folder so that the rename stays within one file system; until
    // then the old file at path remains complete.
    const std::string temporary = path + ".new";
    FILE* out = PlatformFopenRegular(temporary.c_str(), "wb");
    if (out == nullptr) return Fail(error, "cannot be written: %s", strerror(errno));
    const bool written = fwrite(image, 1, CFG_FILE_SIZE, out) == CFG_FILE_SIZE;
    // fclose comes first so that it runs even after a short write. It also flushes the buffer, so
    // a full disk may show only here.
    if (fclose(out) != 0 || !written) {
        const int cause = errno;
        remove(temporary.c_str());
        return Fail(error, "cannot be written: %s", strerror(cause));
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        remove(temporary.c_str());
        return Fail(error, "cannot be replaced: %s", strerror(cause));
    }
    if (error) error[0] = '\0';
    return 1;
}
