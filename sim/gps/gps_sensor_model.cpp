/*
 * Simulates the sensor as a state machine driven by calls. Receive assembles bytes into lines,
 * HandleLine strips each to its body, HandleCommand applies those that change state, and the rest
 * are tried as queries. Echoes, replies and the periodic sentences from Tick all end in Send,
 * which queues them by due time until TakeDue hands them out. A queued write keeps the NMEA rate
 * in force when it was made, so the order of echoing and changing the rate matters.
 */
#include "sim/gps/gps_sensor_model.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFactoryRate = 4800;
constexpr size_t kMaxHeldLine = 1024;  // a longer run without line feed is noise
constexpr size_t kSplitPiece = 3;
const char kJunk[] = "#\x01junk";
const uint8_t kToNmeaPacket[] = {0x10, 0x0A, 0x02, 0x26, 0x00, 0xCE, 0x10, 0x03};

// Field texts of the factory configuration, in the order of the sentences.
const char kFactoryPosition[] = "0000.000,N,00000.000,E,010124,000000";
// Field 9, counting from 0, is "3", which GpsRateOfBaudCode turns into 4800, the same as
// kFactoryRate; change the two together.
const char kFactoryConfig[] = "A,300.0,100,,,,,,A,3,1,2,4,30";
const char kFactoryConfig1[] = "1,1,1,0.0,0,1,1,W,N,1,1,1,1,2";

// Field n (from 0) of a comma-separated text, or "".
std::string Field(const std::string& fields, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = fields.find(',', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    // For the last field find gives npos, and substr cuts the oversized length at the end of the
    // text. Field("PVDRO,GPGGA,1", 1) starts at 6 and returns "GPGGA".
    return fields.substr(start, fields.find(',', start) - start);
}

// The first n fields of a comma-separated text.
std::string FirstFields(const std::string& fields, int n) {
    size_t end = 0;
    for (int i = 0; i < n; ++i) {
        end = fields.find(',', end);
        if (end == std::string::npos) return fields;
        // Steps past each comma but the last one wanted: "1,1,1" with n = 2 stops at 3 and gives
        // "1,1".
        if (i + 1 < n) ++end;
    }
    return fields.substr(0, end);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

}  // namespace

GpsSensorModel::GpsSensorModel() { FactoryReset(); }

// Knobs, counters, the binary rate, the period, queued writes and a hang-up all survive this.
void GpsSensorModel::FactoryReset() {
    mode_ = Mode::Nmea;
    nmeaRate_ = kFactoryRate;
    pendingRate_ = 0;
    // The names enabled next must be in kGpsSentenceNames, since an index of -1 would write before
    // the array.
    std::fill(std::begin(enabled_), std::end(enabled_), false);
    for (const char* name : {"GPGGA", "GPGSA", "GPGSV", "GPRMC", "PVDRT"}) enabled_[GpsSentenceIndex(name)] = true;
    positionFields_ = kFactoryPosition;
    configFields_ = kFactoryConfig;
    config1Fields_ = kFactoryConfig1;
    testMode_ = false;
}

void GpsSensorModel::Log(const std::string& event) {
    if (log) log(event);
}

void GpsSensorModel::Receive(const uint8_t* bytes, size_t count, int lineRate, int64_t nowMs) {
    if (hungUp_ || count == 0) return;
    // Read once per call: when a line in this chunk changes the rate, the bytes after it are still
    // accepted.
    const int sensorRate = mode_ == Mode::Nmea ? nmeaRate_ : binaryRate_;
    if (lineRate != sensorRate) {
        noiseBytes_ += static_cast<int>(count);
        line_.clear();
        binary_.clear();
        return;
    }
    for (size_t i = 0; i < count && !hungUp_; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (mode_ == Mode::Binary) {
            binary_ += c;
            // Keeps a sliding window of the last 8 bytes, so the packet is recognized even after
            // unrelated bytes.
            if (binary_.size() > sizeof kToNmeaPacket) binary_.erase(0, 1);
            if (binary_.size() == sizeof kToNmeaPacket && memcmp(binary_.data(), kToNmeaPacket, binary_.size()) == 0) {
                Log("rx " + GpsEscaped(binary_));
                binary_.clear();
                mode_ = Mode::Nmea;
                nmeaRate_ = kFactoryRate;
            }
            continue;
        }
        line_ += c;
        if (c == '\n') {
            const std::string line = line_;
            line_.clear();
            HandleLine(line, nowMs);
        } else if (line_.size() > kMaxHeldLine) {
            line_.clear();
        }
    }
}

void GpsSensorModel::HandleLine(const std::string& line, int64_t nowMs) {
    Log("rx " + GpsEscaped(line));
    // Lines without "$" count too. With a count of 2, the first line is handled and the second
    // hangs up unanswered.
    if (knobs_.hangUpAfter > 0 && --knobs_.hangUpAfter == 0) {
        hungUp_ = true;
        Log("hang-up");
        return;
    }
    const size_t dollar = line.find('$');
    if (dollar == std::string::npos) return;
    std::string body = line.substr(dollar + 1);
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    if (HandleCommand(line, body, nowMs)) return;
    if (body == "PVDRIX") {
        Reply("PVDRI", positionFields_, nowMs);
    } else if (body == "PVDRCX") {
        Reply("PVDRC", configFields_, nowMs);
    } else if (body == "PVDRC1X") {
        if (knobs_.configForConfig1) {
            Reply("PVDRC", configFields_, nowMs);
        } else {
            const int fields = knobs_.shortConfig1;
            Reply("PVDRC1", fields > 0 ? FirstFields(config1Fields_, fields) : config1Fields_, nowMs);
        }
    }
}

// The sentences that change the sensor; true when the body was one of them.
bool GpsSensorModel::HandleCommand(const std::string& line, const std::string& body, int64_t nowMs) {
    // Whole-body matches must come before the prefix tests: otherwise "PVDRO,,G" would be dropped
    // as an enable without a name, and "PVDRI,,,,,,,R" stored as a position.
    if (body == "PVDRO,,") {
        Echo(line, nowMs);
    } else if (body == "PVDRO,,G") {
        mode_ = Mode::Binary;
        binary_.clear();
    } else if (body == "PVDRO,,E") {
        FactoryReset();
    } else if (body == "PVDRO,,T") {
        testMode_ = true;
    } else if (StartsWith(body, "PVDRO,")) {
        const int index = GpsSentenceIndex(Field(body, 1));
        const std::string value = Field(body, 2);
        // A malformed enable is consumed in silence, with no echo and no change.
        if (index < 0 || (value != "0" && value != "1") || !Field(body, 3).empty()) return true;
        enabled_[index] = value == "1";
        Echo(line, nowMs);
    } else if (body == "PVDRI,,,,,,,R") {
        // The echo comes before the switch because Send stamps the write with nmeaRate_, so it
        // goes out at the old rate.
        Echo(line, nowMs);
        ++resets_;
        if (pendingRate_ != 0) nmeaRate_ = pendingRate_;
        pendingRate_ = 0;
    } else if (body == "PVDRI,,,,,,,A") {
        Echo(line, nowMs);
        ++autolocates_;
    } else if (StartsWith(body, "PVDRI,")) {
        positionFields_ = body.substr(6);
        Echo(line, nowMs);
    } else if (StartsWith(body, "PVDRC1,")) {
        config1Fields_ = body.substr(7);
        Echo(line, nowMs);
    } else if (StartsWith(body, "PVDRC,")) {
        configFields_ = body.substr(6);
        Echo(line, nowMs);
        // Code 4 gives 9600. A missing or non-numeric field gives code 0 and so rate 0, which
        // leaves both the current and a pending rate alone.
        const int rate = GpsRateOfBaudCode(atoi(Field(configFields_, 9).c_str()));
        if (rate != 0 && knobs_.baudAtOnce) {
            nmeaRate_ = rate;
        } else if (rate != 0) {
            pendingRate_ = rate;
        }
    } else {
        return false;
    }
    return true;
}

void GpsSensorModel::Echo(const std::string& line, int64_t nowMs) {
    if (knobs_.silent) return;
    if (knobs_.dropEchoes > 0) {
        --knobs_.dropEchoes;
        Log("dropped echo");
        return;
    }
    std::string text = line;
    // "$PVDRO,," becomes "$PV#RO,,". This is done before junk is put in front, so position 3
    // counts from the line itself; lines of 3 characters or fewer do not use up the count.
    if (knobs_.garbleEchoes > 0 && text.size() > 3) {
        --knobs_.garbleEchoes;
        text[3] = text[3] == '#' ? '%' : '#';
    }
    Send(knobs_.junk ? kJunk + text : text, knobs_.lateEchoMs, nowMs);
}

void GpsSensorModel::Reply(const std::string& head, const std::string& fields, int64_t nowMs) {
    if (knobs_.silent) return;
    if (knobs_.dropReplies > 0) {
        --knobs_.dropReplies;
        Log("dropped reply");
        return;
    }
    const std::string text = GpsReply(head, fields, knobs_.checksums);
    Send(knobs_.junk ? kJunk + text : text, knobs_.lateReplyMs, nowMs);
}

void GpsSensorModel::Send(const std::string& text, int delayMs, int64_t nowMs) {
    Log("tx " + GpsEscaped(text));
    const int64_t due = nowMs + delayMs;
    const GpsWrite write{due, nmeaRate_, knobs_.loneLineFeeds ? text + "\n" : text, knobs_.split ? kSplitPiece : 0};
    // upper_bound keeps writes_ sorted by due time, with equal times in sending order. An echo
    // made at 1000 with 500 ms delay is due at 1500, so a sentence made at 1200 goes before it.
    const auto at = std::upper_bound(writes_.begin(), writes_.end(), due,
                                     [](int64_t time, const GpsWrite& queued) { return time < queued.dueMs; });
    writes_.insert(at, write);
}

void GpsSensorModel::Tick(int64_t nowMs) {
    if (hungUp_ || mode_ != Mode::Nmea || nowMs < NextPeriodMs()) return;
    // Counting from now and not from the missed due time means a late call leaves no backlog: with
    // period 1000 and last output at 0, a call at 3500 sends one set and the next is due at 4500.
    lastPeriodMs_ = nowMs;
    for (int i = 0; i < kGpsSentenceCount; ++i) {
        if (!enabled_[i]) continue;
        for (const std::string& line : GpsPeriodicLines(i)) Send(line, 0, nowMs);
    }
    if (knobs_.longLines) Send("$GPTXT," + std::string(300, 'L') + "\r\n", 0, nowMs);
}

void GpsSensorModel::Flood(int count, int64_t nowMs) {
    const std::string line = GpsPeriodicLines(0).front();
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    Send(text, 0, nowMs);
}

std::string GpsAtWrongRate(const std::string& bytes) {
    std::string noise = bytes;
    // Setting the high bit puts every byte outside ASCII: "$" (0x24) becomes 0x7E and then 0xFE.
    for (char& c : noise) c = static_cast<char>((static_cast<uint8_t>(c) ^ 0x5A) | 0x80);
    return noise;
}

// INT64_MIN before the first output makes the first Tick in NMEA mode send at once.
int64_t GpsSensorModel::NextPeriodMs() const { return lastPeriodMs_ == kNever ? INT64_MIN : lastPeriodMs_ + periodMs_; }

std::vector<GpsWrite> GpsSensorModel::TakeDue(int64_t nowMs) {
    std::vector<GpsWrite> due;
    while (!writes_.empty() && writes_.front().dueMs <= nowMs) {
        due.push_back(writes_.front());
        writes_.pop_front();
    }
    return due;
}

int64_t GpsSensorModel::NextEventMs() const {
    // INT64_MAX means nothing is awaited, INT64_MIN that output is already due; compare with the
    // present time before subtracting, or the difference can overflow.
    int64_t next = mode_ == Mode::Nmea && !hungUp_ ? NextPeriodMs() : INT64_MAX;
    if (!writes_.empty()) next = std::min(next, writes_.front().dueMs);
    return next;
}
