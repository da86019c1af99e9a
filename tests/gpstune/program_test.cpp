// The editor against the simulated sensor on COM5: the enable table, scan
// connect, Get Configuration, a change sent with Send Configuration, the
// monitor and Disconnect.
#include <wx/menu.h>

#include <chrono>

#include "gpstune/app/sensor_config_dialog.h"
#include "gpstune/core/sentence_build.h"
#include "gpstune/core/sensor_tables.h"
#include "platform/civil_time.h"
#include "sim/gps/gps_sentences.h"
#include "tests/gpstune/sensor_fixture.h"
#include "tests/support/fake_clock.h"

namespace {

class ProgramTest : public GpstuneSensorTest {
protected:
    // The lines the sensor received, as its log shows them.
    std::vector<std::string> Received() {
        std::vector<std::string> lines;
        for (const std::string& event : sim.Log()) {
            if (event.rfind("rx ", 0) == 0) lines.push_back(event.substr(3));
        }
        return lines;
    }
    // Pumps as the link does until done holds or 10 s pass.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame->LinkWindow().PumpMessages();
        }
        return true;
    }
    bool MenuEnabled(int id) {
        frame->GetMenuBar()->UpdateMenus();
        return frame->GetMenuBar()->IsEnabled(UiWxId(id));
    }

};

struct EnableRow {
    int id;
    const char* legend;
    bool disconnected;
    bool connected;
};

const EnableRow kEnableTable[] = {
    {CmdFileOpen, "Open", true, true},
    {CmdFileSave, "Save", true, true},
    {CmdFileSaveAs, "Save As", true, true},
    {CmdPrint, "Print", true, true},
    {CmdPrintPreview, "Print Preview", true, true},
    {CmdPrintSetup, "Print Setup", true, true},
    {CmdExit, "Exit", true, true},
    {CmdCommSetup, "Comm Setup", true, false},
    {CmdConnect, "Connect", true, false},
    {CmdDisconnect, "Disconnect", false, true},
    {CmdSensorConfiguration, "Sensor Configuration", true, true},
    {CmdSentenceSelections, "NMEA Sentence Selections", true, true},
    {CmdGetConfiguration, "Get Configuration", false, true},
    {CmdSendConfiguration, "Send Configuration", false, true},
    {CmdSwitchToNmea, "Switch to NMEA Mode", true, false},
    {CmdSwitchToBinary, "Switch to binary mode", true, true},
    {CmdUpdateSoftware, "Update Software", true, true},
    {CmdShowMonitor, "NMEA Transmitted Sentences", false, true},
    {CmdViewToolbar, "Toolbar", true, true},
    {CmdViewStatusBar, "Status Bar", true, true},
    {CmdAbout, "About", true, true},
};

}  // namespace

TEST_F(ProgramTest, ScanConnectDownloadChangeUploadMonitorAndDisconnect) {
    for (const EnableRow& row : kEnableTable) {
        EXPECT_EQ(MenuEnabled(row.id), row.disconnected) << row.legend << ", not connected";
    }

    Command(CmdConnect);
    ASSERT_TRUE(frame->Link().IsConnected()) << LastBox();
    EXPECT_EQ(LastBox(), "Connection Success. Baud rate detected at 4800 bps.");
    EXPECT_TRUE(frame->IsEnabled());
    for (const EnableRow& row : kEnableTable) {
        EXPECT_EQ(MenuEnabled(row.id), row.connected) << row.legend << ", connected";
    }
    // A disabled command does nothing from its key either: no Comm Setup dialog opens.
    const size_t modals = recorder.modalTitles.size();
    Command(CmdCommSetup);
    EXPECT_EQ(recorder.modalTitles.size(), modals);

    // Get Configuration: the sentences the sensor sends become the selection.
    for (int i = 0; i < SENTENCE_COUNT; ++i) {
        const int on = i == SENTENCE_GPGGA || i == SENTENCE_PVDRT ? 1 : 0;
        ASSERT_EQ(frame->Link().SendSentence(BuildSentenceEnable(SentenceNames[i], on)), 1) << SentenceNames[i];
    }
    Command(CmdGetConfiguration);
    EXPECT_TRUE(recorder.boxes.size() == 1u) << LastBox();
    for (int i = 0; i < SENTENCE_COUNT; ++i) {
        EXPECT_EQ(Config().SentenceEnabled[i], i == SENTENCE_GPGGA || i == SENTENCE_PVDRT ? 1 : 0) << SentenceNames[i];
    }
    EXPECT_TRUE(frame->Document().IsModified());
    EXPECT_EQ(frame->DocumentTitle(), "GPSTUNE");

    // A change in Sensor Configuration, then Send Configuration: the sensor logs the 17 sentences.
    script.Then([](wxDialog* dialog) {
        auto* sensor = static_cast<SensorConfigDlg*>(dialog);
        sensor->SetText(CfgAltitude, "1234.5");
        return sensor->TryOk() ? wxID_OK : wxID_CANCEL;
    });
    Command(CmdSensorConfiguration);
    EXPECT_EQ(Config().Altitude, 1234.5f);
    FakeClock clock(1771324245);
    const size_t before = Received().size();
    Command(CmdSendConfiguration);
    EXPECT_EQ(frame->Document().IsUploaded(), 1) << LastBox();
    std::vector<std::string> sent = Received();
    sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
    std::vector<std::string> expected;
    for (const std::string& sentence : BuildUploadSentences(Config(), PlatformSecondsToCivil(1771324245))) {
        expected.push_back(GpsEscaped(sentence));
    }
    ASSERT_EQ(expected.size(), 17u);
    EXPECT_EQ(sent, expected);

    // The monitor shows what the sensor transmits.
    Command(CmdShowMonitor);
    MonitorDlg* monitor = frame->LinkWindow().Monitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->IsShown());
    EXPECT_TRUE(PumpUntil([&] { return monitor->Text(1001).StartsWith("$GPGGA"); })) << monitor->Text(1001);

    Command(CmdDisconnect);
    EXPECT_FALSE(frame->Link().IsConnected());
    EXPECT_TRUE(MenuEnabled(CmdConnect));
    EXPECT_FALSE(MenuEnabled(CmdShowMonitor));
}
