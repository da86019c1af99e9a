// The link's boxes, file dialogs and program start through the program layer
// (and so on standard error): with no sensor on the port, Connect, the switch
// to NMEA mode and Update Software (the unit then taken to be in the maker's
// mode), Retry as the box's OK.
#include "tests/gpstune/gpstune_fixture.h"

namespace {

// Starts the program with its port set to a COM9 that leads to a device path that does not exist,
// so that connecting fails without hardware. The tests queue the answers, run a command and
// compare the recorded boxes, file requests and program starts.
class LinkBoxesTest : public GpstuneTest {
protected:
    // The order matters: the base SetUp sets the profile path used here, and the port must be in
    // the profile before Start. The link is reached through the frame, so TimeScale can be set
    // just after that.
    void SetUp() override {
        GpstuneTest::SetUp();
        setenv("KVRXTN_REGISTRY", (std::filesystem::current_path() / "registry").c_str(), 1);
        setenv("KVRXTN_COM9", "/nonexistent/tty", 1);
        IniProfileOpen(profile);
        IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_PORT, 9);
        ASSERT_NE(Start(), nullptr);
        frame->Link().TimeScale = 0.01;
    }
    void TearDown() override {
        // The environment belongs to the process, so the port mapping would otherwise reach later
        // tests.
        unsetenv("KVRXTN_COM9");
        GpstuneTest::TearDown();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : recorder.boxes) texts.push_back(box.text.utf8_string());
        return texts;
    }
};

}  // namespace

TEST_F(LinkBoxesTest, ConnectFailureOffersRetryAsItsOkButton) {
    // Each scan shows two boxes, the thread error and the failure. OK on the first failure box
    // scans again, Cancel on the second ends it, so four answers match four boxes.
    for (int answer : {wxOK, wxOK /* Retry */, wxOK, wxCANCEL}) recorder.AnswerBox(answer);
    Command(CmdConnect);
    EXPECT_FALSE(frame->Link().IsConnected());
    const std::string fail = "Connection Fail. Please make sure comm port selection is correct.";
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Error starting comm thread", fail, "Error starting comm thread", fail}))
        << "Retry scans again";
    EXPECT_EQ(recorder.boxes[3].caption, "Auto Baud Rate Detection");
    // Masking first requires these three flags and ignores other style bits.
    EXPECT_EQ(recorder.boxes[3].style & (wxOK | wxCANCEL | wxICON_EXCLAMATION), wxOK | wxCANCEL | wxICON_EXCLAMATION);
    EXPECT_TRUE(frame->IsEnabled()) << "the frame is enabled again";
    EXPECT_EQ(frame->LinkWindow().PleaseWait(), nullptr);
}

TEST_F(LinkBoxesTest, SwitchToNmeaAndUpdateSoftwareShowTheirBoxesDialogsAndStart) {
    Command(CmdSwitchToNmea);
    std::vector<std::string> texts = Texts();
    // Just the first and last boxes are fixed; the number between them is left open.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "If you cannot reconnect to the unit after attempting to change to NMEA\nmode, turn the unit off and then "
              "back on and try to connect again.");
    EXPECT_EQ(texts.back(), "Attempt finished.");

    // Clears the boxes but not the file requests, so the count of two below also shows that the
    // switch to NMEA asked for no file.
    recorder.boxes.clear();
    recorder.AnswerBox(wxOK);
    recorder.AnswerBox(wxOK);
    recorder.AnswerBox(wxCANCEL);
    // The region file is asked for first and the updater second, but the start command has them
    // the other way round: the program, then the region file as its argument.
    recorder.AnswerFile("/updates/new.rgn");
    recorder.AnswerFile("/updates/updater.exe");
    Command(CmdUpdateSoftware);
    texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0],
              "You will now be asked for the location of the new region\nfile, and then for the location of the "
              "updater program\n(updater.exe).");
    EXPECT_EQ(texts[2], "Connection Fail. Please make sure comm port selection is correct.");
    ASSERT_EQ(recorder.fileRequests.size(), 2u);
    EXPECT_EQ(recorder.fileRequests[0].filter, "Region Files (*.rgn)|*.rgn|All Files (*.*)|*.*||");
    // Cancel on the connection failure does not stop the update: the updater is still started,
    // once.
    ASSERT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(recorder.starts[0], (std::vector<std::string>{"/updates/updater.exe", "/updates/new.rgn"}));
}
