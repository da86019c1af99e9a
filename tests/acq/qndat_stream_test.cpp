// Packet processing against the simulated board's stream and its ground truth:
// a voltmeter-shaped read loop, a dropped data packet and broken sentences.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "sim/packet_stream.h"

namespace {

constexpr unsigned kPacketsPerRead = 346;
constexpr unsigned kSamplesPerRead = 692;

// Reads as the voltmeter does: 346 packets less those kept, the kept ones first.
class VoltmeterReader {
public:
    explicit VoltmeterReader(PacketStream* stream) : stream_(stream), buffer_(kPacketsPerRead) {
        QnDatUsbStreamReset();
        QnDatNmeaSetGpsModel(QN_GPS_VELDOR);
    }

    // One read; returns its sample records and error.
    int Read(int* error) {
        size_t got = stream_->NextPackets(reinterpret_cast<uint8_t*>(buffer_.data() + kept_), kPacketsPerRead - kept_);
        unsigned n = kept_ + static_cast<unsigned>(got);
        QnDatUsbAnalog analog[kSamplesPerRead];
        QnDatUsbSerial serial[4];
        QnDatUsbEquip equip[4];
        unsigned filled = 0, processed = 0;
        int nSerial = 0;
        int records = QnDatUsbPacketProcess(buffer_.data(), n, 1, &state_, analog, kSamplesPerRead, &filled, serial,
                                            4, &nSerial, equip, 4, nullptr, &processed, nullptr, nullptr, error);
        kept_ = QnDatUsbPacketKeep(buffer_.data(), n, processed, nullptr);
        samples.insert(samples.end(), analog, analog + records);
        seconds.insert(seconds.end(), serial, serial + nSerial);
        return records;
    }

    std::vector<QnDatUsbAnalog> samples;
    std::vector<QnDatUsbSerial> seconds;

private:
    PacketStream* stream_;
    std::vector<QnDatUsbPacket> buffer_;
    unsigned kept_ = 0;
    int state_ = -1;
};

bool SameValues(const QnDatUsbAnalog& got, const TruthSample& truth) {
    return std::memcmp(got.Chan, truth.chip, sizeof truth.chip) == 0;
}

// The record holds exactly the sentences the truth says were sent that second.
void ExpectSecond(const QnDatUsbSerial& got, const TruthSecond& truth, const std::string& where) {
    ASSERT_EQ(got.PpsCount, truth.ppsCount) << where;
    ASSERT_EQ(got.NmeaCount, static_cast<int>(truth.sentences.size())) << where;
    for (size_t i = 0; i < truth.sentences.size(); ++i) ASSERT_EQ(got.Nmea[i], truth.sentences[i]) << where;
}

TEST(StreamTest, TenMinutesOfVoltmeterReadsReturnEverySampleOnce) {
    PacketStreamConfig config;
    config.seed = 11;
    PacketStream stream(config);
    VoltmeterReader reader(&stream);
    int reads = 0;
    while (stream.Truth().seconds.size() < 601) {
        int error = -1;
        reader.Read(&error);
        ASSERT_EQ(error, 0) << "read " << reads;
        ++reads;
    }
    const GroundTruth& truth = stream.Truth();
    ASSERT_GE(reader.samples.size(), 600u * 651u);
    ASSERT_LE(reader.samples.size(), truth.samples.size());
    for (size_t i = 0; i < reader.samples.size(); ++i)
        ASSERT_TRUE(SameValues(reader.samples[i], truth.samples[i])) << "sample " << i;
    // PPS marks: the first edge after start is dropped, later ones carry the count and the ticks.
    for (size_t e = 0; e < truth.edges.size() && truth.edges[e].sample < static_cast<int64_t>(reader.samples.size()); ++e) {
        const QnDatUsbAnalog& s = reader.samples[truth.edges[e].sample];
        ASSERT_EQ(s.OnBoardCount, e == 0 ? 0 : static_cast<int>(truth.edges[e].onBoardCount)) << "edge " << e;
        ASSERT_EQ(s.PpsCount, e == 0 ? 0 : truth.edges[e].ppsCount) << "edge " << e;
    }
    // Every second but the one still in progress, once and in order: no serial byte twice.
    ASSERT_GE(reader.seconds.size(), 598u);
    for (size_t i = 0; i < reader.seconds.size(); ++i) ExpectSecond(reader.seconds[i], truth.seconds[i], "second " + std::to_string(i));
}

TEST(StreamTest, ADroppedDataPacketCostsABoundedNumberOfReads) {
    PacketStreamConfig config;
    config.seed = 5;
    PacketStream stream(config);
    stream.SchedulePacketFault(PacketKind::Data, 3000, PacketFault::Lost);
    VoltmeterReader reader(&stream);
    int failed = 0;
    size_t resumeAt = 0;  // first returned sample after the last failed read
    for (int read = 0; read < 40; ++read) {
        int error = 0;
        int records = reader.Read(&error);
        if (records == 0 || error != 0) {
            ++failed;
            resumeAt = reader.samples.size();
        }
    }
    EXPECT_GE(failed, 1);
    EXPECT_LE(failed, 3);
    // From the first sample after the failures on, the samples follow the truth without a gap.
    const std::vector<TruthSample>& truth = stream.Truth().samples;
    size_t t = 0;
    while (t < truth.size() && !SameValues(reader.samples[resumeAt], truth[t])) ++t;
    ASSERT_LT(t, truth.size());
    EXPECT_LT(t - resumeAt, 3u * kSamplesPerRead) << "samples lost";
    for (size_t i = resumeAt; i < reader.samples.size(); ++i, ++t) {
        ASSERT_FALSE(truth[t].lost);
        ASSERT_TRUE(SameValues(reader.samples[i], truth[t])) << "sample " << i;
    }
}

TEST(StreamTest, EachBrokenSentenceKindIsFollowedByEveryGoodSecond) {
    const SerialFault kinds[] = {SerialFault::UnknownName,  SerialFault::Proprietary,       SerialFault::BadChecksum,
                                 SerialFault::LowerCaseChecksum, SerialFault::LostBytes, SerialFault::OverLong,
                                 SerialFault::MiscountedEquipment, SerialFault::MissingEquipment,
                                 SerialFault::ExtraSentences};
    for (SerialFault kind : kinds) {
        PacketStreamConfig config;
        config.seed = 3 + static_cast<uint64_t>(kind);
        config.gpsModel = 4;
        PacketStream stream(config);
        stream.ScheduleSerialFault(2, kind);
        VoltmeterReader reader(&stream);
        while (stream.Truth().seconds.size() < 104) {
            int error = 0;
            reader.Read(&error);
        }
        // The 100 good seconds 3..102: all but the last, still in progress, come grouped.
        const GroundTruth& truth = stream.Truth();
        int good = 0;
        for (const QnDatUsbSerial& s : reader.seconds) {
            if (s.PpsCount < 3 || s.PpsCount > 102) continue;
            ExpectSecond(s, truth.seconds[s.PpsCount], SerialFaultName(kind));
            ++good;
        }
        EXPECT_GE(good, 99) << SerialFaultName(kind);
    }
}

}  // namespace
