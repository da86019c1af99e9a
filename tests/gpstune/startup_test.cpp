// Start-up: the profile's absence, the first recent file (gone, readable,
// converted), the base model asked before the window shows, and what the
// profile holds after exit.
#include <wx/icon.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>

#include <cstring>
#include <filesystem>

#include "gpstune/app/template_dialog.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/core/config_document.h"
#include "tests/gpstune/gpstune_fixture.h"
#include "tests/support/file_kinds.h"

using StartupTest = GpstuneTest;

namespace {

// The sizes are compared first so that memcmp stays inside both buffers. wxImage keeps three bytes
// a pixel, so a 32 by 32 icon compares 3072 bytes; a mask or alpha channel is not part of that
// data and is not compared.
bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), 3u * a.GetWidth() * a.GetHeight()) == 0;
}

}  // namespace

TEST_F(StartupTest, WithoutAProfileANewUntitledDocumentOnPort2WithAutomaticDetection) {
    // The defaults checked below mean something only if no profile exists yet, since a stored port
    // or recent file would change the result.
    ASSERT_FALSE(std::filesystem::exists(profile));
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(recorder.modalTitles.size(), 1u);
    EXPECT_EQ(recorder.modalTitles[0], "Set Base Model to...");
    EXPECT_EQ(frame->DocumentTitle(), "GPSTUNE");
    EXPECT_EQ(frame->GetTitle(), "GPSTUNE - VELDOR Dravik Sensor Configuration Software");
    EXPECT_FALSE(frame->Document().IsModified());
    EXPECT_EQ(Config().ComPort, 2);
    const LinkCommSettings settings = frame->LinkWindow().ReadCommSettings();
    EXPECT_EQ(settings.ManualBaudSelect, 0);
    EXPECT_EQ(settings.ManualBaudRate, 3);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(StartupTest, TheIdleStatusPaneIsEmptyAndFrameAndAboutShowTheProgramIcon) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "");
    const wxIcon icon = frame->GetIcon();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    const wxIcon program(kGpstuneIcon);
    EXPECT_TRUE(SameImage(wxBitmap(icon).ConvertToImage(), wxBitmap(program).ConvertToImage()));

    // The handler is queued before the command is sent, because the About dialog is modal and is
    // answered while the command is still running.
    script.Then([&](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "About VELDOR Sensor Configuration Software");
        const wxStaticBitmap* picture = nullptr;
        // Looks at the dialog's direct children only and keeps the last bitmap found, so a picture
        // nested in a panel would not be seen.
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) picture = bitmap;
        }
        // ASSERT_NE cannot be used here: it returns without a value, and this lambda must return
        // an int. The check is therefore an EXPECT followed by an explicit test for null.
        EXPECT_NE(picture, nullptr);
        if (picture != nullptr) {
            EXPECT_TRUE(SameImage(picture->GetBitmap().ConvertToImage(), wxBitmap(program).ConvertToImage()));
        }
        return wxID_OK;
    });
    Command(CmdAbout);
    // Without this check a dialog that never opened would leave the handler unrun, and its
    // expectations would be skipped without a failure.
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(StartupTest, TheBaseModelDialogLoadsTheChosenModelAndEscapeKeepsModel0) {
    // A default-constructed configuration serves as the reference for model 0, and
    // SetModelDefaults(3) makes the one for model 3, so no model value is written out in the test.
    SensorConfig model0, model3;
    model3.SetModelDefaults(3);
    ASSERT_NE(Start(wxID_CANCEL), nullptr);
    EXPECT_EQ(Config().BaseModel, 0);
    EXPECT_EQ(Config().DeadReckonTime, model0.DeadReckonTime);
    frame->Close(true);
    frame = nullptr;

    // The configuration is a global that outlives the window. It is put back to its defaults so
    // that the second start does not inherit values from the first.
    TheSensorConfig = SensorConfig();
    script.Then([](wxDialog* dialog) {
        static_cast<TemplateDialog*>(dialog)->SetChecked(BaseModel3, true);
        // The handler answers with wxID_OK without pressing the button. In wx it is the OK
        // button's handling that moves the controls' state into the dialog's data, so the transfer
        // is made by hand.
        dialog->TransferDataFromWindow();
        return wxID_OK;
    });
    // The second start calls StartUp directly, with the handler above as the answer to the dialog,
    // so the frame pointer has to be fetched again.
    GpstuneApp::StartUp();
    frame = GpstuneApp::MainFrame();
    EXPECT_EQ(Config().BaseModel, 3);
    EXPECT_EQ(Config().DeadReckonTime, model3.DeadReckonTime);
    EXPECT_EQ(Config().ComPort, 2) << "the model's defaults leave the port";
}

TEST_F(StartupTest, ARecentFileThatIsGoneGivesANewDocumentWithoutAMessage) {
    IniProfileOpen(profile);
    // The entry has to be in the profile before Start(), because the first recent file is looked
    // up during start-up.
    IniProfileWriteString(PROFILE_RECENT_FILES, RecentFileKey(1), "gone.cfg");
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(frame->DocumentPath(), "");
    EXPECT_EQ(frame->DocumentTitle(), "GPSTUNE");
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}

// A named pipe (whose open would wait for a writer), a directory or a device as the
// first recent file is passed over at once, as a file that is gone.
TEST_F(StartupTest, ARecentFileThatIsNotARegularFileGivesANewDocumentWithoutAMessage) {
    const std::vector<FileKind> kinds = MakeFileKinds("recent");
    for (const FileKind& kind : kinds) {
        // A regular file could be opened as a document, so only the other kinds belong to this
        // test.
        if (kind.regular) continue;
        SCOPED_TRACE(kind.legend);
        IniProfileOpen(profile);
        IniProfileWriteString(PROFILE_RECENT_FILES, RecentFileKey(1),
                              (std::filesystem::current_path() / kind.path).string());
        // Boxes are forgotten before each kind, so that a message is reported under the kind that
        // caused it.
        recorder.boxes.clear();
        // The ASSERT inside the lambda leaves only the lambda, so the frame is checked once more
        // in the test's own body before it is used.
        EXPECT_TRUE(EndsWithoutWaiting([&] { ASSERT_NE(Start(), nullptr); }, {kinds[0].path}));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->DocumentPath(), "");
        EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
        frame->Close(true);
        frame = nullptr;
        // wx puts off deleting a closed frame until events are processed. Pumping them here lets
        // the old window go before the next kind starts the program again.
        UiTestPump();
    }
}

TEST_F(StartupTest, ARecentVersion300FileOpensAfterTheBaseModelWithTheConversionMessage) {
    // The test opens a copy in the current directory, so nothing it does can alter the fixture
    // that other tests may read.
    std::filesystem::copy_file(Fixture("version-300.cfg"), "old.cfg");
    const std::string path = (std::filesystem::current_path() / "old.cfg").string();
    IniProfileOpen(profile);
    IniProfileWriteString(PROFILE_RECENT_FILES, RecentFileKey(1), path);
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(recorder.modalTitles.size(), 1u) << "the base model is asked first";
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(LastBox(), CONVERTED_MESSAGE);
    EXPECT_EQ(frame->DocumentPath(), path);
    EXPECT_EQ(frame->GetTitle(), "old.cfg - VELDOR Dravik Sensor Configuration Software");
    EXPECT_TRUE(frame->Document().IsConverted());
}

TEST_F(StartupTest, ExitWritesThePortAndTheRecentFiles) {
    ASSERT_NE(Start(), nullptr);
    // 7 differs from the default port 2, so finding it in the profile shows that the exit wrote
    // the current value.
    Config().ComPort = 7;
    // The answer is set up first because the file dialog is modal and asks for it during
    // FileSaveAs.
    recorder.AnswerFile((std::filesystem::current_path() / "saved.cfg").string());
    frame->FileSaveAs();
    frame->Close(true);
    frame = nullptr;
    // The profile is read only after the events of the closing window have been handled.
    UiTestPump();
    EXPECT_EQ(ReadProfilePort(), 7);
    EXPECT_EQ(IniProfileGetString(PROFILE_RECENT_FILES, RecentFileKey(1), ""),
              (std::filesystem::current_path() / "saved.cfg").string());
}
