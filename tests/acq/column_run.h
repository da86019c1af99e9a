// Test helpers of the packet-to-column conversion: a recorded stream of the
// simulated board that tests can edit (PPS marks, serial bytes), and a run that
// feeds it to the conversion in batches and keeps every column and output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_column.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts.h"
#include "sim/packet_stream.h"

// Packets of a generated stream, in the order the board sends them, with its truth.
class RecordedStream {
public:
    // Generates the stream until its truth holds `seconds` PPS seconds.
    RecordedStream(const PacketStreamConfig& config, int seconds,
                   const std::function<void(PacketStream*)>& setUp = nullptr)
        : stream_(config) {
        if (setUp) setUp(&stream_);
        QnDatUsbPacket p;
        while (static_cast<int>(stream_.Truth().seconds.size()) < seconds) {
            stream_.NextPackets(p.Byte, 1);
            packets.push_back(p);
        }
    }

    const GroundTruth& Truth() const { return stream_.Truth(); }
    // Samples in the recorded packets (the generator may have made more).
    int64_t SamplesRecorded() const {
        return 2 * std::count_if(packets.begin(), packets.end(), [](const QnDatUsbPacket& p) {
                   return (p.Byte[0] & 0xF0) == QN_PACKET_TYPE_DATA;
               });
    }

    // Data half of sample n (data packets hold samples 2k and 2k+1 in order).
    uint8_t* Half(int64_t n) {
        if (data_.empty())
            for (size_t i = 0; i < packets.size(); ++i)
                if ((packets[i].Byte[0] & 0xF0) == QN_PACKET_TYPE_DATA) data_.push_back(i);
        return packets[data_[static_cast<size_t>(n / 2)]].Byte + (n % 2) * QN_PACKET_HALF_SIZE;
    }

    // The PPS mark of edge e goes missing from the data stream: the board's Toggle parity
    // stays inverted from there on and the edge's sample carries no count.
    void DropPpsMark(int e) {
        int64_t first = Truth().edges[e].sample;
        for (int64_t n = first; n < Truth().samplesSent; ++n) Half(n)[1] ^= 1;
        std::memset(Half(first) + 4, 0, 4);
    }

    // Edits the serial byte stream as a whole; the bytes go back into the status packets
    // in order, padded with zero bytes (which a reader skips).
    void EditSerial(const std::function<void(std::string*)>& edit) {
        std::string bytes;
        for (const QnDatUsbPacket& p : packets)
            if ((p.Byte[0] & 0xF0) == QN_PACKET_TYPE_STATUS)
                bytes.append(reinterpret_cast<const char*>(p.Byte + 1), QN_PACKET_SERIAL_BYTES);
        edit(&bytes);
        size_t at = 0;
        for (QnDatUsbPacket& p : packets) {
            if ((p.Byte[0] & 0xF0) != QN_PACKET_TYPE_STATUS) continue;
            std::memset(p.Byte + 1, 0, QN_PACKET_SERIAL_BYTES);
            size_t n = std::min<size_t>(QN_PACKET_SERIAL_BYTES, bytes.size() - std::min(at, bytes.size()));
            std::memcpy(p.Byte + 1, bytes.data() + std::min(at, bytes.size()), n);
            at += QN_PACKET_SERIAL_BYTES;
        }
    }

    // Position in the serial bytes of the "$" that begins PPS second s (its equipment record
    // follows the name).
    size_t SecondStart(const std::string& bytes, int s) const {
        const TruthSecond& second = Truth().seconds[static_cast<size_t>(s)];
        std::string equipment = "^" + std::string(second.equipment.begin(), second.equipment.end()) + "^";
        return bytes.find(equipment) - 6;
    }

    std::vector<QnDatUsbPacket> packets;

private:
    PacketStream stream_;
    std::vector<size_t> data_;  // positions of the data packets
};

// A run as the board open and start leave it, fed batch by batch.
class ColumnRun {
public:
    ColumnRun(int gpsModel, double rate) {
        GpsModel = gpsModel;
        QnDatNmeaSetGpsModel(gpsModel);
        SamplePeriod = 1.0 / rate;
        ExpectedDataSanity = 0;
        ExpectedStatusSanity = 0;
        PpsBase = -1;
        SerialPpsBase = 0;
        QnDatUsbSerialBufferInit();
        ready = QnKvrXtnAcqRunInit() == 1;
        capacity_ = std::max(4096, static_cast<int>(4.0 * rate));
        out_.resize(static_cast<size_t>(capacity_));
    }
    ~ColumnRun() { QnKvrXtnAcqRunFree(); }
    ColumnRun(const ColumnRun&) = delete;
    ColumnRun& operator=(const ColumnRun&) = delete;

    // One call; its columns, status entries and stamps are appended. Returns its result.
    int Convert(const QnDatUsbPacket* batch, int count, int final = 0) {
        std::vector<QnKvrXtnColumn>& out = out_;
        QnKvrXtnStatusEntry status[2];
        QnKvrXtnTs ts[2];
        int nColumns = -1, nStatus = -1, nTs = -1;
        error = -1;
        int result = QnKvrXtnConvertPak2Column(final, batch, count, out.data(), capacity_, &nColumns, status, 2,
                                               &nStatus, ts, 2, &nTs, &error);
        EXPECT_GE(nColumns, 0);
        EXPECT_TRUE(nStatus == 0 || nStatus == 2) << nStatus;
        EXPECT_TRUE(nTs == 0 || nTs == 2) << nTs;
        columns.insert(columns.end(), out.begin(), out.begin() + std::max(nColumns, 0));
        if (nStatus == 2) intervals.push_back({status[0], status[1], ts[0], ts[1], nColumns});
        if (result == 0) failures.push_back(error);
        return result;
    }

    // The whole stream in batches of `batch` packets, then calls without packets until no
    // more columns come, then a final call.
    void ConvertAll(const std::vector<QnDatUsbPacket>& packets, int batch) {
        for (size_t at = 0; at < packets.size(); at += static_cast<size_t>(batch))
            Convert(packets.data() + at, static_cast<int>(std::min<size_t>(batch, packets.size() - at)));
        QnDatUsbPacket none;
        for (size_t before = 0; before != columns.size();) {
            before = columns.size();
            Convert(&none, 0);
        }
        Convert(&none, 0, 1);
    }

    struct Interval {
        QnKvrXtnStatusEntry left, right;
        QnKvrXtnTs tsLeft, tsRight;
        int columns;
    };

    bool ready = false;
    int error = -1;
    std::vector<QnKvrXtnColumn> columns;
    std::vector<Interval> intervals;
    std::vector<int> failures;  // codes of the calls that failed

    // The newest PPS point the run interpolated up to.
    int64_t LastPoint() const { return intervals.empty() ? 0 : intervals.back().tsRight.Sample; }

private:
    int capacity_;
    std::vector<QnKvrXtnColumn> out_;
};

// What the columns of a run are checked against.
struct TruthCheck {
    double tolerance;   // seconds, between PPS points
    int64_t lastPoint;  // beyond it the final call extrapolates: the tolerance grows by itself per second
    double rate;
    std::vector<std::pair<int64_t, int64_t>> untimed = {};  // sample ranges whose times must be unset
};

// Tolerance of sample `number`'s time.
inline double ToleranceAt(const TruthCheck& check, int64_t number) {
    double beyond = static_cast<double>(std::max<int64_t>(0, number - check.lastPoint)) / check.rate;
    return check.tolerance * (1.0 + beyond);
}

// Every recorded sample once, in order, with its values and its time (or unset where expected).
inline void ExpectColumnsMatchTruth(const std::vector<QnKvrXtnColumn>& columns, const RecordedStream& stream,
                                    const TruthCheck& check) {
    const GroundTruth& truth = stream.Truth();
    const auto& untimed = check.untimed;
    ASSERT_EQ(static_cast<int64_t>(columns.size()), stream.SamplesRecorded());
    double worst = 0.0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QnKvrXtnColumn& c = columns[i];
        const TruthSample& t = truth.samples[i];
        ASSERT_EQ(c.Sample, t.number) << "column " << i;
        ASSERT_EQ(0, std::memcmp(c.Chan, t.chip, QN_COLUMN_CHANNELS * sizeof(int32_t))) << "sample " << i;
        bool unset = std::any_of(untimed.begin(), untimed.end(),
                                 [&](const auto& r) { return t.number >= r.first && t.number < r.second; });
        if (unset) {
            ASSERT_EQ(c.Time, QN_TIME_UNSET) << "sample " << i;
            continue;
        }
        double off = std::fabs(c.Time - t.utc);
        worst = std::max(worst, off);
        ASSERT_LE(off, ToleranceAt(check, t.number))
            << "sample " << i << " time " << std::to_string(c.Time) << " truth " << std::to_string(t.utc);
    }
    ::testing::Test::RecordProperty("worst_offset_us", std::to_string(worst * 1e6));
}
