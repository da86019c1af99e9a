// Message boxes the other editor tests do not reach, each seen through the
// recorder with its exact text and caption: the link's failures against the
// simulated sensor on COM5 (silent or dropping replies), the manual connect
// failures, Get Configuration without a connection, the sensor dialog's
// command failures and the question before dropping a converted file.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "gpstune/app/sensor_config_dialog.h"
#include "tests/gpstune/sensor_fixture.h"

namespace {

class BoxTextsTest;

struct BoxRow {
    const char* legend;
    bool connect;            // scan-connect to the sensor first
    const char* sensorKnob;  // then give the sensor this console command ("" none)
    bool manualRateZero;     // profile: manual selection with a code outside the table
    std::vector<int> answers;  // in order, OK-only boxes included
    std::function<void(BoxTextsTest&)> trigger;
    const char* text;
    const char* caption;
};

class BoxTextsTest : public GpstuneSensorTest, public ::testing::WithParamInterface<BoxRow> {
public:
    using GpstuneTest::Command;
    using GpstuneTest::frame;
    using GpstuneTest::recorder;
    using GpstuneSensorTest::sim;

    void PressButton(SensorCommand command) {
        auto dialog = std::make_unique<SensorConfigDlg>(frame, Config(), frame->Link());
        dialog->OnCommandButton(command);
    }
    void OpenConvertedFileThenNew() {
        std::filesystem::copy_file(Fixture("version-300.cfg"), "old.cfg");
        recorder.AnswerFile(wxString::FromUTF8((std::filesystem::current_path() / "old.cfg").string()));
        Command(CmdFileOpen);
        ASSERT_TRUE(frame->Document().IsConverted());
        ASSERT_FALSE(frame->Document().IsModified());
        Command(CmdFileNew);
    }

};

void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.legend; }

const int kCancel = wxCANCEL;

const BoxRow kRows[] = {
    {"UploadWithoutEcho", true, "silent on", false, {kCancel},
     [](BoxTextsTest& t) { t.Command(CmdSendConfiguration); },
     "Uploading fail. Please check connection.", "Upload"},
    {"DownloadWithoutReply", true, "drop-replies 1000", false, {kCancel},
     [](BoxTextsTest& t) { t.Command(CmdGetConfiguration); },
     "Downloading fail. Please check connection.", "Download"},
    {"DownloadWithoutConnection", false, "", false, {},
     [](BoxTextsTest& t) { t.frame->Link().GetConfiguration(); },
     "Connection must be established before downloading.", "Downloading Fail"},
    {"ResetUnitWithoutEcho", true, "silent on", false, {kCancel},
     [](BoxTextsTest& t) { t.PressButton(SensorCommand::Reset); }, "Reset did not succeed.", "Reset fail"},
    {"SetAutolocateWithoutEcho", true, "silent on", false, {kCancel},
     [](BoxTextsTest& t) { t.PressButton(SensorCommand::Autolocate); }, "Set autolocate did not succeed.",
     "Set autolocate fail"},
    {"ManualConnectWithRateCodeZero", false, "", true, {kCancel},
     [](BoxTextsTest& t) { t.Command(CmdConnect); },
     "Connection Fail.  Please make sure comm\n port and baud rate selections are correct.",
     "Manual Baud Rate Detection"},
    {"ManualConnectForUpdate", false, "", true, {wxOK, kCancel},
     [](BoxTextsTest& t) {
         t.recorder.AnswerFile("");  // no region file: back to NMEA mode
         t.Command(CmdUpdateSoftware);
     },
     "Connection Fail. Unit may already be in Veldor Mode.\nPress Cancel to continue with upload.",
     "Manual Baud Rate Detection"},
    {"NewAfterAConvertedFile", false, "", false, {wxOK, wxNO},
     [](BoxTextsTest& t) { t.OpenConvertedFileThenNew(); },
     "The converted file has not been saved. Do you wish to continue?", ""},
};

}  // namespace

TEST_P(BoxTextsTest, ShowsItsText) {
    const BoxRow& row = GetParam();
    if (row.connect) {
        Command(CmdConnect);
        ASSERT_TRUE(frame->Link().IsConnected()) << LastBox();
        frame->Link().TimeScale = 0.01;
    }
    if (row.sensorKnob[0] != '\0') {
        ASSERT_EQ(sim.Command(row.sensorKnob), "ok");
    }
    if (row.manualRateZero) {
        IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_SELECT, 1);
        IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_RATE, 0);
    }
    for (int answer : row.answers) recorder.AnswerBox(answer);
    recorder.boxes.clear();
    row.trigger(*this);

    const auto box = std::find_if(recorder.boxes.begin(), recorder.boxes.end(),
                                  [&](const UiRecorder::Box& b) { return b.text.utf8_string() == row.text; });
    ASSERT_NE(box, recorder.boxes.end()) << "last box: " << LastBox();
    if (row.caption[0] != '\0') {
        EXPECT_EQ(box->caption.utf8_string(), row.caption);
    }
    EXPECT_TRUE(frame->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxTextsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<BoxRow>& info) { return std::string(info.param.legend); });
