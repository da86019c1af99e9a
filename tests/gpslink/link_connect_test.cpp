// Connecting to the simulated sensor: manual rate, the scan, missing ports,
// Cancel, and the switches between NMEA and the maker's binary mode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gpstune/core/sensor_tables.h"
#include "tests/gpslink/link_fixture.h"
#include "tests/support/test_files.h"

namespace {

// Compared character for character: the manual text has two spaces after "Fail." and a line break,
// the scan text has neither.
const char kManualFailure[] = "Connection Fail.  Please make sure comm\n port and baud rate selections are correct.";
const char kScanFailure[] = "Connection Fail. Please make sure comm port selection is correct.";

TEST_F(LinkTest, ManualConnectAtTheRightAndAWrongRate) {
    window.settings.DisplayNumberAttempts = 1;
    // Starts away from 3, so the check below proves that the connect stored the code it found.
    config.BaudCode = 1;
    ASSERT_TRUE(ConnectManually(3));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, "Connection Success. Baud rate detected at 4800 bps.");
    // The success box has this caption even after a manual connect; only the manual failure box is
    // captioned "Manual Baud Rate Detection".
    EXPECT_EQ(window.boxes[0].caption, "Auto Baud Rate Detection");
    EXPECT_EQ(config.BaudCode, 3);
    EXPECT_TRUE(window.frameEnabled);
    EXPECT_FALSE(window.pleaseWaitShown);
    link.DisconnectPort();
    EXPECT_FALSE(link.IsConnected());

    // The sensor at 9600: five probes at 4800 go unheard; it moves to 4800 before Retry.
    Sim("rate 9600");
    window.texts.clear();
    window.boxes.clear();
    // A single Retry is scripted, so a second failure would be answered with Cancel.
    window.answers = {LinkAnswer::Retry};
    window.onBox = [this](const ShownBox& box) {
        // The success box also comes through this callback and must not move the sensor again.
        if (box.buttons != LinkButtons::RetryCancel) return;
        // A probe, "$PVDRO,,\r\n", is 10 bytes long, and 5 x 10 = 50 bytes arrive as noise. They
        // are not logged as received commands, which is why the count further down is 2 and not 7.
        EXPECT_TRUE(SensorStateHas(" noise=50 ")) << "five probes of 10 bytes at the wrong rate";
        sim.Command("rate 4800");
    };
    ASSERT_TRUE(ConnectManually(3));
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].text, kManualFailure);
    EXPECT_EQ(window.boxes[0].caption, "Manual Baud Rate Detection");
    EXPECT_EQ(window.boxes[1].text, "Connection Success. Baud rate detected at 4800 bps.");
    EXPECT_EQ(CountReceived("$PVDRO,,\r\n"), 2) << "the first connect and the Retry's first probe";
    // The first round gives the rate and five attempts, six texts. Retry starts again from the
    // rate and stops at attempt 1, which is answered, making eight.
    const std::vector<std::string> expected = {"Trying Baud Rate 4800", "Attempt no. 1 of 5", "Attempt no. 2 of 5",
                                               "Attempt no. 3 of 5",    "Attempt no. 4 of 5", "Attempt no. 5 of 5",
                                               "Trying Baud Rate 4800", "Attempt no. 1 of 5"};
    EXPECT_EQ(window.texts, expected);
}

TEST_F(LinkTest, ManualCodeOutsideTheTableOpensNoPort) {
    // Valid codes run from 1 to BAUD_CODE_COUNT, so these try just below the table, above it and a
    // negative value. No answer is scripted, so a Retry box would be cancelled and the loop cannot
    // hang.
    for (int code : {0, 11, -1}) {
        window.boxes.clear();
        EXPECT_FALSE(ConnectManually(code)) << code;
        ASSERT_EQ(window.boxes.size(), 1u) << code;
        EXPECT_EQ(window.boxes[0].text, kManualFailure) << code;
    }
    EXPECT_TRUE(Received().empty());
}

TEST_F(LinkTest, MissingPortManualAndScan) {
    config.ComPort = 9;
    // Points COM9 at a path that does not exist, so opening the port fails.
    setenv("KVRXTN_COM9", "/nonexistent/tty", 1);
    EXPECT_FALSE(ConnectManually(3));
    ASSERT_EQ(window.boxes.size(), 1u) << "manual: no Retry box";
    EXPECT_EQ(window.boxes[0].text, "Error starting comm thread");
    EXPECT_EQ(window.boxes[0].caption, "Error");
    EXPECT_TRUE(window.frameEnabled);

    window.boxes.clear();
    // 0 selects the scan instead of the manual rate.
    window.settings.ManualBaudSelect = 0;
    link.ConnectAutoBaud();
    // Unset before the asserts below, since a failing one would leave the test with the variable
    // still set.
    unsetenv("KVRXTN_COM9");
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].text, "Error starting comm thread");
    EXPECT_EQ(window.boxes[1].text, kScanFailure);
    // With no scripted answer the fake window replies Cancel, which ends the scan after one round.
    EXPECT_EQ(window.boxes[1].buttons, LinkButtons::RetryCancel);
    EXPECT_FALSE(link.IsConnected());
}

TEST_F(LinkTest, ScanFindsTheSensorAtEachRate) {
    for (int code = 1; code <= BAUD_CODE_COUNT; ++code) {
        // Codes count from 1 and the table from 0, so code 3 reads BaudRates[2], which is 4800.
        const int rate = BaudRates[code - 1];
        Sim("rate " + std::to_string(rate));
        window.boxes.clear();
        link.ConnectAutoBaud();
        ASSERT_TRUE(link.IsConnected()) << rate;
        EXPECT_EQ(config.BaudCode, code) << rate;
        ASSERT_EQ(window.boxes.size(), 1u) << rate;
        EXPECT_EQ(window.boxes[0].text, "Connection Success. Baud rate detected at " + std::to_string(rate) + " bps.");
        // Closes the port so that the next round has to find the sensor again at its new rate.
        link.DisconnectPort();
    }
}

TEST_F(LinkTest, ScanFindingNothingAndCancelDuringTheScan) {
    // The sensor still hears and logs commands but does not answer, so the probes can be counted
    // although the connect fails.
    Sim("silent on");
    link.ConnectAutoBaud();
    EXPECT_FALSE(link.IsConnected());
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text, kScanFailure);
    EXPECT_EQ(window.boxes[0].caption, "Auto Baud Rate Detection");
    // 300 is the last rate tried, so the scan ran to its end. Only the probes sent at the sensor's
    // own rate reach its log, hence five in the next check.
    EXPECT_EQ(window.texts.back(), "Trying Baud Rate 300");
    EXPECT_EQ(CountReceived("$PVDRO,,\r\n"), 5) << "five probes at the sensor's rate, none answered";

    window.boxes.clear();
    window.texts.clear();
    window.onText = [this](const std::string& text) {
        // PressCancel only queues the event; the link sees it at its next pump. That 19200 remains
        // the last text shows that no further rate was begun.
        if (text == "Trying Baud Rate 19200") window.PressCancel();
    };
    link.ConnectAutoBaud();
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(window.boxes.empty()) << "Cancel ends without a box";
    EXPECT_EQ(window.texts.back(), "Trying Baud Rate 19200");
    EXPECT_TRUE(window.frameEnabled);
}

TEST_F(LinkTest, SwitchToNmeaFromBinaryAt9600) {
    Sim("binary on");
    // Any code other than 3 would do here: the switch has to leave 3, the code for 4800, behind.
    config.BaudCode = 8;
    link.SwitchToNmeaMode();
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].caption, "Information");
    EXPECT_EQ(window.boxes[1].text, "Attempt finished.");
    EXPECT_EQ(window.texts.front(), "Attempting to change to NMEA mode.");
    EXPECT_EQ(config.BaudCode, 3);
    // The switch closes the port when it is done, even though the sensor now talks NMEA;
    // connecting is a separate step.
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.SwitchingToNmea, 0);
    EXPECT_TRUE(SensorStateHas("mode=nmea rate=4800 "));
    ASSERT_FALSE(Received().empty());
    // The length is passed because the packet contains a zero byte; without it the string would
    // end after four bytes.
    EXPECT_EQ(Received().back(), Logged(std::string("\x10\x0A\x02\x26\x00\xCE\x10\x03", 8)));

    window.boxes.clear();
    link.ConnectAutoBaud();
    EXPECT_TRUE(link.IsConnected()) << "a later connect finds it";
    EXPECT_EQ(window.boxes.back().text, "Connection Success. Baud rate detected at 4800 bps.");
}

TEST_F(LinkTest, SwitchToNmeaWithAWrongBinaryRateOrAMissingPort) {
    Sim("binary on");
    Sim("binary-rate 19200");
    link.SwitchToNmeaMode();
    // rfind with position 0 tests only the start of the string. The sensor listens at 19200 here,
    // so the packet has no effect and the mode stays binary.
    EXPECT_EQ(SensorState().rfind("mode=binary ", 0), 0u) << "the packet went at 9600";
    // This box reports that the attempt is over, not that it worked; it appears in the failing
    // cases too.
    EXPECT_EQ(window.boxes.back().text, "Attempt finished.");

    window.boxes.clear();
    config.ComPort = 9;
    config.BaudCode = 5;
    setenv("KVRXTN_COM9", "/nonexistent/tty", 1);
    link.SwitchToNmeaMode();
    unsetenv("KVRXTN_COM9");
    // The order is the information box, the port error, then the closing box. The code still
    // becomes 3 although the port never opened.
    ASSERT_EQ(window.boxes.size(), 3u);
    EXPECT_EQ(window.boxes[1].text, "Error starting comm thread");
    EXPECT_EQ(window.boxes[2].text, "Attempt finished.");
    EXPECT_EQ(config.BaudCode, 3);
}

// The switch's scan handles the window's messages after every attempt:
// Please Wait's Cancel ends it at once. An echo of its probes is not taken
// for a connection.
TEST_F(LinkTest, SwitchToNmeaScanStopsAtCancelAndTakesNoEchoForAConnection) {
    Sim("binary on");
    // Turns on the "Attempt no." texts, which the callback below needs in order to know when to
    // press Cancel.
    window.settings.DisplayNumberAttempts = 1;
    window.onText = [this](const std::string& text) {
        if (text == "Attempt no. 2 of 5") window.PressCancel();
    };
    link.SwitchToNmeaMode();
    // This scan shows no "Trying Baud Rate" text, and nothing follows the second attempt, where
    // Cancel was pressed.
    const std::vector<std::string> expected = {"Attempting to change to NMEA mode.", "Attempt no. 1 of 5",
                                               "Attempt no. 2 of 5"};
    EXPECT_EQ(window.texts, expected) << "the scan went on after Cancel";
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[1].text, "Attempt finished.");
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(window.frameEnabled);

    Sim("binary off");
    Sim("rate 115200");
    // Otherwise the old callback would cancel this second run at its second attempt as well.
    window.onText = nullptr;
    window.boxes.clear();
    link.SwitchToNmeaMode();
    // Proves that the scan reached the sensor's rate, so ending unconnected is the switch's own
    // result and not a failure to be heard.
    EXPECT_GE(CountReceived("$PVDRO,,\r\n"), 1) << "the sensor heard a probe at its rate";
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[1].text, "Attempt finished.");
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(config.BaudCode, 3);
}

TEST_F(LinkTest, SwitchToBinarySendsOneG) {
    ASSERT_TRUE(ConnectManually(3));
    link.SwitchToBinaryMode();
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.InBinaryMode, 1);
    EXPECT_TRUE(SensorStateHas("mode=binary "));
    EXPECT_EQ(CountReceived("$PVDRO,,G\r\n"), 1);
    EXPECT_EQ(window.texts.back(), "Sending: $PVDRO,,G\r\n");
    // InBinaryMode is 1 by now, so this call sends nothing and the count stays at one.
    link.SwitchToBinaryMode();
    EXPECT_EQ(CountReceived("$PVDRO,,G\r\n"), 1) << "nothing while believed in binary mode";
}

TEST_F(LinkTest, UpdateSoftwareStartsTheUpdaterWithTheRegionFile) {
    const std::string folder = std::filesystem::current_path().string();
    const std::string updater = folder + "/updater stub";
    // The stub writes each argument on a line of its own to a file named args beside itself. An
    // argument that had been split would therefore show up as several lines.
    WriteWholeFile(updater, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    // The spaces, quotes and semicolon would be taken apart by a shell. The name must reach the
    // updater unchanged, and so must the space in the updater's own name.
    const std::string region = folder + "/new \"region\"; rm -rf x.rgn";
    // The dialogs ask for the region file first and the updater second; the command line has them
    // the other way round.
    window.chosenFiles = {region, updater};
    ASSERT_TRUE(ConnectManually(3));
    window.boxes.clear();
    link.UpdateSoftware();
    EXPECT_EQ(window.boxes.front().caption, "Information");
    EXPECT_TRUE(SensorStateHas("mode=binary "));
    EXPECT_EQ(CountReceived("$PVDRO,,G\r\n"), 1);
    // Unlike the text of SwitchToBinaryMode, this one ends with a space after the line break.
    EXPECT_EQ(window.texts.back(), "Sending: $PVDRO,,G\r\n ");
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.InBinaryMode, 0) << "the update's switch leaves the belief alone";
    ASSERT_EQ(window.dialogFilters.size(), 2u);
    EXPECT_EQ(window.dialogFilters[0], "Region Files (*.rgn)|*.rgn|All Files (*.*)|*.*||");
    EXPECT_EQ(window.dialogFilters[1], "Update Utility (*.exe)|*.exe|All Files (*.*)|*.*||");
    ASSERT_EQ(window.started.size(), 1u);
    EXPECT_EQ(window.started[0], (std::vector<std::string>{updater, region}));
    // Can be read at once, because the fake window's StartProgram waits for the program to end.
    EXPECT_EQ(ReadWholeFile(folder + "/args"), region + "\n") << "one argument, taken as it stands";

    // A cancelled dialog switches back to NMEA mode; not connectable: taken to be in binary mode.
    window.boxes.clear();
    window.settings.ManualBaudSelect = 1;
    window.settings.ManualBaudRate = 4;  // 9600: nothing answers
    // The empty name cancels the region dialog, so no updater starts and the count of started
    // programs stays at one.
    window.chosenFiles = {""};
    link.UpdateSoftware();
    // The sensor is still in binary mode from the first half, so the manual connect fails. No
    // answer is scripted, so the box gets Cancel, which here means go on with the upload; that
    // leads to the file dialog.
    EXPECT_EQ(window.boxes[1].text, "Connection Fail. Unit may already be in Veldor Mode.\nPress Cancel to continue with upload.");
    EXPECT_EQ(window.boxes.back().text, "Attempt finished.");
    EXPECT_EQ(window.started.size(), 1u);
    EXPECT_EQ(link.InBinaryMode, 0) << "the switch to NMEA ends the belief";
}

}  // namespace
