// The editor against the simulated sensor on COM5: the enable table, scan
// connect, Get Configuration, a change sent with Send Configuration, the
// monitor and Disconnect; and what the screen shows meanwhile: the monitor's
// rows, Please Wait drawn during an upload with a Cancel that works, and a
// sensor lost in the middle of one.
#include <wx/menu.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "gpstune/app/sensor_config_dialog.h"
#include "gpstune/core/sentence_build.h"
#include "gpstune/core/sensor_tables.h"
#include "platform/civil_time.h"
#include "sim/gps/gps_sentences.h"
#include "tests/gpstune/sensor_fixture.h"
#include "tests/support/child_process.h"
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
    // The upload lines the sensor received since the first `before` lines.
    int UploadLinesSince(size_t before) {
        const std::vector<std::string> lines = Received();
        int count = 0;
        for (size_t i = before; i < lines.size(); ++i) count += lines[i].rfind("$PVDR", 0) == 0 ? 1 : 0;
        return count;
    }
};

// A user beside a running operation, on a thread of its own (the test's
// user-interface thread runs the operation): waits until Please Wait shows,
// looks at it until it is drawn, then acts on the window. Only X tools, no wx.
class PleaseWaitWatcher {
public:
    explicit PleaseWaitWatcher(std::function<void(const std::string& window, const UiShot& shot)> act)
        : thread_([this, act = std::move(act)] { Watch(act); }) {}
    ~PleaseWaitWatcher() { Finish(); }
    // Waits until the watcher has acted (or given up).
    void Finish() {
        if (thread_.joinable()) thread_.join();
    }

    std::atomic<bool> seen{false};
    std::atomic<bool> drawn{false};

    // Where Cancel sits in Please Wait (125, 43, 50 x 14 of 300 x 63 dialog units).
    static void ClickCancel(const std::string& window, const UiShot& shot) {
        ChildProcess click("/usr/bin/xdotool", {"mousemove", "--window", window, std::to_string(shot.width / 2),
                                                std::to_string(shot.height * 50 / 63), "click", "1"});
        click.Stop(0);
    }

private:
    static std::string VisiblePleaseWait() {
        ChildProcess search("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "^Please Wait$"});
        const std::string window = search.ReadLine();
        search.Stop(0);
        return window;
    }
    // Drawn: mostly the light dialog background, the operation's text across
    // the first line and the Cancel button below it.
    static bool Drawn(const UiShot& shot) {
        const int w = shot.width, h = shot.height;
        if (w < 100 || h < 30) return false;
        const UiInk all = UiInkIn(shot, 0, 0, w, h);
        const UiInk text = UiInkIn(shot, 0, h * 5 / 63, w, h * 16 / 63);
        const UiInk cancel = UiInkIn(shot, w * 125 / 300, h * 43 / 63, w * 50 / 300, h * 14 / 63);
        return all.pixels < w * h / 4 && text.Width() > w / 3 && cancel.pixels > 0;
    }
    void Watch(const std::function<void(const std::string&, const UiShot&)>& act) {
        const int64_t end = PlatformMonotonicMs() + 20000;
        std::string window;
        while (window.empty() && PlatformMonotonicMs() < end) window = VisiblePleaseWait();
        if (window.empty()) return;
        seen = true;
        UiShot shot = UiScreenshot(window);
        while (!Drawn(shot) && PlatformMonotonicMs() < end) shot = UiScreenshot(window);
        drawn = Drawn(shot);
        act(window, shot);
    }

    std::thread thread_;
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

TEST_F(ProgramTest, MonitorDrawsEachReceivedSentenceOnItsRow) {
    Command(CmdConnect);
    ASSERT_TRUE(frame->Link().IsConnected()) << LastBox();
    Command(CmdShowMonitor);
    MonitorDlg* monitor = frame->LinkWindow().Monitor();
    ASSERT_NE(monitor, nullptr);
    // GGA, GSA, the three GSV messages, RMC and PVDRT: what the sensor sends.
    const int rows[] = {1001, 1002, 1003, 1012, 1013, 1004, 1009};
    ASSERT_TRUE(PumpUntil([&] {
        for (int row : rows) {
            if (!monitor->Text(row).StartsWith("$")) return false;
        }
        return true;
    }));
    const wxString stored = monitor->Text(1001);
    EXPECT_TRUE(stored.EndsWith("\r\n")) << "the row keeps the line end: " << stored;

    // Each row shows its sentence on one line: ink about as wide as the text,
    // at least two thirds of a line high, clear of the row's top and bottom.
    std::string faults;
    const auto rowsDrawn = [&] {
        frame->LinkWindow().PumpMessages();
        const UiShot shot = UiScreenshot();
        faults.clear();
        for (int row : rows) {
            wxWindow* label = monitor->Control(row);
            wxString text = monitor->Text(row);
            while (text.EndsWith("\n") || text.EndsWith("\r")) text.RemoveLast();
            const int width = label->GetTextExtent(text).x;
            const wxRect area = label->GetScreenRect();
            const UiInk ink = UiInkIn(shot, area.x, area.y, area.width, area.height);
            if (ink.pixels == 0 || ink.Width() < width * 85 / 100 || ink.Width() > width + 2 ||
                ink.Height() < label->GetCharHeight() * 2 / 3 || ink.top <= area.y ||
                ink.bottom >= area.y + area.height - 1) {
                faults += " " + std::to_string(row) + ": ink " + std::to_string(ink.Width()) + "x" +
                          std::to_string(ink.Height()) + " at row offset " + std::to_string(ink.top - area.y) +
                          " for text " + std::to_string(width) + " wide in " + std::to_string(area.height) + ";";
            }
        }
        return faults.empty();
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!rowsDrawn() && std::chrono::steady_clock::now() < end) {
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(ProgramTest, PleaseWaitIsDrawnDuringAnUploadAndItsCancelEndsIt) {
    Command(CmdConnect);
    ASSERT_TRUE(frame->Link().IsConnected()) << LastBox();
    const size_t boxes = recorder.boxes.size();
    frame->Link().TimeScale = 2.0;  // 17 sentences, a second each: time to look and to click on a busy machine
    // What Please Wait says, read whenever the upload lets the window system run.
    wxString shown;
    wxTimer reader;
    reader.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (PleaseWaitDlg* wait = frame->LinkWindow().PleaseWait()) shown = wait->Text(1012);
    });
    reader.Start(50);
    const size_t before = Received().size();
    PleaseWaitWatcher watcher(PleaseWaitWatcher::ClickCancel);
    Command(CmdSendConfiguration);
    watcher.Finish();
    reader.Stop();
    EXPECT_TRUE(watcher.drawn) << "Please Wait was never drawn";
    EXPECT_TRUE(shown.StartsWith("Sending to GPS: $PVDRO,")) << shown;
    EXPECT_LT(UploadLinesSince(before), 17) << "Cancel did not end the upload early";
    EXPECT_EQ(recorder.boxes.size(), boxes) << "Cancel ends the upload without a box: " << LastBox();
    EXPECT_EQ(frame->Document().IsUploaded(), 0);
    EXPECT_EQ(frame->LinkWindow().PleaseWait(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(frame->Link().IsConnected());
}

TEST_F(ProgramTest, SensorLostMidUploadLeavesTheEditorDisconnected) {
    Command(CmdConnect);
    ASSERT_TRUE(frame->Link().IsConnected()) << LastBox();
    frame->Link().TimeScale = 2.0;
    recorder.AnswerBox(wxCANCEL);  // the upload's failure box: Cancel
    const size_t before = Received().size();
    PleaseWaitWatcher watcher([&](const std::string&, const UiShot&) { sim.Stop(); });
    Command(CmdSendConfiguration);
    watcher.Finish();
    EXPECT_TRUE(watcher.seen);
    EXPECT_LT(UploadLinesSince(before), 17);
    EXPECT_TRUE(BoxShown("Uploading fail. Please check connection.")) << LastBox();
    EXPECT_FALSE(frame->Link().IsConnected());
    for (const EnableRow& row : kEnableTable) {
        EXPECT_EQ(MenuEnabled(row.id), row.disconnected) << row.legend << ", after the sensor was lost";
    }
}
