/*
 * Turns received lines into configuration fields, detection flags and monitor control numbers.
 * ParseReply picks a parser by prefix; the parser walks the reply with a ReplyStream, whose reads
 * have to follow the order of the fields, and writes straight into the SensorConfig. A missing
 * field reads as empty text, so its value comes from the number or flag helper used for it unless
 * the parser returns first. Detection and monitor routing look only at the start of a line and
 * share no state with the parsers.
 */
#include "gpstune/core/reply_parse.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "gpstune/core/number_text.h"
#include "gpstune/core/sensor_tables.h"

const int MonitorControls[MONITOR_LINE_COUNT] = {1001, 1002, 1003, 1012, 1013, 1004, 1005, 1006,
                                                 1007, 1014, 1008, 1010, 1009, 1011, 1017, 1075};
const char* const MONITOR_CLEAR_TEXT = "---";

namespace {

constexpr size_t FIELD_KEEP = 79;  // characters of a field that are kept

// A reply read as a character stream.
struct ReplyStream {
    const char* at;

    bool AtEnd() const { return *at == '\0'; }

    // The characters up to the next comma (the comma consumed), at most 79 kept.
    std::string NextField() {
        const char* end = strchr(at, ',');
        const size_t length = end ? static_cast<size_t>(end - at) : strlen(at);
        std::string field(at, length < FIELD_KEEP ? length : FIELD_KEEP);
        // The whole field is skipped even when only 79 characters were kept, so the next read
        // starts at the right field. At the end of the text nothing moves, and each further call
        // returns an empty field.
        at += length;
        if (*at == ',') ++at;
        return field;
    }

    // At most count characters, stopping before a line feed.
    std::string NextChars(size_t count) {
        size_t length = 0;
        while (length < count && at[length] != '\0' && at[length] != '\n') ++length;
        std::string text(at, length);
        at += length;
        return text;
    }
};

// The NUL for an empty field matches no flag letter used here, so FlagUnless gives 1 and FlagWhen
// gives 0.
char First(const std::string& field) { return field.empty() ? '\0' : field[0]; }
int16_t Int16Of(const std::string& field) { return SaturateInt16(TextToInt(field.c_str())); }
float FloatOf(const std::string& field, float fallback) {
    return FiniteFloatOr(TextToDouble(field.c_str()), fallback);
}
// 0 when the field begins with off, else 1.
int16_t FlagUnless(const std::string& field, char off) { return First(field) == off ? 0 : 1; }
// 1 when the field begins with on, else 0.
int16_t FlagWhen(const std::string& field, char on) { return First(field) == on ? 1 : 0; }

// Beyond +-5000 m, or NaN.
bool ShiftOutOfRange(float shift) { return !(shift <= 5000.0f && shift >= -5000.0f); }

}  // namespace

const char* SkipToDollar(const char* line) {
    const char* dollar = strchr(line, '$');
    return dollar ? dollar : line + strlen(line);
}

void ParsePositionReply(const char* reply, SensorConfig& config) {
    ReplyStream stream{reply};
    stream.NextField();
    // No comma separates degrees from minutes, so the degrees are taken by count: "4530.250" gives
    // 45 and 30.25.
    config.LatDegrees = Int16Of(stream.NextChars(2));
    config.LatMinutes = FloatOf(stream.NextField(), 0.0f);
    config.LatHemisphere = FlagUnless(stream.NextField(), 'N');
    config.LonDegrees = Int16Of(stream.NextChars(3));
    config.LonMinutes = FloatOf(stream.NextField(), 0.0f);
    config.LonHemisphere = FlagUnless(stream.NextField(), 'E');
}

void ParseConfigReply(const char* reply, SensorConfig& config) {
    ReplyStream stream{reply};
    stream.NextField();
    const std::string fix = stream.NextField();
    // "2" and "3" become 1 and 2, and an empty field becomes -1, for which FixModeLetter gives
    // 'A'. The subtraction is done in long long because the number may have saturated at the
    // lowest int.
    config.FixMode = First(fix) == 'A' ? 0 : SaturateInt16(static_cast<long long>(TextToInt(fix.c_str())) - 1);
    config.Altitude = FloatOf(stream.NextField(), DEFAULT_ALTITUDE);
    config.DatumIndex = Int16Of(stream.NextField());
    config.DatumDA = FiniteOr(TextToDouble(stream.NextField().c_str()), WGS84_DATUM_DA);
    config.DatumDF = FiniteOr(TextToDouble(stream.NextField().c_str()), WGS84_DATUM_DF);
    // A shift that is not a usable float is NaN until the datum is known.
    const float unusable = std::numeric_limits<float>::quiet_NaN();
    config.DatumDX = FloatOf(stream.NextField(), unusable);
    config.DatumDY = FloatOf(stream.NextField(), unusable);
    config.DatumDZ = FloatOf(stream.NextField(), unusable);
    config.DiffMode = FlagUnless(stream.NextField(), 'A');
    config.BaudCode = Int16Of(stream.NextField());
    config.CfgField11 = Int16Of(stream.NextField());
    config.PpsMode = FlagUnless(stream.NextField(), '1');
    config.PpsLengthCode = Int16Of(stream.NextField());
    const std::string deadReckon = stream.NextField();
    // The checksum from '*' on is cut off; without one, find returns npos and the whole field is
    // kept. An empty field reads as 0, not as the 0.2 fallback.
    config.DeadReckonTime = FloatOf(deadReckon.substr(0, deadReckon.find('*')), DEAD_RECKON_MIN);
    if (config.DatumIndex != USER_DATUM_INDEX) {
        if (ShiftOutOfRange(config.DatumDX) || ShiftOutOfRange(config.DatumDY) || ShiftOutOfRange(config.DatumDZ)) {
            config.DatumDX = config.DatumDY = config.DatumDZ = 0.0f;
        }
        config.DatumDA = WGS84_DATUM_DA;
        config.DatumDF = WGS84_DATUM_DF;
    } else {
        // With the user datum each unusable shift is zeroed alone, and a finite one beyond 5000 is
        // kept. No NaN shift leaves this function, as the other branch counts NaN as out of range.
        for (float* shift : {&config.DatumDX, &config.DatumDY, &config.DatumDZ}) {
            if (std::isnan(*shift)) *shift = 0.0f;
        }
    }
}

void ParseConfig1Reply(const char* reply, SensorConfig& config) {
    ReplyStream stream{reply};
    stream.NextField();
    config.NmeaOutputTime = Int16Of(stream.NextField());
    config.PhaseOutput = FlagUnless(stream.NextField(), '1');
    config.Cfg1Field3 = FlagUnless(stream.NextField(), '1');
    config.BeaconFrequency = FloatOf(stream.NextField(), 0.0f);
    config.BeaconBitRate = Int16Of(stream.NextField());
    config.Cfg1Field6 = FlagUnless(stream.NextField(), '1');
    config.Nmea230Mode = FlagUnless(stream.NextField(), '1');
    const std::string dgps = stream.NextField();
    // True when nothing follows the field just read. An eight-field reply returns here with
    // DgpsMode unchanged, which is why the field is held in a local first.
    if (stream.AtEnd()) return;
    switch (First(dgps)) {
        case 'N': config.DgpsMode = 0; break;
        case 'W': config.DgpsMode = 1; break;
        case 'R': config.DgpsMode = 2; break;
        default: config.DgpsMode = 3; break;
    }
    config.PowerSaveMode = FlagWhen(stream.NextField(), 'P');
    // Checked after the store: a reply of nine fields has set PowerSaveMode, and the later fields
    // keep their values.
    if (stream.AtEnd()) return;
    config.Cfg1Field10 = FlagWhen(stream.NextField(), '2');
    config.Cfg1Field11 = FlagWhen(stream.NextField(), '2');
    config.Cfg1Field12 = FlagWhen(stream.NextField(), '2');
    if (stream.AtEnd()) return;
    config.PpsAutoOff = FlagWhen(stream.NextField(), '2');
    if (stream.AtEnd()) return;
    config.Cfg1Field14 = FlagUnless(stream.NextField(), '1');
}

ReplyKind ParseReply(const char* line, SensorConfig& config) {
    const char* reply = SkipToDollar(line);
    if (strncmp(reply, "$PVDRI", 6) == 0) {
        ParsePositionReply(reply, config);
        return REPLY_POSITION;
    }
    // Has to come before the "$PVDRC" test, which would also match these replies.
    if (strncmp(reply, "$PVDRC1", 7) == 0) {
        ParseConfig1Reply(reply, config);
        return REPLY_CONFIG1;
    }
    if (strncmp(reply, "$PVDRC", 6) == 0) {
        ParseConfigReply(reply, config);
        return REPLY_CONFIG;
    }
    return REPLY_NONE;
}

int DetectedSentenceIndex(const char* line) {
    const char* text = SkipToDollar(line);
    if (strnlen(text, 6) < 6) return -1;
    const char name[6] = {text[1], text[2], text[3], text[4], text[5], '\0'};
    return SentenceNameIndex(name);
}

void StartSentenceDetection(SentenceDetection& detection) {
    detection.Detecting = 1;
    detection.GsvCount = 0;
    for (int16_t& seen : detection.Seen) seen = 0;
}

int DetectSentence(SentenceDetection& detection, const char* line) {
    const int index = DetectedSentenceIndex(line);
    if (index < 0) return -1;
    // Counted before the test below, so the second and third GPGSV lines pass and the fourth, with
    // the count at 4, ends the detection.
    if (index == SENTENCE_GPGSV) ++detection.GsvCount;
    if (detection.Seen[index] == 0) {
        detection.Seen[index] = 1;
    } else if (index != SENTENCE_GPGSV || detection.GsvCount > 3) {
        detection.Detecting = 0;
    }
    return index;
}

int MonitorControlForLine(const char* line) {
    struct Row {
        const char* prefix;
        int control;
    };
    // These thirteen rows and the three GPGSV numbers below give the sixteen entries of
    // MonitorControls, so a change to one needs the other.
    static const Row rows[] = {
        {"$GPGGA", 1001}, {"$GPGSA", 1002}, {"$GPRMC", 1004}, {"$GPVTG", 1005}, {"$GPGLL", 1075},
        {"$LCGLL", 1006}, {"$LCVTG", 1007}, {"$PVDRE", 1008}, {"$PVDRF", 1010}, {"$PVDRV", 1011},
        {"$PVDRT", 1009}, {"$PVDRB", 1014}, {"$PVDRM", 1017},
    };
    if (strnlen(line, 6) < 6) return 0;
    if (strncmp(line, "$GPGSV", 6) == 0) {
        if (strnlen(line, 10) < 10) return 0;
        // In "$GPGSV,3,2" index 7 is the message total and index 9 the message number, so this
        // line gives 1012. The default takes message 1 and any other character.
        switch (line[9]) {
            case '2': return 1012;
            case '3': return 1013;
            default: return 1003;
        }
    }
    for (const Row& row : rows) {
        if (strncmp(line, row.prefix, 6) == 0) return row.control;
    }
    return 0;
}
