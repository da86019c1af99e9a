// The simulated GPS sensor's protocol: bytes the editor wrote go in, timed
// writes of the sensor come out. No port and no clock of its own: the caller
// passes the line rate the bytes came at and the time in milliseconds.
//
// NMEA mode (at nmeaRate): received bytes are cut into lines at each line
// feed; text before the first "$" is ignored. The probe "$PVDRO,,", the
// enables "$PVDRO,NAME,0|1", the position "$PVDRI,...", the configuration
// "$PVDRC,..." and configuration-1 "$PVDRC1,..." and the commands
// "$PVDRI,,,,,,,R" (reset) and "$PVDRI,,,,,,,A" (autolocate) are echoed
// character for character; "$PVDRO,,E" (factory reset, back to 4800),
// "$PVDRO,,T" (test mode) and "$PVDRO,,G" (to binary mode) are not. The
// queries "$PVDRIX", "$PVDRCX" and "$PVDRC1X" are answered with the stored
// fields. A configuration's baud code takes effect at the next reset, or at
// once with the baud-at-once knob. Every period the enabled sentences go out.
// Binary mode (at binaryRate) takes only the 8-byte packet that switches back
// to NMEA mode at 4800 and sends nothing.
//
// Bytes at another rate than the sensor's are line noise: they are dropped
// and spoil the line being received. A write carries the rate it was made
// at; the device turns it into garbage when the editor listens at another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sim/gps/gps_sentences.h"

// Fault knobs; all off by default.
struct GpsKnobs {
    bool silent = false;            // no echo and no reply at all
    int dropEchoes = 0;             // the next N echoes are not sent
    int dropReplies = 0;            // the next N query replies are not sent
    int lateEchoMs = 0;             // echoes go out this much later
    int lateReplyMs = 0;            // replies go out this much later
    int garbleEchoes = 0;           // the next N echoes have one character changed
    bool junk = false;              // echoes and replies start with junk before "$"
    bool split = false;             // every line is written in pieces of 3 bytes, 1 ms apart
    bool longLines = false;         // each period also sends a line of 300 characters
    bool loneLineFeeds = false;     // every line is followed by a lone line feed
    bool checksums = false;         // replies end with "*hh"
    int shortConfig1 = 0;           // configuration-1 replies carry only the first N fields (0: all)
    bool configForConfig1 = false;  // the configuration-1 query gets the configuration reply
    int hangUpAfter = 0;            // hang up after N more received lines (0: never)
    bool stopReading = false;       // the sensor stops reading the port
    bool baudAtOnce = false;        // a configuration's baud code applies right after its echo
};

// One write of the sensor.
struct GpsWrite {
    int64_t dueMs;
    int rate;  // the sensor's rate when it made the write
    std::string bytes;
    size_t piece;  // written this many bytes at a time, 1 ms apart (0: at once)
};

// What the bytes of a write look like to a listener at another rate: bytes
// with the high bit set, never a "$" or a line feed.
std::string GpsAtWrongRate(const std::string& bytes);

class GpsSensorModel {
public:
    enum class Mode { Nmea, Binary };

    GpsSensorModel();

    // Bytes the editor wrote, arriving while its terminal is at lineRate.
    void Receive(const uint8_t* bytes, size_t count, int lineRate, int64_t nowMs);
    // Queues the enabled sentences when a period has passed.
    void Tick(int64_t nowMs);
    // Removes and returns the writes due by nowMs, in order.
    std::vector<GpsWrite> TakeDue(int64_t nowMs);
    // Time of the next queued write or period, whichever comes first.
    int64_t NextEventMs() const;
    // Sends count copies of the GGA sample line in one write.
    void Flood(int count, int64_t nowMs);
    // Factory state: NMEA mode at 4800, the default enables and fields.
    void FactoryReset();

    GpsKnobs& Knobs() { return knobs_; }
    Mode CurrentMode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }
    int NmeaRate() const { return nmeaRate_; }
    void SetNmeaRate(int rate) { nmeaRate_ = rate; }
    int BinaryRate() const { return binaryRate_; }
    void SetBinaryRate(int rate) { binaryRate_ = rate; }
    void SetPeriodMs(int ms) { periodMs_ = ms; }
    bool Enabled(int index) const { return enabled_[index]; }
    bool HungUp() const { return hungUp_; }
    void SetHungUp() { hungUp_ = true; }
    bool TestMode() const { return testMode_; }
    int Resets() const { return resets_; }
    int Autolocates() const { return autolocates_; }
    int NoiseBytes() const { return noiseBytes_; }
    const std::string& ConfigFields() const { return configFields_; }
    const std::string& Config1Fields() const { return config1Fields_; }
    const std::string& PositionFields() const { return positionFields_; }

    // Receives "rx <line>", "tx <line>" and the other events, escaped.
    std::function<void(const std::string&)> log;

private:
    void HandleLine(const std::string& line, int64_t nowMs);
    bool HandleCommand(const std::string& line, const std::string& body, int64_t nowMs);
    void Echo(const std::string& line, int64_t nowMs);
    void Reply(const std::string& head, const std::string& fields, int64_t nowMs);
    void Send(const std::string& text, int delayMs, int64_t nowMs);
    void Log(const std::string& event);
    // When the enabled sentences are next due (a new period applies at once).
    int64_t NextPeriodMs() const;

    GpsKnobs knobs_;
    Mode mode_ = Mode::Nmea;
    int nmeaRate_ = 4800;
    int binaryRate_ = 9600;
    int pendingRate_ = 0;  // baud code's rate waiting for a reset
    int periodMs_ = 1000;
    static constexpr int64_t kNever = INT64_MIN;
    int64_t lastPeriodMs_ = kNever;  // time of the last periodic output
    bool enabled_[kGpsSentenceCount] = {};
    std::string positionFields_;
    std::string configFields_;
    std::string config1Fields_;
    std::string line_;
    std::string binary_;
    std::deque<GpsWrite> writes_;
    bool hungUp_ = false;
    bool testMode_ = false;
    int resets_ = 0;
    int autolocates_ = 0;
    int noiseBytes_ = 0;
};
