// Voltwin's menu commands in-process: the settings editor, the help texts and
// the manual, Refresh and Open of the settings, Exit with an editor open, About.
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filedlg.h>
#include <wx/filefn.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"
#include "tests/voltwin/voltwin_fixture.h"

namespace {

using Commands = VoltwinTest;

// Needs KVRXTN_HOME to be set: a std::string cannot be built from the null pointer getenv gives
// for a missing name.
std::string DataFile(const std::string& relative) { return std::string(getenv("KVRXTN_HOME")) + "/" + relative; }

std::string Cwd() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
}

TEST_F(Commands, EditorAndHelpStartTheConfiguredProgramWithTheFileAsItsOneArgument) {
    // The name holds a space on purpose: the cases below expect "my editor" as one argument, not
    // split in two.
    ASSERT_NE(StartWith("EditorName = \"my editor\"\n"), nullptr);
    struct Case {
        const char* legend;
        int command;
        std::vector<std::string> argv;
    };
    const Case cases[] = {
        {"settings file", VoltwinCmdEditIni, {"my editor", "test.ini"}},
        {"help text", VoltwinCmdHelp, {"my editor", DataFile("VMX/VmxHelp.txt")}},
        {"syntax help", VoltwinCmdSyntaxHelp, {"my editor", DataFile("VMX/VmxHelpIniSyntax.txt")}},
        {"syntax help by its second id", VoltwinCmdSyntaxHelpAlt, {"my editor", DataFile("VMX/VmxHelpIniSyntax.txt")}},
        {"manual, through explorer.exe",
         VoltwinCmdUserManual,
         {"explorer.exe", DataFile("Docs/KVR4TN User Manual.pdf")}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one start has to come from the command just
        // given.
        recorder.starts.clear();
        Command(c.command);
        ASSERT_EQ(recorder.starts.size(), 1u) << c.legend;
        EXPECT_EQ(recorder.starts[0], c.argv) << c.legend;
        // The recorder only notes the starts, so a help text or manual that is not there would go
        // unnoticed without this look at the disk.
        if (c.argv[1] != "test.ini") {
            EXPECT_TRUE(wxFileExists(c.argv[1])) << c.legend << ": shipped";
        }
    }
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}

TEST_F(Commands, AProgramThatCannotBeStartedGivesAWarningAndTheProgramGoesOn) {
    ScopedEnv visual("VISUAL", nullptr);
    ScopedEnv editor("EDITOR", "no-such-editor --wait");
    ASSERT_NE(StartWith(""), nullptr);
    // Set before each of the two commands, because it makes just the next start fail. ENOENT is
    // the "error# 2" in the texts below.
    recorder.FailNextStart(ENOENT);
    Command(VoltwinCmdEditIni);
    recorder.FailNextStart(ENOENT);
    Command(VoltwinCmdUserManual);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    // Of "no-such-editor --wait" the warning names the first word alone. Date and time can be
    // compared literally because the fixture's clock is pinned.
    EXPECT_EQ(
        recorder.boxes[0].text,
        "Warning occurred on 08/30/10 at 14:05:09\n\nCould not open test.ini with editor no-such-editor\n(error# 2)\n");
    EXPECT_TRUE(recorder.boxes[1].text.EndsWith("Could not open User Manual \"" +
                                                DataFile("Docs/KVR4TN User Manual.pdf") + "\"\n(error# 2)\n"));
    EXPECT_FALSE(dialog->Gone());
}

// Runs the event loop until the recorder holds this many boxes; false when it
// still holds fewer at the deadline.
bool WaitForBoxes(const UiRecorder& recorder, size_t count) {
    // Measured in real time, since the fixture's own clock stands still. The count is looked at
    // before the deadline, so boxes that are already there give true without a turn of the event
    // loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (recorder.boxes.size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        UiTestSettle(1);
    }
    return true;
}

// An editor that ends at once with a failure: the warning names the program
// that "notepad.exe" started, and gives that program's exit status.
TEST_F(Commands, AFailingEditorIsNamedAsTheProgramThatWasStarted) {
    mkdir("stand-ins", 0755);
    for (const auto& [name, status] : {std::pair{"visual-editor", "4"}, std::pair{"xdg-open", "3"}}) {
        const std::string script = std::string("stand-ins/") + name;
        WriteWholeFile(script, std::string("#!/bin/sh\nexit ") + status + "\n");
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    }
    const std::string path = Cwd() + "/stand-ins:" + getenv("PATH");
    ScopedEnv searched("PATH", path.c_str());  // xdg-open is the stand-in
    const std::string visual = Cwd() + "/stand-ins/visual-editor";
    const std::string visualWithOption = visual + " -f";
    struct Case {
        const char* visual;
        const char* editor;
        std::string program;
        int status;
    };
    // The order of choice: EDITOR when there is no VISUAL, VISUAL when both are set, xdg-open when
    // neither is. The second case also shows that the option "-f" is left out of the name in the
    // warning.
    const Case cases[] = {
        {nullptr, "/bin/false", "/bin/false", 1},
        {visualWithOption.c_str(), "/bin/false", visual, 4},
        {nullptr, nullptr, "xdg-open", 3},
    };
    ASSERT_NE(StartWith(""), nullptr);
    // From here on the programs are really started, as the exit status in the warning can come
    // only from a process that ran.
    recorder.realStarts = true;
    for (const Case& c : cases) {
        // Both variables last for one turn of the loop, so no case sees the values of the one
        // before.
        ScopedEnv visualSet("VISUAL", c.visual);
        ScopedEnv editorSet("EDITOR", c.editor);
        // The warning comes some time after the command, when the process has ended. Boxes add up
        // over the cases, so each case waits for one more than it found.
        const size_t before = recorder.boxes.size();
        Command(VoltwinCmdEditIni);
        ASSERT_TRUE(WaitForBoxes(recorder, before + 1)) << c.program;
        EXPECT_EQ(LastBox(), "Warning occurred on 08/30/10 at 14:05:09\n\nCould not open test.ini with editor " +
                                 c.program + "\n(error# " + std::to_string(c.status) + ")\n");
    }
    EXPECT_FALSE(dialog->Gone());
}

// A stand-in editor that runs until the file "release" appears and leaves its pid in "editor.pid".
void WriteStubEditor() {
    // The pid is written under another name and then moved into place, so a reader finds either no
    // editor.pid or a complete number, which std::stoi in WaitForEditorEnd relies on.
    WriteWholeFile("stub-editor",
                   "#!/bin/sh\necho $$ > editor.pid.new && mv editor.pid.new editor.pid\n"
                   "while [ ! -e release ]; do sleep 0.02; done\n");
    ASSERT_EQ(chmod("stub-editor", 0755), 0);
}

// The whole text of a file, or "" when there is none.
std::string TextOf(const std::string& path) { return wxFileExists(path) ? ReadWholeFile(path) : ""; }

// Waits until the stand-in editor has ended (reaped or not).
bool WaitForEditorEnd() {
    // Looks up to 500 times, 20 ms apart, so for about ten seconds. A missing editor.pid counts as
    // an editor that has yet to start, not as one that has ended.
    for (int i = 0; i < 500; ++i) {
        const std::string pid = TextOf("editor.pid");
        if (!pid.empty() && !ProcessRunning(std::stoi(pid))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(Commands, OneEditorAtATimeAndExitAsksWhileItRuns) {
    WriteStubEditor();
    ASSERT_NE(StartWith("EditorName = \"" + Cwd() + "/stub-editor\"\nOutputFileNaming = None\n"), nullptr);
    recorder.realStarts = true;
    Command(VoltwinCmdEditIni);
    // The first editor cannot have ended by now, as nothing has written "release", so this second
    // command must be refused with a box.
    Command(VoltwinCmdEditIni);
    EXPECT_EQ(recorder.starts.size(), 1u) << "nothing started while the editor runs";
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text,
              "Ini editor is still running.  Please use existing version\nor close it down and try again.\n");

    Command(VoltwinCmdRun);
    // The answer is laid ready before the command, since the question is put and answered while
    // the command runs.
    recorder.AnswerBox(wxNO);
    Command(VoltwinCmdExit);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].text,
              "Ini editor or VmxHelp.txt is still running.   \n\nDo you want to Exit VMX anyway?\n");
    EXPECT_FALSE(dialog->Gone()) << "No keeps the program";
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Stopped") << "acquisition stopped all the same";

    WriteWholeFile("release", "");
    ASSERT_TRUE(WaitForEditorEnd());
    // Both files must go before the next start. A leftover "release" would end the new editor at
    // once, and a leftover editor.pid would let WaitForEditorEnd take the old process for the new
    // one.
    remove("release");
    remove("editor.pid");
    Command(VoltwinCmdEditIni);
    EXPECT_EQ(recorder.starts.size(), 2u) << "a new editor once the old one ended";
    WriteWholeFile("release", "");
    ASSERT_TRUE(WaitForEditorEnd());
    // With no editor running Exit asks nothing: the count of boxes stays at 2.
    Command(VoltwinCmdExit);
    EXPECT_TRUE(dialog->Gone());
    EXPECT_EQ(recorder.boxes.size(), 2u) << LastBox();
}

TEST_F(Commands, RefreshReadsTheSettingsFileAgain) {
    ASSERT_NE(StartWith("ChannelTitle 0 = \"Pressure\"\nChannelUnits 0 = \"kPa\"\n"), nullptr);
    EXPECT_EQ(Text(VoltwinTitle0Ctl), "Pressure");
    EXPECT_EQ(Text(VoltwinUnits0Ctl), "kPa");
    // Title, units and output naming all change under the same file name, so each control checked
    // below shows that the file was read anew and the window redrawn.
    WriteWholeFile("test.ini",
                   "ChannelTitle 0 = \"Flow & level\"\nChannelUnits 0 = \"Counts\"\nOutputFileNaming = None\n");
    Command(VoltwinCmdRefreshIni);
    EXPECT_EQ(Text(VoltwinTitle0Ctl), "Flow && level") << "a label shows '&' itself";
    EXPECT_EQ(Text(VoltwinUnits0Ctl), "Counts");
    EXPECT_EQ(Text(VoltwinData0Ctl), "       0") << "formatted as counts now";
    EXPECT_EQ(Text(VoltwinOutputFileCtl), "Output file = None");
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Ini file test.ini is now active.");

    // 9 lies outside the 0 to 6 that the message states. Such a setting ends the program with exit
    // code 1 even when it is met in a refresh.
    WriteWholeFile("test.ini", "ChannelDigits 0 = 9\n");
    Command(VoltwinCmdRefreshIni);
    ASSERT_EQ(recorder.boxes.size(), 2u) << "no \"now active\" box after a failed read";
    EXPECT_TRUE(recorder.boxes[1].text.EndsWith("channel digits must be 0 to 6\n\nVmx will exit"));
    EXPECT_TRUE(dialog->Gone());
    EXPECT_EQ(QuitCode(), 1);
}

TEST_F(Commands, OpenWhileRunningAsksToStopThenReadsTheChosenFile) {
    WriteWholeFile("other.ini", "ChannelTitle 1 = \"Other\"\n");
    // The full path is chosen, which tells two texts apart: the window title shows only
    // "other.ini", the closing box the whole path.
    const std::string other = Cwd() + "/other.ini";
    ASSERT_NE(StartWith("OutputFileNaming = None\n"), nullptr);
    Command(VoltwinCmdRun);

    recorder.AnswerBox(wxNO);
    Command(VoltwinCmdOpenIni);
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Running") << "No: nothing changes";
    EXPECT_TRUE(recorder.fileRequests.empty());

    // Two answers are needed, one for the question and one for the file dialog that follows it.
    recorder.AnswerBox(wxYES);
    recorder.AnswerFile(other);
    Command(VoltwinCmdOpenIni);
    ASSERT_EQ(recorder.fileRequests.size(), 1u);
    EXPECT_EQ(recorder.fileRequests[0].filter, "Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||");
    EXPECT_EQ(recorder.fileRequests[0].style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(model.OpenHandles(), 0) << "stopped and closed";
    EXPECT_EQ(dialog->GetTitle(), "USB VMX other.ini - Stopped");
    // The title control of channel 1 has an id three above that of channel 0.
    EXPECT_EQ(Text(VoltwinTitle0Ctl + 3), "Other");
    // Box 0 is the question answered No, box 1 the same question answered Yes, box 2 the report
    // that the file is active.
    ASSERT_EQ(recorder.boxes.size(), 3u);
    EXPECT_EQ(recorder.boxes[0].text, "Do you want to stop VMX so you can open a new ini file?");
    EXPECT_EQ(recorder.boxes[2].text, "Ini file " + other + " is now active.");

    // Nothing is running now, so no question comes before the file dialog, and the count of boxes
    // stays at 3.
    recorder.AnswerFile("");  // Cancel
    Command(VoltwinCmdOpenIni);
    EXPECT_EQ(dialog->GetTitle(), "USB VMX other.ini - Stopped");
    EXPECT_EQ(recorder.boxes.size(), 3u);
}

// Mended: a chosen path longer than the settings field is refused, not cut.
TEST_F(Commands, OpenRefusesAPathTooLongForTheSettingsField) {
    ASSERT_NE(StartWith(""), nullptr);
    // 1 + 300 + 4 = 305 characters, above the limit of 255. The file need not exist, since the
    // length alone is refused.
    recorder.AnswerFile("/" + std::string(300, 'x') + ".ini");
    Command(VoltwinCmdOpenIni);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].text.StartsWith("The path of the ini file is too long (at most 255 characters):\n"));
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Stopped");
    EXPECT_STREQ(gVmxSettings.IniFile, "test.ini");
}

TEST_F(Commands, AboutShowsItsOwnCaption) {
    ASSERT_NE(StartWith(""), nullptr);
    Command(VoltwinCmdAbout);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "About VMX");
    // Only the beginning is compared, so the test holds for any revision.
    EXPECT_TRUE(recorder.boxes[0].text.StartsWith("Voltwin: the KVRxTN Digital Volt Meter\nRevision "));
}

}  // namespace
