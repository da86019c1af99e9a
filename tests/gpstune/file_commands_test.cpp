// The document's file commands in the window: the two warnings and the save
// prompt before a document is dropped, Open, Save As, a file that cannot be
// read, and the recent-file entries.
#include <wx/menu.h>

#include "gpstune/core/config_document.h"
#include "tests/gpstune/gpstune_fixture.h"

using FileCommandsTest = GpstuneTest;

TEST_F(FileCommandsTest, NewAsksBeforeDroppingAModifiedDocument) {
    ASSERT_NE(Start(), nullptr);
    frame->Document().MarkModified();
    recorder.AnswerBox(wxNO);
    Command(CmdFileNew);
    EXPECT_EQ(LastBox(), NOT_UPLOADED_QUESTION);
    EXPECT_TRUE(frame->Document().IsModified()) << "No keeps the document";

    recorder.AnswerBox(wxYES);
    recorder.AnswerBox(wxNO);
    Command(CmdFileNew);
    ASSERT_EQ(recorder.boxes.size(), 3u);
    EXPECT_EQ(LastBox(), "Save changes to GPSTUNE?");
    EXPECT_FALSE(frame->Document().IsModified());

    // Yes to the save prompt saves through Save As; a cancelled file dialog keeps the document.
    frame->Document().MarkModified();
    recorder.AnswerBox(wxYES);
    recorder.AnswerBox(wxYES);
    recorder.AnswerFile("");
    Command(CmdFileNew);
    EXPECT_TRUE(frame->Document().IsModified());
}

TEST_F(FileCommandsTest, SaveAsOpenAndAnUnreadableFile) {
    ASSERT_NE(Start(), nullptr);
    Config().Altitude = 77.0f;
    const std::string saved = (std::filesystem::current_path() / "site").string();
    recorder.AnswerFile(saved);
    Command(CmdFileSaveAs);
    EXPECT_EQ(recorder.fileRequests.back().file, "GPSTUNE.cfg");
    EXPECT_EQ(frame->DocumentPath(), saved + ".cfg");
    EXPECT_EQ(ReadWholeFile(saved + ".cfg").size(), 130u);
    EXPECT_EQ(frame->GetTitle(), "site.cfg - VELDOR Dravik Sensor Configuration Software");

    Config().Altitude = 5.0f;
    recorder.AnswerFile(wxString::FromUTF8(saved + ".cfg"));
    Command(CmdFileOpen);
    EXPECT_EQ(Config().Altitude, 77.0f);

    WriteWholeFile("short.cfg", "\x93\x01\x00");
    const std::string shortPath = (std::filesystem::current_path() / "short.cfg").string();
    recorder.AnswerFile(wxString::FromUTF8(shortPath));
    Command(CmdFileOpen);
    EXPECT_NE(LastBox().find("Unable to read the configuration file"), std::string::npos) << LastBox();
    EXPECT_EQ(Config().Altitude, 77.0f) << "the configuration stays whole";
    EXPECT_EQ(frame->DocumentPath(), saved + ".cfg");
    ASSERT_EQ(frame->RecentFiles().size(), 1u);
    frame->GetMenuBar()->UpdateMenus();
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(UiWxId(CmdRecentFile1)));
    EXPECT_EQ(frame->GetMenuBar()->FindItem(UiWxId(CmdRecentFile1 + 1)), nullptr);
}
