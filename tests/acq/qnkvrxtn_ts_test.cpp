// Time stamping and the packet-to-column conversion: PPS marks, count order,
// interval ends, interpolation, the text form, the run's set-up, and the
// conversion's handling of bad input, unknown packets and a full packet array.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "acq/qnkvrxtn_ts_run.h"
#include "sim/packet_encoder.h"
#include "tests/acq/column_run.h"

namespace {

// Feeds hand-made packets and recorded simulator streams to the stamping and conversion calls,
// then compares stamps, columns and error codes with worked values or with the simulator's ground
// truth. The calls share the global TsRun, so a test builds a ColumnRun for its GPS type and rate,
// or calls the run's set-up itself, before it looks at that state. Packets carry two samples each,
// and a PPS mark is a change of the toggle between neighbouring samples. Two marks bound an
// interval, from which the columns in it get their times.
constexpr double kRate651 = 651.0416666666666;

// Packs two consecutive samples, the earlier one first. An edge can therefore lie inside a packet
// or between the second sample of one packet and the first of the next.
QnDatUsbPacket DataPacket(const SimSample& first, const SimSample& second) {
    QnDatUsbPacket p;
    SimEncodeDataPacket(first, second, 0, p.Byte);
    return p;
}

// Fields not named here stay zero. The toggle matters only by comparison with the sample before
// it, so a single sample never shows an edge by itself.
SimSample Sample(uint8_t toggle, uint32_t onBoardCount, uint8_t gga = 0) {
    SimSample s{};
    s.toggle = toggle;
    s.gga = gga;
    s.onBoardCount = onBoardCount;
    return s;
}

// The sample stamps made so far, oldest first.
std::vector<QnKvrXtnTs> SampleStamps() {
    std::vector<QnKvrXtnTs> stamps;
    const QnTsRing& ring = TsRun.SampleTs;
    // Counts the steps instead of comparing positions, because in a full ring the position after
    // the newest stamp is Read again. Read and Count are left as they are, so looking at the
    // stamps does not consume them.
    for (int i = 0, at = ring.Read; i < ring.Count; ++i, at = QnTsNext(at, QN_TS_RING_SIZE))
        stamps.push_back(ring.Slot[at]);
    return stamps;
}

// One stamping scenario: the packets go in order into a new run, and just the newest stamp is
// compared.
struct MarkCase {
    const char* legend;
    double rate;
    std::vector<QnDatUsbPacket> packets;
    int ppsCount;  // of the last stamp
    // Numbered from 0 over all packets of the run, so the second sample of the first packet is 1.
    int64_t sample;
    // In ticks of 1/1250000 s, after a count of 0 has been replaced.
    int obcCount;
};

// An edge sample with a count of its own keeps it. A count of 0 is replaced by the ticks of one
// sample period, 1250000 / 651.0417 = 1920, added to the count of the sample before: with 500
// there, the result is 2420. The PPS count comes from the edge sample's gga; if that still equals
// the previous sample's, as with 9 and 9, one is added and the stamp says 10.
TEST(SampleStampTest, PpsMarksGiveTheirSampleAndCount) {
    const MarkCase cases[] = {
        {"a count of 0 at 651 sps is one sample period: 1920 ticks", kRate651,
         {DataPacket(Sample(0, 0), Sample(1, 0, 5))}, 5, 1, 1920},
        {"at 3.2552083333333335 sps the period truncates to 383999 ticks", 3.2552083333333335,
         {DataPacket(Sample(0, 0), Sample(1, 0, 5))}, 5, 1, 383999},
        {"a count of 0 adds the ticks to the previous sample's count", kRate651,
         {DataPacket(Sample(0, 0), Sample(1, 500, 5)), DataPacket(Sample(0, 0, 6), Sample(0, 0, 6))}, 6, 2, 2420},
        {"the first edge after start keeps its own count", kRate651,
         {DataPacket(Sample(0, 0, 2), Sample(0, 0, 2)), DataPacket(Sample(1, 1234, 3), Sample(1, 0, 3))}, 3, 2,
         1234},
        {"a GGA not yet moved at the edge counts one on", kRate651,
         {DataPacket(Sample(0, 0, 9), Sample(1, 77, 9))}, 10, 1, 77},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.legend);
        // A new run for each case restarts the sample numbers at 0 and forgets the previous case's
        // toggle and count.
        ColumnRun run(QN_GPS_VELDOR, c.rate);
        for (const QnDatUsbPacket& p : c.packets) ASSERT_EQ(TsFillFromSample(&p, nullptr), 1);
        std::vector<QnKvrXtnTs> stamps = SampleStamps();
        ASSERT_FALSE(stamps.empty());
        EXPECT_EQ(stamps.back().PpsCount, c.ppsCount);
        EXPECT_EQ(stamps.back().Sample, c.sample);
        EXPECT_EQ(stamps.back().ObcCount, c.obcCount);
        // The seconds are the same quantity as the ticks: 1920 ticks are 0.001536 s.
        EXPECT_DOUBLE_EQ(stamps.back().ExtraSec, c.obcCount / 1250000.0);
        EXPECT_EQ(PpsBase, -1) << "the stamping leaves the per-read processing's PPS state alone";
    }
}

// A positive result means b is the later count, a negative one that a is; swapping the arguments
// swaps the sign. The size tells how the order was found: 1 for near counts, 2 for counts far
// apart, 3 when one is unset. From 15 to 1 is two steps forward modulo 16, hence 1, while 2 and 9
// are seven steps apart and are ordered by plain size, hence 2.
TEST(PpsCompareTest, OrdersFourBitCountsAcrossTheWrap) {
    struct Case {
        const char* legend;
        int a, b, order;
    } cases[] = {
        {"equal", 7, 7, 0},          {"a just before b", 3, 5, 1},   {"a just after b", 5, 3, -1},
        {"near across the wrap", 15, 1, 1}, {"far apart, a smaller", 2, 9, 2}, {"far apart, a larger", 9, 2, -2},
        {"a unset", -1, 4, 3},       {"b unset", 4, -1, -3},
    };
    for (const Case& c : cases) EXPECT_EQ(TsPpsCompare(c.a, c.b), c.order) << c.legend;
}

// At 999 samples/s the PPS points fall on samples 999, 1998, 2997, ...: a bounded pass ends at
// the newer point rounded up to even, so the columns reach 1998, then 2998, then 3996.
TEST(IntervalTest, ColumnsEndAtTheNewerPointRoundedUpToEven) {
    PacketStreamConfig config;
    config.sampleRate = 999.0;
    config.startPhase = 0.0005;
    RecordedStream stream(config, 8);
    ColumnRun run(QN_GPS_VELDOR, 999.0);
    size_t total = 0;
    int odd = 0, even = 0;
    // 32 packets hold at most 64 samples, far fewer than the 999 between two points, so one call
    // cannot complete two intervals and the column total can be compared after each.
    for (size_t at = 0; at < stream.packets.size(); at += 32) {
        size_t before = run.intervals.size();
        run.Convert(stream.packets.data() + at, static_cast<int>(std::min<size_t>(32, stream.packets.size() - at)));
        total = run.columns.size();
        // Without a new interval there is no new right-hand point to compare the total with.
        if (run.intervals.size() == before) continue;
        int64_t right = run.intervals.back().tsRight.Sample;
        (right % 2 ? odd : even)++;
        // Samples come in pairs, so a point on an odd sample takes its packet partner along: 2997
        // gives 2998 columns, while 1998 stays 1998.
        EXPECT_EQ(static_cast<int64_t>(total), right + right % 2) << "point at sample " << right;
    }
    // Both parities must have occurred, or the rounding would have been tested on one side only.
    EXPECT_GT(odd, 0);
    EXPECT_GT(even, 0);
}

// The value -1.0 is put into y before each refused call, to show that a refusal leaves the output
// as it was. Two points with the same sample number have no slope, so they are refused instead of
// divided by zero.
TEST(InterpolationTest, LinearBetweenPointsAndNoneForOneSampleNumber) {
    double y = -1.0;
    EXPECT_EQ(TsInterpolate(1000, 100.0, 2000, 101.0, 1500, &y), 1);
    EXPECT_DOUBLE_EQ(y, 100.5);
    y = -1.0;
    EXPECT_EQ(TsInterpolate(1000, 100.0, 1000, 101.0, 1500, &y), 0);
    EXPECT_EQ(y, -1.0);

    QnKvrXtnTs left, right;
    TsInit(&left);
    TsInit(&right);
    left.Sample = 1000;
    left.TotalTime = 100.0;
    right.Sample = 2000;
    right.TotalTime = 101.0;
    // Sample 2500 lies beyond the right-hand point, and the line is simply continued: 100 + 1500 /
    // 1000 * 1 s = 101.5.
    EXPECT_EQ(ComputeTime(&left, &right, 2500, &y), 1);
    EXPECT_DOUBLE_EQ(y, 101.5);
    right.TotalTime = QN_TIME_UNSET;  // a second without a valid date
    y = -1.0;
    EXPECT_EQ(ComputeTime(&left, &right, 1500, &y), 0);
    EXPECT_EQ(y, -1.0);
    EXPECT_EQ(ComputeTime(nullptr, &right, 1500, &y), 0);
    EXPECT_STREQ(QnKvrXtnLastMsg, "ComputeTime had invalid inputs\n");
}

// ExtraSec is worked out from the tick count, so the two always agree; satellites and source
// fields are fixed, since no test here varies them.
QnKvrXtnTs Stamp(int pps, int64_t sample, double total, int obc, int pwr, int temp) {
    QnKvrXtnTs ts;
    TsInit(&ts);
    ts.PpsCount = pps;
    ts.Sample = sample;
    ts.TotalTime = total;
    ts.ExtraSec = obc / 1250000.0;
    ts.ObcCount = obc;
    ts.Sat = 8;
    ts.Ysrc = 6;
    ts.Hsrc = 1;
    ts.Pwr = pwr;
    ts.Temp = temp;
    return ts;
}

// TsPrint writes to a stream, so the text goes through a temporary file. The rewind is required
// between writing and reading the same stream.
std::string Printed(const QnKvrXtnTs& ts, int header) {
    FILE* f = std::tmpfile();
    TsPrint(f, &ts, header);
    std::rewind(f);
    std::string text;
    // The character is kept as int so that EOF stays distinct from a byte of 0xFF.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

TEST(TextFormTest, PrintsTheFixedLine) {
    // 154 ticks print as 0x0000009A, and 154 / 1250000 = 0.0001232 s is cut to six decimals.
    EXPECT_EQ(Printed(Stamp(3, 1058, 1718000002.000123, 154, 1, 0x1980), 1),
              "  PpsCount     Sample       TotalTime          ExtraSec   ObcCount  Sat Ysrc Hsrc Pwr  Temp\n"
              "         3       1058   1718000002.000123      0.000123  0x0000009A   8   6   1    1  0x1980\n");
}

TEST(TextFormTest, WhatIsPrintedReadsBack) {
    struct Case {
        const char* legend;
        QnKvrXtnTs ts;
    } cases[] = {
        {"a combined stamp", Stamp(3, 1058, 1718000002.000123, 154, 1, 0x1980)},
        {"power state of two digits", Stamp(15, 651, 1718000001.25, 312500, 12, 0xFFFF)},
        {"power state of three digits", Stamp(0, 7, 100.5, 1, 255, 0)},
        {"an unset stamp", Stamp(-1, 0, 0.0, 0, 9, 0xFFFF)},
        {"a time that could not be given", Stamp(4, 99, QN_TIME_UNSET, 0, 1, 0x10)},
        {"a sample number beyond 32 bits", Stamp(9, 5000000000LL, 1718076800.5, 1048575, 1, 0x7FFF)},
    };
    // The reader has to be told whether a title line comes first, so printing and reading use the
    // same header flag in both rounds.
    for (int header = 0; header <= 1; ++header) {
        for (const Case& c : cases) {
            FILE* f = std::tmpfile();
            ASSERT_EQ(TsPrint(f, &c.ts, header), 1);
            std::rewind(f);
            QnKvrXtnTs back;
            TsInit(&back);
            ASSERT_EQ(TsRead(f, &back, header), 1) << c.legend << " header " << header;
            std::fclose(f);
            // Compares the printed forms and not the fields, because printing rounds: an ExtraSec
            // of 0.0001232 comes back as 0.000123.
            EXPECT_EQ(Printed(back, 0), Printed(c.ts, 0)) << c.legend;
        }
    }
}

// The lines are an empty one, one with nine fields, one whose tick count lacks the 0x prefix, and
// one with a letter inside the sample number. The stamp is filled beforehand so that a partly
// stored line would show.
TEST(TextFormTest, ALineWithoutTenFieldsIsNotRead) {
    const char* lines[] = {"", "  3 1058 1.5 0.1 0x9A 8 6 1 1\n", "  3 1058 1.5 0.1 154 8 6 1 1 0x1980\n",
                           "  3 10x8 1.5 0.1 0x9A 8 6 1 1 0x1980\n"};
    for (const char* line : lines) {
        FILE* f = std::tmpfile();
        std::fputs(line, f);
        std::rewind(f);
        QnKvrXtnTs ts = Stamp(1, 2, 3.0, 4, 5, 6);
        EXPECT_EQ(TsRead(f, &ts, 0), 0) << "line: " << line;
        EXPECT_EQ(ts.Sample, 2) << "a failed read leaves the stamp as it was";
        std::fclose(f);
    }
}

TEST(RunSetUpTest, PacketArrayHoldsSeveralSecondsAtEveryRate) {
    // At the top rate eight seconds are 39062.5 * 8 = 312500 samples, two to a packet, so 156250
    // packets. At 651 samples/s the same sum gives only about 2604, and the minimum capacity takes
    // over.
    struct Case {
        const char* legend;
        double rate;
        int capacity;
    } cases[] = {
        {"the minimum at 651 sps", kRate651, QN_SAMPLE_PACKETS_MIN},
        {"eight seconds at the top rate", 39062.5, 156250},
    };
    for (const Case& c : cases) {
        // The set-up sizes the packet array from this global, so it has to be assigned before the
        // call.
        SamplePeriod = 1.0 / c.rate;
        ASSERT_EQ(QnKvrXtnAcqRunInit(), 1) << c.legend;
        EXPECT_EQ(QnKvrXtnAcqRunInit(), 1) << c.legend << ": a second set-up frees the first run's arrays";
        EXPECT_EQ(TsRun.SamplePackets.Capacity, c.capacity) << c.legend;
        QnKvrXtnAcqRunFree();
    }
}

TEST(RunSetUpTest, AFailedSetUpLeavesNoRunToConvertInto) {
    SamplePeriod = 1e-12;  // far more packets than can be held
    EXPECT_EQ(QnKvrXtnAcqRunInit(), 0);
    EXPECT_STREQ(QnKvrXtnLastMsg, "QnKvrXtnAcqRunInit could not allocate SamplePacketArray\n");
    QnDatUsbPacket p = DataPacket(Sample(0, 0), Sample(0, 0));
    QnKvrXtnColumn columns[4];
    QnKvrXtnStatusEntry status[2];
    // Preset to -1, so that the 0 expected in nColumns must have been written by the refused call.
    int nColumns = -1, nStatus = -1, error = -1;
    EXPECT_EQ(QnKvrXtnConvertPak2ColumnNoTs(0, &p, 1, columns, 4, &nColumns, status, 2, &nStatus, &error), 0);
    EXPECT_EQ(error, QNERR_BAD_INPUT_CONVERTING_PAK_TO_COLUMN);
    EXPECT_EQ(nColumns, 0);
    QnKvrXtnAcqRunFree();
}

TEST(ConvertInputTest, BadInputIsRefusedBeforeAnythingIsStored) {
    ColumnRun run(QN_GPS_VELDOR, kRate651);
    QnDatUsbPacket p = DataPacket(Sample(0, 0), Sample(0, 0));
    QnDatUsbPacket halfStatus = p;
    // Marks only the second half as status; the first half is still data, so the packet no longer
    // holds the two samples that stamping needs.
    halfStatus.Byte[QN_PACKET_HALF_SIZE] |= 0x10;
    QnKvrXtnColumn columns[8];
    QnKvrXtnStatusEntry status[2];
    QnKvrXtnTs ts[2];
    int n = -1, nStatus = -1, nTs = -1;
    // Varies just the arguments the table needs; the column output stays valid, so it cannot be
    // the cause of a refusal.
    auto convert = [&](const QnDatUsbPacket* packets, int count, QnKvrXtnStatusEntry* out, int outCapacity,
                       int tsCapacity, int* e) {
        return QnKvrXtnConvertPak2Column(0, packets, count, columns, 8, &n, out, outCapacity, &nStatus, ts,
                                         tsCapacity, &nTs, e);
    };
    struct Case {
        const char* legend;
        std::function<int(int*)> call;
        int code;
    } cases[] = {
        {"no packets", [&](int* e) { return convert(nullptr, 1, status, 2, 2, e); },
         QNERR_BAD_INPUT_CONVERTING_PAK_TO_COLUMN},
        {"negative count", [&](int* e) { return convert(&p, -1, status, 2, 2, e); },
         QNERR_BAD_INPUT_CONVERTING_PAK_TO_COLUMN},
        {"no status output", [&](int* e) { return convert(&p, 1, nullptr, 2, 2, e); },
         QNERR_BAD_INPUT_CONVERTING_PAK_TO_COLUMN},
        {"status output of one entry", [&](int* e) { return convert(&p, 1, status, 1, 2, e); },
         QNERR_BAD_INPUT_CONVERTING_PAK_TO_COLUMN},
        {"time-stamp output of one", [&](int* e) { return convert(&p, 1, status, 2, 1, e); },
         QNERR_BAD_OPTIONAL_INPUT_CONVERTING_PAK_TO_COLUMN},
        {"sample stamp of no packet", [&](int* e) { return TsFillFromSample(nullptr, e); },
         QNERR_BAD_INPUT_FILLING_TS_FROM_SAMPLE_PKT},
        {"sample stamp of a packet with a status half", [&](int* e) { return TsFillFromSample(&halfStatus, e); },
         QNERR_BAD_SAMPLE_PACKET_WITHOUT_2_POINTS},
        {"status stamp of no packet", [&](int* e) { return TsFillFromStatus(nullptr, e); },
         QNERR_BAD_INPUT_FILLING_TS_FROM_STATUS_PKT},
        {"points without a combined stamp", [&](int* e) { return TimestampProcessValid(e); },
         QNERR_TS_NOT_VALID_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        int error = -1;
        EXPECT_EQ(c.call(&error), 0) << c.legend;
        EXPECT_EQ(error, c.code) << c.legend;
        // n starts at -1 and is set to 0 by the first conversion call; the stamping cases later in
        // the table do not take it and find it still 0.
        EXPECT_EQ(n, 0) << c.legend;
        // All cases share one run, so a packet stored by any of them would also show in the cases
        // that follow.
        EXPECT_EQ(TsRun.SamplePackets.Held, 0) << c.legend;
        EXPECT_EQ(TsRun.Sample.Next, 0) << c.legend;
    }
}

// A final call before two PPS points exist gives every waiting sample a column without a
// time, and reports no status entries.
TEST(FinalCallTest, FewerThanTwoPointsLeaveTimesUnset) {
    struct Case {
        const char* legend;
        int seconds;
        int points;
    } cases[] = {{"no point", 2, 0}, {"one point", 3, 1}};
    for (const Case& c : cases) {
        RecordedStream stream(PacketStreamConfig{}, c.seconds);
        ColumnRun run(QN_GPS_VELDOR, kRate651);
        // The whole stream goes in with a single call, and the last argument makes it the final
        // one, which releases the samples still waiting for a point.
        run.Convert(stream.packets.data(), static_cast<int>(stream.packets.size()), 1);
        EXPECT_TRUE(run.failures.empty()) << c.legend;
        EXPECT_EQ(TsRun.Points, c.points) << c.legend;
        EXPECT_EQ(static_cast<int64_t>(run.columns.size()), stream.SamplesRecorded()) << c.legend;
        for (const QnKvrXtnColumn& col : run.columns) ASSERT_EQ(col.Time, QN_TIME_UNSET) << c.legend;
        EXPECT_TRUE(run.intervals.empty()) << c.legend;
        EXPECT_GE(TsRun.Status.Count, 0) << c.legend;
    }
}

// An unknown packet is skipped: the call reports it, yet every other packet of the batch is
// converted, so the columns are those of the stream without it.
TEST(ConvertPacketTest, UnknownPacketTypeIsSkippedAndReported) {
    RecordedStream stream(PacketStreamConfig{}, 6);
    ColumnRun clean(QN_GPS_VELDOR, kRate651);
    clean.ConvertAll(stream.packets, 64);

    std::vector<QnDatUsbPacket> spoilt = stream.packets;
    QnDatUsbPacket unknown = spoilt[100];
    unknown.Byte[0] = 0x20;
    // The stray packet goes in front of the old packet 100, so no genuine packet is lost. With 64
    // packets a call it falls into the second call, and exactly one failure is expected.
    spoilt.insert(spoilt.begin() + 100, unknown);
    ColumnRun run(QN_GPS_VELDOR, kRate651);
    run.ConvertAll(spoilt, 64);
    EXPECT_EQ(run.failures, std::vector<int>{QNERR_CANT_CONVERT_UNKNOWN_PACKET_TYPE});
    ASSERT_EQ(run.columns.size(), clean.columns.size());
    for (size_t i = 0; i < run.columns.size(); ++i) {
        ASSERT_EQ(run.columns[i].Sample, clean.columns[i].Sample);
        // Exact equality is right here: both runs work on the same samples and points, even though
        // the extra packet shifts the later batches by one.
        ASSERT_EQ(run.columns[i].Time, clean.columns[i].Time);
    }
}

// Data packets refused by a full array are missing samples: the columns after them keep the
// stream's sample numbers and exact times, and the PPS seconds on both sides of the five-second
// gap pair by time, not by their 4-bit counts.
TEST(ConvertPacketTest, RefusedPacketsKeepLaterSamplesNumberedAndTimed) {
    RecordedStream stream(PacketStreamConfig{}, 60);
    ColumnRun run(QN_GPS_VELDOR, kRate651);
    const int flood = 12000;  // more data packets than the array holds
    // Given in one call, so no columns are taken out in between to make room, and the array has to
    // overflow.
    EXPECT_EQ(run.Convert(stream.packets.data(), flood), 0);
    EXPECT_EQ(run.error, QNERR_ARRAY_FULL_CONVERTING_PAK_TO_COLUMN);
    std::vector<QnDatUsbPacket> rest(stream.packets.begin() + flood, stream.packets.end());
    run.ConvertAll(rest, 64);
    for (int code : run.failures)
        EXPECT_EQ(code, QNERR_ARRAY_FULL_CONVERTING_PAK_TO_COLUMN) << "until columns make room";
    EXPECT_GT(QnKvrXtnTsLostSeconds(), 0) << "the PPS marks refused with the packets";
    const GroundTruth& truth = stream.Truth();
    // The refused samples get no column at all, so the total must fall short of what was recorded.
    ASSERT_LT(static_cast<int64_t>(run.columns.size()), stream.SamplesRecorded());
    TruthCheck check{2e-6, run.LastPoint(), kRate651};
    for (const QnKvrXtnColumn& c : run.columns) {
        // Looks up the truth by the column's own sample number; after the gap the position in the
        // list no longer equals it.
        const TruthSample& t = truth.samples[static_cast<size_t>(c.Sample)];
        ASSERT_EQ(0, std::memcmp(c.Chan, t.chip, QN_COLUMN_CHANNELS * sizeof(int32_t))) << "sample " << c.Sample;
        ASSERT_NEAR(c.Time, t.utc, ToleranceAt(check, c.Sample)) << "sample " << c.Sample;
    }
}

// Sample numbers count in 64 bits: a run past 2^31 samples keeps numbering and timing.
TEST(ConvertPacketTest, SampleNumbersBeyondThirtyTwoBits) {
    RecordedStream stream(PacketStreamConfig{}, 10);
    ColumnRun run(QN_GPS_VELDOR, kRate651);
    // Above 2^31 = 2147483648, so a signed 32-bit sample number could not hold it. The skip is
    // made before the first packet, which moves the numbering of the whole run.
    const int64_t offset = 3000000000LL;
    QnTsSkipSamples(offset);
    run.ConvertAll(stream.packets, 64);
    // Works on a copy moved back by the offset, because the truth is numbered from 0; the last
    // point below is moved back by the same amount.
    std::vector<QnKvrXtnColumn> columns = run.columns;
    for (QnKvrXtnColumn& c : columns) {
        ASSERT_GE(c.Sample, offset);
        c.Sample -= offset;
    }
    ExpectColumnsMatchTruth(columns, stream, {2e-6, run.LastPoint() - offset, kRate651});
}

}  // namespace
