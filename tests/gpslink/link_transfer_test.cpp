// Sending and querying against the simulated sensor with its fault knobs,
// whole uploads and downloads, the monitor's lines and a hang-up.
#include <gtest/gtest.h>

#include "gpstune/core/sensor_tables.h"
#include "gpstune/core/sentence_build.h"
#include "tests/gpslink/link_fixture.h"
#include "tests/support/fake_clock.h"

namespace {

// Checks how a connected SensorLink sends, queries, downloads and shuts down when its peer
// misbehaves. A test usually sets a fault knob through Sim, calls the link, then compares three
// views of the outcome: the return value, the boxes and status texts recorded by the scripted
// window, and the lines in the sensor's own log. That log is filled on another thread, so a count
// that may still be growing is awaited with Eventually before it is compared exactly.
const char kProbe[] = "$PVDRO,,\r\n";

class TransferTest : public LinkTest {
protected:
    // The base SetUp must run first, since it starts the simulator that the manual connect needs.
    // The recorded boxes and texts are emptied after the connect, but the sensor's log is not: it
    // keeps the connect's probe, so tests count from a baseline or add one.
    void SetUp() override {
        LinkTest::SetUp();
        link.TimeScale = 0.2;  // a connect that a loaded machine cannot miss
        ASSERT_TRUE(ConnectManually(3));
        link.TimeScale = 0.1;
        window.boxes.clear();
        window.texts.clear();
    }
};

TEST_F(TransferTest, SendRetriesUntilTheEchoComes) {
    struct Case {
        const char* legend;
        const char* on;
        const char* off;
        int fewestWrites;  // how often the sentence reached the sensor
        int mostWrites;
    };
    // With two dropped echoes, writes one and two go unanswered and the third is acknowledged, so
    // exactly 3 is allowed. The junk, split and line feed rows must succeed on the first write,
    // which shows that the echo is recognised despite its surroundings.
    const Case cases[] = {
        {"two dropped echoes", "drop-echoes 2", "drop-echoes 0", 3, 3},
        {"junk before $ ignored", "junk on", "junk off", 1, 1},
        {"echo split over many writes", "split on", "split off", 1, 1},
        {"a lone line feed after every line", "lone-lf on", "lone-lf off", 1, 1},
        // Attempts last 300 ms: the echo of the first comes in the second (the third on a slow machine).
        {"a late echo acknowledges a later attempt", "late-echoes 400", "late-echoes 0", 2, 3},
    };
    const std::string sentence = "$PVDRO,GPVTG,1\r\n";
    Sim("period 1000000");  // split periodic output would hold up the echoes
    for (const Case& c : cases) {
        Sim(c.on);
        const int before = CountReceived(sentence);
        EXPECT_EQ(link.SendSentence(sentence), 1) << c.legend;
        // The link can return on the first attempt's late echo before the sensor has read the
        // second write. The result is not checked here because the range check below reports a
        // shortfall together with its count.
        Eventually([&] { return CountReceived(sentence) - before >= c.fewestWrites; });
        const int writes = CountReceived(sentence) - before;
        EXPECT_TRUE(writes >= c.fewestWrites && writes <= c.mostWrites) << c.legend << ": " << writes;
        EXPECT_TRUE(window.boxes.empty()) << c.legend;
        Sim(c.off);
    }
    EXPECT_EQ(window.texts.back(), "Sending to GPS: $PVDRO,GPVTG,1\r\n");
}

TEST_F(TransferTest, SendFailsAfterFiftyAttemptsWithRetryAndCancel) {
    link.TimeScale = 0.01;
    // A thousand garbled echoes outlast both rounds of 50, so neither round can succeed by
    // accident. Retry starts the second round and Cancel ends the send with 0.
    Sim("garble-echoes 1000");
    window.answers = {LinkAnswer::Retry, LinkAnswer::Cancel};
    EXPECT_EQ(link.SendSentence(kProbe), 0);
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].text, "Uploading fail. Please check connection.");
    EXPECT_EQ(window.boxes[0].caption, "Upload");
    EXPECT_EQ(window.boxes[0].icon, LinkIcon::Warning);
    EXPECT_TRUE(Eventually([&] { return CountReceived(kProbe) == 1 + 100; }))
        << "the connect's probe, then two rounds of 50";

    // E and T count as acknowledged after one write, whatever answers.
    window.boxes.clear();
    Sim("silent on");
    EXPECT_EQ(link.SendSentence(NONVOLATILE_RESET_SENTENCE), 1);
    EXPECT_EQ(link.SendSentence(TEST_MODE_SENTENCE), 1);
    // Waiting for the later of the two sentences is enough: the log is in order of receipt, so the
    // earlier one can be counted at once.
    EXPECT_TRUE(Eventually([&] { return CountReceived(TEST_MODE_SENTENCE) == 1; }));
    EXPECT_EQ(CountReceived(NONVOLATILE_RESET_SENTENCE), 1);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(link.SendSentence("$PVD\r"), 0) << "shorter than 6: not sent";
}

TEST_F(TransferTest, DroppedQueryReplyEndsTheDownloadWithItsBox) {
    link.TimeScale = 0.01;
    Sim("drop-replies 1000");
    // The sensor would report 300.0, so 12.0 still standing at the end proves that nothing was
    // stored.
    config.Altitude = 12.0f;
    // The result is 1 although the download failed; only the box tells of the failure. Without a
    // connection the same call gives 0.
    EXPECT_EQ(link.GetConfiguration(), 1);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, "Downloading fail. Please check connection.");
    EXPECT_EQ(window.boxes[0].caption, "Download");
    EXPECT_EQ(window.texts.back(), "Getting from GPS: $PVDRIX\r\n");
    // The position query comes first and uses up its 50 attempts. The download then stops, so the
    // configuration query is never sent.
    EXPECT_TRUE(Eventually([&] { return CountReceived(POSITION_QUERY) == 50; }));
    EXPECT_EQ(CountReceived(CONFIG_QUERY), 0);
    EXPECT_EQ(config.Altitude, 12.0f);
    EXPECT_EQ(window.repaints, 1);
    EXPECT_EQ(link.QueryMode, 0);
}

TEST_F(TransferTest, CancelDuringUploadSendsNothingLater) {
    // The sensor falls silent as RMC's enable goes out, and the user presses Cancel.
    window.onText = [this](const std::string& text) {
        // The hook runs inside the upload call, as the status text is shown, so Cancel arrives
        // while the link is still busy. Texts of other sentences pass through untouched.
        if (text.find("$PVDRO,GPRMC") == std::string::npos) return;
        sim.Command("silent on");
        window.PressCancel();
    };
    EXPECT_EQ(link.OnSendConfiguration(), 0);
    EXPECT_TRUE(window.boxes.empty()) << "no Retry box after Cancel";
    const std::string rmc = Logged(BuildSentenceEnable("GPRMC", 1));
    // RMC's enable being the last line received shows that no later sentence followed, and the
    // count of one shows that it was not retried.
    EXPECT_TRUE(Eventually([&] { return Received().back() == rmc; }));
    EXPECT_EQ(CountReceived(BuildSentenceEnable("GPRMC", 1)), 1);
    EXPECT_TRUE(window.frameEnabled);

    // The next command starts afresh: an earlier Cancel does not fail it.
    Sim("silent off");
    window.onText = nullptr;
    EXPECT_EQ(link.OnSensorCommand(SensorCommand::Reset), 1);
    EXPECT_TRUE(window.boxes.empty());
    // The spaces around the value keep resets=1 from matching a longer number such as resets=10.
    EXPECT_EQ(SensorState().find(" resets=1 ") != std::string::npos, true);
}

TEST_F(TransferTest, FullUploadEqualsTheBuildersSentences) {
    // The clock is held still so that the upload and the expected list are built from the same
    // second. It appears in sentence 14 as 170226,103045, day first.
    FakeClock clock(1771324245);  // 2026-02-17 10:30:45 UTC
    config.SetModelDefaults(3);
    config.DatumIndex = 96;
    // The sensor ignores an enable value of 2 and would not echo it, so the builder has to turn it
    // into 0.
    config.SentenceEnabled[SENTENCE_GPVTG] = 2;  // sent as 0
    const size_t before = Received().size();
    ASSERT_EQ(link.OnSendConfiguration(), 1);
    std::vector<std::string> sent = Received();
    // Lines from before the upload, such as the connect's probe, are cut off. The comparison of
    // whole lists then also catches a repeated or reordered sentence.
    sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
    std::vector<std::string> expected;
    for (const std::string& sentence : BuildUploadSentences(config, PlatformSecondsToCivil(1771324245))) {
        expected.push_back(Logged(sentence));
    }
    ASSERT_EQ(expected.size(), 17u);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(sent[4], Logged("$PVDRO,GPVTG,0\r\n"));
    EXPECT_NE(sent[14].find(",170226,103045\\r\\n"), std::string::npos) << sent[14];
}

TEST_F(TransferTest, DownloadDetectsExactlyTheSentencesTheSensorSends) {
    for (const char* enable : {"$PVDRO,GPGSA,0\r\n", "$PVDRO,PVDRT,0\r\n", "$PVDRO,GPGLL,1\r\n", "$PVDRO,PVDRM,1\r\n"}) {
        ASSERT_EQ(link.SendSentence(enable), 1) << enable;
    }
    const std::string c1 = "$PVDRC1,5,2,1,0.0,0,1,1,R,P,1,1,2,2,1\r\n";
    ASSERT_EQ(link.SendSentence(c1), 1);
    // From here on replies carry a checksum after their last field and junk before the $, and both
    // the parsing and the detection have to cope with that.
    Sim("checksums on");
    Sim("junk on");
    // Every flag starts at 1, so detection must clear the absent sentences as well as set the
    // present ones: GPGSA, switched off above, has to go from 1 to 0.
    std::fill(std::begin(config.SentenceEnabled), std::end(config.SentenceEnabled), 1);
    config.Altitude = 0.0f;
    window.texts.clear();
    ASSERT_EQ(link.GetConfiguration(), 1);
    EXPECT_TRUE(window.boxes.empty());
    std::vector<int16_t> enabled(std::begin(config.SentenceEnabled), std::end(config.SentenceEnabled));
    std::vector<int16_t> expected(SENTENCE_COUNT, 0);
    for (int index : {SENTENCE_GPGGA, SENTENCE_GPGSV, SENTENCE_GPRMC, SENTENCE_GPGLL, SENTENCE_PVDRM}) {
        expected[static_cast<size_t>(index)] = 1;
    }
    EXPECT_EQ(enabled, expected);
    EXPECT_EQ(config.Altitude, 300.0f);
    EXPECT_EQ(config.NmeaOutputTime, 5);
    // Letters are stored as numbers: the eighth field, R, becomes 2, while the first field stays
    // 5.
    EXPECT_EQ(config.DgpsMode, 2);
    EXPECT_EQ(config.PowerSaveMode, 1);
    EXPECT_EQ(config.Cfg1Field14, 0);
    EXPECT_EQ(window.texts.back(), "Detecting transmitted sentences...\n  (may take up to 10 seconds)");
    EXPECT_EQ(link.Detection.Detecting, 0);
}

TEST_F(TransferTest, ShortConfiguration1AndConfigurationReplyToItsQuery) {
    config.Cfg1Field14 = 7;
    config.DgpsMode = 3;
    // The reply is cut after its eighth field, W, so it has no separator behind that field and
    // nothing for the later ones.
    Sim("short-c1 8");
    ASSERT_EQ(link.GetConfiguration(), 1);
    EXPECT_EQ(config.DgpsMode, 3) << "a reply ending with its DGPS field stores nothing from it on";
    EXPECT_EQ(config.Cfg1Field14, 7);

    // Only six characters are compared: the configuration reply answers the
    // configuration-1 query and is parsed as what it is.
    Sim("short-c1 0");
    Sim("c-for-c1 on");
    config.Altitude = 1.0f;
    ASSERT_EQ(link.GetConfiguration(), 1);
    EXPECT_EQ(config.Altitude, 300.0f);
    // No configuration-1 reply came this time, so the 7 set at the start must survive.
    EXPECT_EQ(config.Cfg1Field14, 7);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(TransferTest, MonitorShowsSentencesAndClearsOnDisconnect) {
    window.monitorOpen = true;
    Sim("period 20");
    ASSERT_EQ(link.SendSentence("$PVDRO,PVDRM,1\r\n"), 1);
    // Received lines reach the monitor only while messages are pumped, so the loop pumps instead
    // of sleeping, until eight controls hold text.
    const int64_t end = PlatformMonotonicMs() + 5000;
    while (window.monitor.size() < 8 && PlatformMonotonicMs() < end) window.PumpMessages();
    EXPECT_EQ(window.monitor[1001].substr(0, 7), "$GPGGA,");
    // The three GPGSV sentences of one group go to separate controls, chosen by their sequence
    // number: 1003, 1012 and 1013.
    EXPECT_EQ(window.monitor[1003].substr(0, 11), "$GPGSV,3,1,");
    EXPECT_EQ(window.monitor[1012].substr(0, 11), "$GPGSV,3,2,");
    EXPECT_EQ(window.monitor[1013].substr(0, 11), "$GPGSV,3,3,");
    EXPECT_EQ(window.monitor[1017].substr(0, 7), "$PVDRM,");
    EXPECT_EQ(window.monitor[1004].substr(window.monitor[1004].size() - 2), "\r\n");
    link.DisconnectPort();
    // Disconnecting writes the dashes to all 16 controls, more than the eight awaited above.
    ASSERT_EQ(window.monitor.size(), 16u);
    for (const auto& [control, text] : window.monitor) EXPECT_EQ(text, "---") << control;
}

TEST_F(TransferTest, SensorHangingUpMidUploadShowsTheFailureBoxAndDisconnects) {
    link.TimeScale = 0.01;
    window.monitorOpen = true;
    Sim("hang-up-after 6");
    // The lost port is treated like a missing echo at first: Retry leads to a second failure box,
    // and Cancel ends the upload.
    window.answers = {LinkAnswer::Retry, LinkAnswer::Cancel};
    EXPECT_EQ(link.OnSendConfiguration(), 0);
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].text, "Uploading fail. Please check connection.");
    EXPECT_EQ(link.PortLost, 1);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(window.monitor[1001], "---");
}

TEST_F(TransferTest, PortLostWhileIdleDisconnects) {
    Sim("hang-up");
    // The loss is handled as a posted message, so IsConnected changes only while messages are
    // pumped.
    const int64_t end = PlatformMonotonicMs() + 5000;
    while (link.IsConnected() && PlatformMonotonicMs() < end) window.PumpMessages();
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(TransferTest, ALossPostedByAPortClosedSinceLeavesTheNewConnection) {
    sim.Stop();
    // Eventually sleeps without pumping, so the old port's loss is still queued when the new
    // connection is made.
    ASSERT_TRUE(Eventually([&] { return !link.ReceiveThreadRunning(); })) << "the loss waits in the queue";
    std::string error;
    ASSERT_TRUE(sim.Start("COM5", &error)) << error;
    link.TimeScale = 0.2;
    EXPECT_TRUE(ConnectManually(3)) << "the old port's loss closed the new one";
}

TEST_F(TransferTest, SensorCommandsNeedAConnection) {
    link.DisconnectPort();
    EXPECT_EQ(link.OnSensorCommand(SensorCommand::TestMode), 0);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, "You must be connected before you can go to test mode!");
    EXPECT_EQ(window.boxes[0].caption, "Please connect first");
    // The boxes are not cleared in between, so this call's box is the second one, at index 1.
    EXPECT_EQ(link.GetConfiguration(), 0);
    EXPECT_EQ(window.boxes[1].text, "Connection must be established before downloading.");
    EXPECT_EQ(window.boxes[1].caption, "Downloading Fail");
}

}  // namespace
