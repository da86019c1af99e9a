// The simulated board's packet stream, checked on its own bytes and ground truth.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "sim/nmea_encoder.h"
#include "sim/packet_stream.h"

namespace {

// Insists that the full number of packets is delivered, which holds only while the stream is not
// paced in real time.
std::vector<uint8_t> Take(PacketStream* stream, size_t packets) {
    std::vector<uint8_t> bytes(packets * 64);
    EXPECT_EQ(stream->NextPackets(bytes.data(), packets), packets);
    return bytes;
}

// Checks a framed sentence: "$", upper-case checksum of the body, CR LF.
bool WellFramed(const std::string& s) {
    size_t star = s.rfind('*');
    // The order of the tests matters: an empty string fails on its first character, and a missing
    // star is caught before its position is used.
    if (s[0] != '$' || star == std::string::npos || s.substr(star + 3) != "\r\n") return false;
    unsigned sum = 0;
    // Both the "$" and the star are left out of the sum. With the one-letter body "A" the sum is
    // 0x41, so "$A*41" followed by CR LF passes. A sum of bytes combined this way stays within two
    // digits.
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(s[i]);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum);
    return s.substr(star + 1, 2) == digits;
}

TEST(PacketStreamTest, SameSeedSameBytes) {
    PacketStreamConfig config;
    PacketStream a(config), b(config);
    EXPECT_EQ(Take(&a, 5000), Take(&b, 5000));
    config.seed = 2;
    PacketStream c(config);
    EXPECT_NE(Take(&a, 100), Take(&c, 100));
}

TEST(PacketStreamTest, PpsMarksAtWholeSecondsAndSequenceCounts) {
    PacketStreamConfig config;
    config.sampleRate = 3.2552083333;  // the lowest rate: counts above 12 bits
    config.firstPpsCount = 250;
    PacketStream stream(config);
    std::vector<uint8_t> bytes = Take(&stream, 3000);
    const GroundTruth& truth = stream.Truth();
    ASSERT_GE(truth.edges.size(), 100u);
    for (size_t e = 0; e < truth.edges.size(); ++e) {
        const TruthEdge& edge = truth.edges[e];
        // An edge names the first sample after a whole second, and the on-board count is the time
        // since that second in clock ticks. The offset therefore stays below one sample period,
        // 0.3072 s at this rate.
        double offset = truth.samples[edge.sample].utc - static_cast<double>(edge.utcSecond);
        ASSERT_NEAR(offset, edge.onBoardCount / kSimOnBoardClockHz, 1.0e-6) << "edge " << e;
        ASSERT_GE(edge.onBoardCount, 1u);
        ASSERT_LT(offset, 1.0 / config.sampleRate);
        // The truth counts on past 255 without wrapping: from 250, a hundred edges reach 349. Only
        // the byte in the equipment record wraps.
        ASSERT_EQ(edge.ppsCount, 250 + static_cast<int>(e));
    }
    // Data halves count 0..15 across packets; status packets count on their own.
    int data = 0, status = 0;
    // The high four bits of the first byte give the packet type and the low four the sequence
    // count. A data packet holds two halves of 32 bytes, each with its own count, so it moves the
    // data count on by two, while a status packet moves its own by one.
    for (size_t p = 0; p < bytes.size(); p += 64) {
        if ((bytes[p] & 0xF0) == 0x10) {
            ASSERT_EQ(bytes[p] & 0x0F, status++ & 15);
        } else {
            ASSERT_EQ(bytes[p] & 0x0F, data++ & 15);
            ASSERT_EQ(bytes[p + 32] & 0x0F, data++ & 15);
        }
    }
}

TEST(PacketStreamTest, SentencesOfEachModel) {
    // Model 0 has no receiver and so is left out.
    for (int model : {1, 2, 3, 4, 5}) {
        PacketStreamConfig config;
        config.gpsModel = model;
        PacketStream stream(config);
        Take(&stream, 2000);
        for (const TruthSecond& second : stream.Truth().seconds) {
            std::vector<std::string> names;
            for (const std::string& s : second.sentences) {
                ASSERT_TRUE(WellFramed(s)) << s;
                ASSERT_LE(s.size(), 81u) << s;
                // Five characters after the "$": "$GPZDA,..." gives "GPZDA". The names are
                // compared as a list, so their number and order must match as well.
                names.push_back(s.substr(1, 5));
            }
            ASSERT_EQ(names, SimNmeaNames(model)) << "model " << model;
            ASSERT_EQ(second.equipment.size(), 8u);
            // The byte carries the low eight bits of the count, so a count of 256 shows as 0.
            ASSERT_EQ(second.equipment[1], static_cast<uint8_t>(second.ppsCount));
        }
    }
}

// The serial bytes of the status packets among the given packets, in order.
std::string SerialBytes(const std::vector<uint8_t>& packets) {
    // A status packet has one header byte and 63 serial bytes. Sentences run across packet ends,
    // so the pieces are joined before anything is searched in them.
    std::string serial;
    for (size_t p = 0; p < packets.size(); p += 64)
        if ((packets[p] & 0xF0) == 0x10) serial.append(packets.begin() + p + 1, packets.begin() + p + 64);
    return serial;
}

// The whole sentences of a serial stream, each with whether it carried the equipment
// record (the first of a second), the record taken out; bytes before the first whole
// sentence and padding are skipped.
std::vector<std::pair<std::string, bool>> Sentences(const std::string& serial) {
    std::vector<std::pair<std::string, bool>> sentences;
    for (size_t at = serial.find('$'); at != std::string::npos && at + 7 < serial.size(); at = serial.find('$', at)) {
        std::string sentence = serial.substr(at, 6);
        const bool equipment = serial.compare(at + 6, 1, "^") == 0;
        // The record is skipped by its fixed length of ten bytes, counted from the "^", and not by
        // searching for its end: its bytes can have any value, including those of "$" and the line
        // end.
        const size_t fields = at + 6 + (equipment ? 10 : 0);
        const size_t end = serial.find('\n', fields);
        // A last sentence without its line end is cut off by the end of the packets and is
        // dropped.
        if (end == std::string::npos) break;
        sentences.emplace_back(sentence + serial.substr(fields, end + 1 - fields), equipment);
        at = end;
    }
    return sentences;
}

TEST(PacketStreamTest, EveryPositionIsTheReceiversOwn) {
    // 48 07.038 N, 11 31.002 E in ddmm.mmmm; each second moves by up to a thousandth of a degree.
    constexpr double kLatitude = 4807.038, kLongitude = 1131.002, kJitterMinutes = 0.07;
    int fromTheStart = 0;  // positions in the sentences before the first whole second
    // Streams begin at different places for different seeds. Not every one has to begin within a
    // sentence that carries a position, so that count is summed over all eight.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        PacketStreamConfig config;
        config.seed = seed;
        config.recordSamples = false;
        PacketStream stream(config);
        bool secondsBegun = false;
        int positions = 0;
        for (const auto& [sentence, equipment] : Sentences(SerialBytes(Take(&stream, 2000)))) {
            // Stays true from the first sentence with an equipment record onwards, which is where
            // the first whole second begins.
            secondsBegun = secondsBegun || equipment;
            QnDatNmeaFields fields{};
            QnDatNmeaSentence row{};
            ASSERT_EQ(QnDatNmeaParse(sentence.c_str(), &fields), 1) << sentence;
            // Sentences that are not in the table, or that carry no position, have nothing to
            // compare.
            if (QnDatNmeaSentenceFind(fields.Field[0], &row) == 0 || row.PosPriority == QN_NMEA_NO_PRIORITY) continue;
            double latitude = 0, longitude = 0;
            ASSERT_EQ(QnDatNmeaReadLatLon(&fields, row.PosField, &latitude, &longitude), 1) << sentence;
            // Values are in degrees and minutes, so the tolerance is in minutes: a thousandth of a
            // degree is 0.06, and 0.07 leaves a little room. Latitudes from 4806.968 to 4807.108
            // pass, which stays within one degree.
            EXPECT_NEAR(latitude, kLatitude, kJitterMinutes) << "seed " << seed << ": " << sentence;
            EXPECT_NEAR(longitude, kLongitude, kJitterMinutes) << "seed " << seed << ": " << sentence;
            fromTheStart += !secondsBegun;
            ++positions;
        }
        // Keeps the test from passing on a stream in which no position was found.
        EXPECT_GT(positions, 10) << "seed " << seed;
    }
    EXPECT_GT(fromTheStart, 0) << "some stream begins inside sentences that carry a position";
}

TEST(PacketStreamTest, EquipmentBytesRangeOverEveryValue) {
    PacketStreamConfig config;
    config.recordSamples = false;
    PacketStream stream(config);
    while (stream.Truth().seconds.size() < 300) Take(&stream, 1000);
    std::set<uint8_t> seen;
    // The first byte is the length of the record and is left out. Seven bytes remain for each
    // second, so 300 seconds give at least 2100 of them to cover the 256 values.
    for (const TruthSecond& second : stream.Truth().seconds)
        seen.insert(second.equipment.begin() + 1, second.equipment.end());
    EXPECT_EQ(seen.size(), 256u);
}

TEST(PacketStreamTest, FaultKnobsShowInTheBytesAndTheTruth) {
    PacketStreamConfig config;
    PacketStream clean(config), faulty(config);
    // Faults are scheduled before any packet is taken and are addressed by number: data packets
    // count from 0 apart from status packets, serial faults by second.
    faulty.SchedulePacketFault(PacketKind::Data, 10, PacketFault::Lost);
    faulty.SchedulePacketFault(PacketKind::Data, 20, PacketFault::Duplicated);
    faulty.SchedulePacketFault(PacketKind::Data, 30, PacketFault::UnknownType);
    faulty.ScheduleSerialFault(1, SerialFault::ExtraSentences);
    faulty.ScheduleSerialFault(2, SerialFault::OverLong);
    faulty.ScheduleSerialFault(3, SerialFault::MiscountedEquipment);
    std::vector<uint8_t> a = Take(&clean, 2000), b = Take(&faulty, 2000);
    const GroundTruth& truth = faulty.Truth();
    // Each data packet carries two samples, so losing packet 10 loses samples 20 and 21 and leaves
    // 22 alone.
    EXPECT_TRUE(truth.samples[20].lost && truth.samples[21].lost);
    EXPECT_FALSE(truth.samples[22].lost);
    int unknown = 0;
    // Data packets have type 0x00 and status packets 0x10, so anything above is a type the reader
    // does not know.
    for (size_t p = 0; p < b.size(); p += 64) unknown += (b[p] & 0xF0) > 0x10;
    EXPECT_EQ(unknown, 1);
    EXPECT_EQ(truth.seconds[1].sentences.size(), 8u);
    EXPECT_EQ(truth.seconds[1].faults, std::vector<std::string>({"extra sentences"}));
    bool overLong = false;
    for (const std::string& s : truth.seconds[2].sentences) overLong = overLong || s.size() > 81;
    EXPECT_TRUE(overLong);
    EXPECT_NE(truth.seconds[3].equipment[0], 8);
    // The record is as long as its own first byte says; the fault lies in that number not being
    // the usual 8.
    EXPECT_EQ(truth.seconds[3].equipment.size(), truth.seconds[3].equipment[0]);
}

TEST(PacketStreamTest, SampleRateChangeAndRealTimePacing) {
    PacketStreamConfig config;
    PacketStream stream(config);
    Take(&stream, 100);
    stream.SetSampleRate(39062.5);
    Take(&stream, 100);
    const std::vector<TruthSample>& s = stream.Truth().samples;
    // The last two samples were both made after the change of rate, so they should lie 25.6
    // microseconds apart.
    EXPECT_NEAR(s.back().utc - s[s.size() - 2].utc, 1.0 / 39062.5, 1e-6);  // UTC doubles resolve 0.24 us
    // Paced: 1000 packets are seconds of stream at 651 samples/s, so far from all are due at once.
    stream.SetSampleRate(651.0416666666666);
    stream.SetRealTime(true);
    std::vector<uint8_t> bytes(1000 * 64);
    // Calls the stream directly because a paced stream may return fewer packets than asked for,
    // which Take would report as a failure. A thousand packets hold up to 2000 samples, about 3
    // seconds at this rate.
    EXPECT_LT(stream.NextPackets(bytes.data(), 1000), 500u);
}

}  // namespace
