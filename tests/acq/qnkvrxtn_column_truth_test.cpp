// The packet-to-column conversion against the simulated board's ground truth:
// ten minutes per GPS model, the on-board oscillator model, all sixteen sample
// rates, and the stream faults the time stamping must survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acq/qnkvrxtn_commands.h"
#include "tests/acq/column_run.h"
#include "tests/support/fake_clock.h"

namespace {

constexpr double kTolerance = 2e-6;  // seconds
constexpr double kRate651 = 651.0416666666666;
constexpr int kBatch651 = 64;  // about a tenth of a second of packets

PacketStreamConfig Config(int gpsModel, uint64_t seed, double rate = kRate651) {
    PacketStreamConfig config;
    config.seed = seed;
    config.gpsModel = gpsModel;
    config.sampleRate = rate;
    return config;
}

struct ModelCase {
    const char* legend;
    int gpsModel;
    int firstPpsCount;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.legend; }

class TenMinutesTest : public ::testing::TestWithParam<ModelCase> {};

// Ten minutes, so the 4-bit GGA count and the 8-bit equipment PPS count both wrap; the
// first interval (from the first PPS edge after start) is checked like every other.
TEST_P(TenMinutesTest, EveryColumnWithinTwoMicrosecondsOfTruth) {
    const ModelCase& c = GetParam();
    PacketStreamConfig config = Config(c.gpsModel, 100 + static_cast<uint64_t>(c.gpsModel));
    config.firstPpsCount = c.firstPpsCount;
    RecordedStream stream(config, 601);
    ColumnRun run(c.gpsModel, kRate651);
    ASSERT_TRUE(run.ready);
    run.ConvertAll(stream.packets, kBatch651);

    EXPECT_TRUE(run.failures.empty()) << c.legend << ": first failure " << run.failures[0];
    EXPECT_EQ(QnKvrXtnTsLostSeconds(), 0) << c.legend;
    ExpectColumnsMatchTruth(run.columns, stream, {kTolerance, run.LastPoint(), kRate651});
    ASSERT_GT(run.intervals.size(), 590u) << c.legend;
    // Each interval's status entries belong to its two points: same PPS second, its UTC
    // second, its own equipment record.
    const GroundTruth& truth = stream.Truth();
    for (const ColumnRun::Interval& i : run.intervals) {
        for (const auto& [entry, point] : {std::pair{i.left, i.tsLeft}, std::pair{i.right, i.tsRight}}) {
            ASSERT_EQ(entry.Sample, point.Sample) << c.legend;
            ASSERT_EQ(entry.PpsCount, point.PpsCount) << c.legend;
            auto edge = std::find_if(truth.edges.begin(), truth.edges.end(),
                                     [&](const TruthEdge& e) { return e.sample == point.Sample; });
            ASSERT_NE(edge, truth.edges.end()) << c.legend << ": no PPS edge at sample " << point.Sample;
            const TruthSecond& second = truth.seconds[static_cast<size_t>(edge - truth.edges.begin())];
            ASSERT_EQ(entry.Info.Seconds, static_cast<double>(second.utcSecond)) << c.legend;
            ASSERT_EQ(entry.Pwr, second.equipment[2]) << c.legend;
            ASSERT_EQ(entry.Byte5, second.equipment[5]) << c.legend;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GpsModels, TenMinutesTest,
                         ::testing::Values(ModelCase{"TRIMBLE", QN_GPS_TRIMBLE, 0},
                                           ModelCase{"ONCORE", QN_GPS_ONCORE, 250},
                                           ModelCase{"VELDOR", QN_GPS_VELDOR, 7},
                                           ModelCase{"PCTIME", QN_GPS_PCTIME, 0}),
                         [](const auto& info) { return std::string(info.param.legend); });

// The on-board oscillator model times every sample from the PC time at set-up and the
// sample period, whatever the sentences say.
TEST(OscillatorTest, ColumnsCountFromThePcTimeAtSetUp) {
    PacketStreamConfig config = Config(QN_GPS_TCXO, 5);
    config.startPhase = 0.371;  // the PC clock gives whole milliseconds
    RecordedStream stream(config, 121);
    FakeClock clock(config.startSecond, 371);
    ColumnRun run(QN_GPS_TCXO, kRate651);
    ASSERT_TRUE(run.ready);
    run.ConvertAll(stream.packets, kBatch651);
    EXPECT_TRUE(run.failures.empty());
    ExpectColumnsMatchTruth(run.columns, stream, {kTolerance, INT64_MAX, kRate651});
}

// Every rate of the table converts twelve seconds without "array full", in batches of a
// quarter second, with every column timed.
TEST(RateSweepTest, SixteenRatesConvertWithoutArrayFull) {
    for (int index = 0; index < 16; ++index) {
        double rate = 0.0;
        ASSERT_EQ(QnKvrXtnSpsIndexToRate(index, &rate, nullptr), 1);
        RecordedStream stream(Config(QN_GPS_VELDOR, 40 + static_cast<uint64_t>(index), rate), 12);
        ColumnRun run(QN_GPS_VELDOR, rate);
        ASSERT_TRUE(run.ready);
        int batch = std::max(8, static_cast<int>(rate / 8.0));
        run.ConvertAll(stream.packets, batch);
        SCOPED_TRACE("rate " + std::to_string(rate));
        EXPECT_TRUE(run.failures.empty()) << "first failure " << run.failures[0];
        ExpectColumnsMatchTruth(run.columns, stream, {kTolerance, run.LastPoint(), rate});
    }
}

// Stream faults: each run goes on, reports what it lost, and never stamps a sample wrong.
struct FaultCase {
    const char* legend;
    std::function<void(RecordedStream*)> spoil;  // edits the recorded stream
    std::function<void(PacketStream*)> setUp;    // fault knobs of the generator
    int64_t lostSeconds;
    std::vector<int> allowedFailures;  // codes a call may report
    double serialDelay = 0.05;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.legend; }

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, RecoversAndNeverStampsWrong) {
    const FaultCase& c = GetParam();
    PacketStreamConfig config = Config(QN_GPS_VELDOR, 77);
    config.serialDelay = c.serialDelay;
    RecordedStream stream(config, 40, c.setUp);
    if (c.spoil) c.spoil(&stream);
    ColumnRun run(QN_GPS_VELDOR, kRate651);
    ASSERT_TRUE(run.ready);
    run.ConvertAll(stream.packets, kBatch651);
    for (int code : run.failures)
        EXPECT_NE(std::find(c.allowedFailures.begin(), c.allowedFailures.end(), code), c.allowedFailures.end())
            << c.legend << ": failure " << code << " " << QnKvrXtnErrorText[code];
    EXPECT_EQ(QnKvrXtnTsLostSeconds(), c.lostSeconds) << c.legend;
    ExpectColumnsMatchTruth(run.columns, stream, {kTolerance, run.LastPoint(), kRate651});
}

// The sentences of `count` seconds from `first` on never arrive.
void CutSeconds(RecordedStream* s, int first, int count) {
    s->EditSerial([&](std::string* bytes) {
        size_t from = s->SecondStart(*bytes, first);
        bytes->erase(from, s->SecondStart(*bytes, first + count) - from);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(
        FaultCase{"missing PPS mark", [](RecordedStream* s) { s->DropPpsMark(20); }, nullptr, 1, {}},
        FaultCase{"missing second of sentences", [](RecordedStream* s) { CutSeconds(s, 20, 1); }, nullptr, 1, {}},
        // The ten-second interval also outgrows the caller's 4096 columns: the rest follows next call.
        FaultCase{"nine seconds without sentences (the 4-bit counts alias)",
                  [](RecordedStream* s) { CutSeconds(s, 25, 9); }, nullptr, 9, {QNERR_ARRAY_FULL_PROCESSING_PACKETS}},
        FaultCase{"missing equipment record", nullptr,
                  [](PacketStream* p) { p->ScheduleSerialFault(20, SerialFault::MissingEquipment); }, 1,
                  {QNERR_TOO_MANY_NMEA_MESSAGES_OR_MISSING_FIRST_NMEA_STRING_GPRMC}},
        FaultCase{"eight sentences in a second", nullptr,
                  [](PacketStream* p) { p->ScheduleSerialFault(20, SerialFault::ExtraSentences); }, 0,
                  {QNERR_TOO_MANY_NMEA_MESSAGES_OR_MISSING_FIRST_NMEA_STRING_GPRMC}},
        FaultCase{"status four seconds behind the samples", nullptr, nullptr, 0, {}, 4.0}),
    [](const auto& info) {
        std::string name = info.param.legend;
        name.erase(std::find(name.begin(), name.end(), '('), name.end());
        std::replace(name.begin(), name.end(), ' ', '_');
        while (name.back() == '_') name.pop_back();
        return name;
    });

// A second whose sentences carry no valid date gives no time: the columns of the two
// intervals it bounds are marked unset (never 1970), the rest stay exact.
TEST(InvalidDateTest, SecondWithoutValidDateLeavesItsIntervalsUnset) {
    RecordedStream stream(Config(QN_GPS_VELDOR, 78), 40);
    const int bad = 20;
    stream.EditSerial([&](std::string* bytes) {
        size_t rmc = stream.SecondStart(*bytes, bad);
        size_t status = bytes->find(",A,", rmc) + 1;
        size_t star = bytes->find('*', rmc);
        ASSERT_LT(status, star);
        (*bytes)[status] = 'V';
        int sum = std::stoi(bytes->substr(star + 1, 2), nullptr, 16) ^ ('A' ^ 'V');
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", sum);
        bytes->replace(star + 1, 2, digits);
    });
    ColumnRun run(QN_GPS_VELDOR, kRate651);
    run.ConvertAll(stream.packets, kBatch651);
    EXPECT_TRUE(run.failures.empty());
    const auto& edges = stream.Truth().edges;
    auto end = [](int64_t point) { return point + (point & 1); };  // columns of an interval end there
    ExpectColumnsMatchTruth(run.columns, stream,
                            {kTolerance, run.LastPoint(), kRate651,
                             {{end(edges[bad - 1].sample), end(edges[bad + 1].sample)}}});
    bool reported = std::any_of(run.intervals.begin(), run.intervals.end(), [&](const ColumnRun::Interval& i) {
        return i.right.Sample == edges[bad].sample && i.right.Info.DateValid == 0 &&
               i.tsRight.TotalTime == QN_TIME_UNSET;
    });
    EXPECT_TRUE(reported) << "the interval's status entry shows the second without a date";
}

}  // namespace
