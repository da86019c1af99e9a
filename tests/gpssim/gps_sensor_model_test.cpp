// The simulated sensor's protocol, byte for byte, without a port: what it
// answers to each sentence, at the right and the wrong rate, with each knob.
#include "sim/gps/gps_sensor_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/gps/gps_console.h"

namespace {

// Drives GpsSensorModel directly with bytes and invented times, so no test has to wait. Receive
// takes bytes with their rate and arrival time, Tick produces the periodic sentences, and both
// queue writes that TakeDue hands out once their time has come. Knobs are set through the same
// console commands the program accepts. The sensor keeps its settings from one exchange to the
// next, so the rows of a table build on each other and their order matters.
constexpr int64_t kFar = 1000000;  // a time by which every queued write is due

class SensorModelTest : public ::testing::Test {
protected:
    // The period is set before the first Tick, which puts out one round at once and schedules the
    // next for 10000000. That lies beyond kFar, so Exchange sees only answers.
    void SetUp() override {
        sensor.SetPeriodMs(kFar * 10);
        sensor.Tick(0);  // the first period's output, dropped below
        sensor.TakeDue(kFar);
    }
    // Sends text at rate and returns everything the sensor writes by kFar.
    std::string Exchange(const std::string& text, int rate = 4800) {
        // Joining the bytes loses each write's rate, piece size and due time; tests that check
        // those call Receive and TakeDue themselves.
        sensor.Receive(reinterpret_cast<const uint8_t*>(text.data()), text.size(), rate, 0);
        std::string out;
        for (const GpsWrite& write : sensor.TakeDue(kFar)) out += write.bytes;
        return out;
    }
    // A failed assertion here leaves only this helper, so the calling test still runs on with the
    // knob unset.
    void Knob(const std::string& line) {
        bool quit = false;
        ASSERT_EQ(GpsConsoleCommand(sensor, line, 0, &quit), "ok") << line;
    }

    GpsSensorModel sensor;
};

TEST_F(SensorModelTest, AnswersEachSentenceOfTheProtocol) {
    struct Case {
        const char* legend;
        const char* sent;
        const char* answer;
    };
    // The order carries state: the position query returns what the row before it stored, and the
    // last row leaves an unfinished line for the checks after the loop.
    const Case cases[] = {
        {"probe echoed", "$PVDRO,,\r\n", "$PVDRO,,\r\n"},
        {"enable echoed", "$PVDRO,GPVTG,1\r\n", "$PVDRO,GPVTG,1\r\n"},
        {"unknown sentence name ignored", "$PVDRO,GPXXX,1\r\n", ""},
        {"enable value 2 ignored", "$PVDRO,GPVTG,2\r\n", ""},
        {"reset echoed", "$PVDRI,,,,,,,R\r\n", "$PVDRI,,,,,,,R\r\n"},
        {"autolocate echoed", "$PVDRI,,,,,,,A\r\n", "$PVDRI,,,,,,,A\r\n"},
        {"test mode not echoed", "$PVDRO,,T\r\n", ""},
        {"position stored and echoed", "$PVDRI,4807.038,N,01131.000,E,170226,101112\r\n",
         "$PVDRI,4807.038,N,01131.000,E,170226,101112\r\n"},
        {"position query", "$PVDRIX\r\n", "$PVDRI,4807.038,N,01131.000,E,170226,101112\r\n"},
        {"configuration query, factory fields", "$PVDRCX\r\n", "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,30\r\n"},
        {"configuration-1 query, factory fields", "$PVDRC1X\r\n", "$PVDRC1,1,1,1,0.0,0,1,1,W,N,1,1,1,1,2\r\n"},
        {"configuration-1 stored and echoed", "$PVDRC1,5,2,1,0.0,0,1,1,A,N,1,1,1,2,1\r\n",
         "$PVDRC1,5,2,1,0.0,0,1,1,A,N,1,1,1,2,1\r\n"},
        {"configuration-1 as stored", "$PVDRC1X\r\n", "$PVDRC1,5,2,1,0.0,0,1,1,A,N,1,1,1,2,1\r\n"},
        {"junk before $ ignored, echo repeats the whole line", "xx$PVDRO,,\r\n", "xx$PVDRO,,\r\n"},
        {"a line without $ ignored", "PVDRO,,\r\n", ""},
        {"a line spoilt by noise is lost", "$PVDRO,,", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Exchange(c.sent), c.answer) << c.legend;
    EXPECT_TRUE(sensor.TestMode());
    EXPECT_EQ(sensor.Resets(), 1);
    EXPECT_EQ(sensor.Autolocates(), 1);
    // The value 2 that was ignored did not disturb the earlier enable, and neither did the plain
    // reset that followed it.
    EXPECT_TRUE(sensor.Enabled(4)) << "GPVTG enabled";
    EXPECT_EQ(Exchange("garbage", 9600), "");
    // At the right rate these two bytes would have completed the probe left over from the table
    // and brought an echo.
    EXPECT_EQ(Exchange("\r\n"), "") << "the unfinished probe was spoilt by the noise";
    // The seven bytes of garbage count as noise; the line end sent at the sensor's own rate does
    // not.
    EXPECT_EQ(sensor.NoiseBytes(), 7);
}

TEST_F(SensorModelTest, BaudCodeTakesEffectAtResetOrAtOnce) {
    const std::string config = "$PVDRC,A,300.0,100,,,,,,A,4,1,2,4,30\r\n";  // code 4: 9600
    // The new code is stored and echoed while the sensor still talks at 4800.
    EXPECT_EQ(Exchange(config), config);
    EXPECT_EQ(sensor.NmeaRate(), 4800) << "waits for a reset";
    EXPECT_EQ(Exchange("$PVDRI,,,,,,,R\r\n"), "$PVDRI,,,,,,,R\r\n");
    EXPECT_EQ(sensor.NmeaRate(), 9600);
    // The query has to go out at 9600 now, and the stored code 4 shows that the reset kept the
    // configuration.
    EXPECT_EQ(Exchange("$PVDRCX\r\n", 9600), "$PVDRC,A,300.0,100,,,,,,A,4,1,2,4,30\r\n");

    Knob("baud-at-once on");
    const std::string config19200 = "$PVDRC,A,300.0,100,,,,,,A,5,1,2,4,30\r\n";
    // Exchange would hide the rate of the write, so the queue is read directly.
    sensor.Receive(reinterpret_cast<const uint8_t*>(config19200.data()), config19200.size(), 9600, 0);
    const std::vector<GpsWrite> writes = sensor.TakeDue(kFar);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].rate, 9600) << "the echo still goes out at the old rate";
    EXPECT_EQ(sensor.NmeaRate(), 19200);

    EXPECT_EQ(Exchange("$PVDRO,,E\r\n", 19200), "") << "factory reset is not echoed";
    // Factory reset drops the stored code 5 as well as the rate: the query that follows is
    // answered at 4800 with code 3.
    EXPECT_EQ(sensor.NmeaRate(), 4800);
    EXPECT_EQ(Exchange("$PVDRCX\r\n"), "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,30\r\n");
}

TEST_F(SensorModelTest, BinaryModeTakesOnlyThePacketAtItsRate) {
    EXPECT_EQ(Exchange("$PVDRO,,G\r\n"), "") << "no echo";
    EXPECT_EQ(sensor.CurrentMode(), GpsSensorModel::Mode::Binary);
    // The length is given because the packet contains a zero byte, at which a plain C string would
    // end after four bytes.
    const std::string packet("\x10\x0A\x02\x26\x00\xCE\x10\x03", 8);
    // This goes out at the rate of the binary mode, so it is the protocol and not the rate that
    // keeps the sensor quiet.
    EXPECT_EQ(Exchange("$PVDRO,,\r\n", 9600), "") << "NMEA is not spoken in binary mode";
    EXPECT_EQ(Exchange(packet, 4800), "");
    EXPECT_EQ(sensor.CurrentMode(), GpsSensorModel::Mode::Binary) << "the packet at another rate is noise";
    std::string wrongChecksum = packet;
    wrongChecksum[5] = '\xCD';
    Exchange(wrongChecksum, 9600);
    EXPECT_EQ(sensor.CurrentMode(), GpsSensorModel::Mode::Binary) << "a wrong checksum";
    // The sensor must skip the junk and keep its place in the packet between two calls, as a
    // serial port may deliver it in pieces.
    Exchange("junk" + packet.substr(0, 3), 9600);
    Exchange(packet.substr(3), 9600);
    EXPECT_EQ(sensor.CurrentMode(), GpsSensorModel::Mode::Nmea) << "the packet after junk, in two pieces";
    // The packet came at 9600, yet NMEA resumes at 4800.
    EXPECT_EQ(sensor.NmeaRate(), 4800);
    EXPECT_EQ(Exchange("$PVDRO,,\r\n"), "$PVDRO,,\r\n");
}

TEST_F(SensorModelTest, FaultKnobsShapeEchoesAndReplies) {
    struct Case {
        const char* knob;
        const char* sent;
        const char* answer;
    };
    // A knob with a count of 1 is used up by its own row, while the others stay set until a later
    // row turns them off. The checksum is the XOR of the characters between $ and *, which gives
    // 48 for this reply.
    const Case cases[] = {
        {"drop-echoes 1", "$PVDRO,,\r\n", ""},
        {"drop-replies 1", "$PVDRCX\r\n", ""},
        {"garble-echoes 1", "$PVDRO,,\r\n", "$PV#RO,,\r\n"},
        {"junk on", "$PVDRO,,\r\n", "#\x01junk$PVDRO,,\r\n"},
        {"junk off", "$PVDRO,,\r\n", "$PVDRO,,\r\n"},
        {"checksums on", "$PVDRCX\r\n", "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,30*48\r\n"},
        {"checksums off", "$PVDRCX\r\n", "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,30\r\n"},
        {"short-c1 8", "$PVDRC1X\r\n", "$PVDRC1,1,1,1,0.0,0,1,1,W\r\n"},
        {"short-c1 0", "$PVDRC1X\r\n", "$PVDRC1,1,1,1,0.0,0,1,1,W,N,1,1,1,1,2\r\n"},
        {"c-for-c1 on", "$PVDRC1X\r\n", "$PVDRC,A,300.0,100,,,,,,A,3,1,2,4,30\r\n"},
        {"c-for-c1 off", "$PVDRC1X\r\n", "$PVDRC1,1,1,1,0.0,0,1,1,W,N,1,1,1,1,2\r\n"},
        {"lone-lf on", "$PVDRO,,\r\n", "$PVDRO,,\r\n\n"},
        {"lone-lf off", "$PVDRO,,\r\n", "$PVDRO,,\r\n"},
        {"silent on", "$PVDRIX\r\n", ""},
        {"silent off", "$PVDRO,,\r\n", "$PVDRO,,\r\n"},
    };
    for (const Case& c : cases) {
        Knob(c.knob);
        EXPECT_EQ(Exchange(c.sent), c.answer) << c.knob;
    }
}

TEST_F(SensorModelTest, TimedKnobsSplitDelayAndHangUp) {
    Knob("late-echoes 300");
    sensor.Receive(reinterpret_cast<const uint8_t*>("$PVDRO,,\r\n"), 10, 4800, 1000);
    // Received at 1000 with a delay of 300, the echo is due at 1300: nothing comes at 1299, and
    // one write comes at 1300.
    EXPECT_TRUE(sensor.TakeDue(1299).empty());
    EXPECT_EQ(sensor.NextEventMs(), 1300);
    EXPECT_EQ(sensor.TakeDue(1300).size(), 1u);
    Knob("late-echoes 0");

    Knob("split on");
    sensor.Receive(reinterpret_cast<const uint8_t*>("$PVDRO,,\r\n"), 10, 4800, 2000);
    std::vector<GpsWrite> writes = sensor.TakeDue(kFar);
    ASSERT_EQ(writes.size(), 1u);
    // The model does not cut the text itself; it only marks the write with the piece size for
    // whoever sends it. Zero means the write is not cut.
    EXPECT_EQ(writes[0].piece, 3u) << "one write, made 3 bytes at a time";
    Knob("split off");
    sensor.Receive(reinterpret_cast<const uint8_t*>("$PVDRO,,\r\n"), 10, 4800, 2000);
    writes = sensor.TakeDue(kFar);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].piece, 0u);

    Knob("hang-up-after 2");
    // The count covers received lines: the first is still answered, and the second ends the
    // connection without an echo.
    EXPECT_EQ(Exchange("$PVDRO,,\r\n"), "$PVDRO,,\r\n");
    EXPECT_EQ(Exchange("$PVDRO,,\r\n"), "") << "the second line hangs up";
    EXPECT_TRUE(sensor.HungUp());
}

TEST_F(SensorModelTest, PeriodicOutputFollowsTheEnables) {
    std::vector<std::string> log;
    // The log is attached after SetUp, so its first entry is the first sentence sent below.
    sensor.log = [&log](const std::string& event) { log.push_back(event); };
    sensor.SetPeriodMs(1000);
    Exchange("$PVDRO,GPGSA,0\r\n");
    Exchange("$PVDRO,PVDRT,0\r\n");
    Exchange("$PVDRO,GPGLL,1\r\n");
    Knob("long-lines on");
    // Shortening the period to 1000 does not move the output already scheduled; the new period
    // counts from that output on.
    const int64_t due = kFar * 10;  // the first period set up in SetUp
    sensor.Tick(due);
    std::string names;
    std::vector<GpsWrite> writes = sensor.TakeDue(due);
    for (const GpsWrite& write : writes) names += write.bytes.substr(1, 5) + " ";
    // GPGSA and PVDRT are switched off and GPGLL is switched on, GPGSV takes three sentences, and
    // the long-lines knob adds GPTXT at the end.
    ASSERT_EQ(names, "GPGGA GPGSV GPGSV GPGSV GPRMC GPGLL GPTXT ");
    EXPECT_EQ(writes[0].bytes, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    EXPECT_EQ(writes[2].bytes.substr(0, 12), "$GPGSV,3,2,1");
    EXPECT_EQ(writes.back().bytes.size(), 309u);
    sensor.Tick(due + 999);
    // Asking for writes far ahead does not create any; only Tick does, and at 999 the period is
    // one millisecond short.
    EXPECT_TRUE(sensor.TakeDue(due * 2).empty()) << "not before the period";
    sensor.Tick(due + 1000);
    EXPECT_EQ(sensor.TakeDue(due * 2).size(), writes.size());
    EXPECT_EQ(log.front(), "rx $PVDRO,GPGSA,0\\r\\n");
    EXPECT_EQ(log[1], "tx $PVDRO,GPGSA,0\\r\\n");
    // Text heard at the wrong rate contains neither a sentence start nor a line end, so a reader
    // cannot take it for a sentence.
    EXPECT_EQ(GpsAtWrongRate("$\n").find_first_of("$\n"), std::string::npos);
}

TEST(GpsConsoleTest, RefusesBadCommandsAndOptionsMapToCommands) {
    GpsSensorModel sensor;
    bool quit = false;
    struct Case {
        const char* line;
        const char* answerStart;
    };
    // The last three rows belong together: the state line reports the rate and the mode set just
    // before it.
    const Case cases[] = {
        {"frobnicate", "error: unknown command"}, {"rate 14400", "error: rate needs one of"},
        {"drop-echoes -1", "error: drop-echoes needs a count"}, {"junk maybe", "error: junk needs on or off"},
        {"junk", "error: junk needs one value"}, {"state now", "error: state takes no value"},
        {"rate 9600", "ok"}, {"binary on", "ok"}, {"state", "mode=binary rate=9600 binary-rate=9600"},
    };
    for (const Case& c : cases) {
        // Searching backwards from position 0 matches only at the start, so the rest of the answer
        // may vary.
        EXPECT_EQ(GpsConsoleCommand(sensor, c.line, 0, &quit).rfind(c.answerStart, 0), 0u) << c.line;
    }
    EXPECT_FALSE(quit);
    EXPECT_EQ(GpsConsoleCommand(sensor, "quit", 0, &quit), "ok");
    EXPECT_TRUE(quit);

    // The array has no closing null, so the argument count of 6 is the only bound on reading it.
    const char* argv[] = {"gpssim", "--junk", "--drop-echoes", "3", "--port", "--rate"};
    int i = 1;
    EXPECT_EQ(GpsConsoleLineOfOption(6, const_cast<char**>(argv), &i), "junk on");
    i = 2;
    EXPECT_EQ(GpsConsoleLineOfOption(6, const_cast<char**>(argv), &i), "drop-echoes 3");
    // The index now rests on the value that was used, so a caller's loop steps on to the next
    // option.
    EXPECT_EQ(i, 3);
    i = 4;
    EXPECT_EQ(GpsConsoleLineOfOption(6, const_cast<char**>(argv), &i), "") << "not a console command";
    i = 5;
    EXPECT_EQ(GpsConsoleLineOfOption(6, const_cast<char**>(argv), &i), "rate ") << "value missing";
}

}  // namespace
