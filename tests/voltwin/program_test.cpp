// Voltwin as a whole program on the simulator program (kvrsim), driven by
// its keys with xdotool: start-up with the default settings, Run, Stop and
// Exit, a missing settings file and a named pipe in its place, the single
// instance, the editor, help and manual keys (each editor and opener reaped
// once it ends), a failed open and start, and a board that goes away mid-run.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/test_files.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;

const char kBox[] = "^KVRxTN Digital Volt Meter$";  // the caption of the program's message boxes

// What is wrong with a fixed-width row of four channels, or "": its sample
// number, four readings in volts, the digital inputs, power good at 25.5 C
// (78 F) and the PC time (seconds, date, time, fraction).
std::string RowProblem(const std::string& row, int sampleNumber) {
    std::istringstream in(row);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    if (fields.size() != 16) return "not 16 fields";
    char number[16];
    snprintf(number, sizeof number, "%010d", sampleNumber);
    if (fields[0] != number) return "sample number";
    for (int channel = 1; channel <= 4; ++channel) {
        const std::string& v = fields[channel];
        if (v.size() != 8 || (v[0] != '+' && v[0] != '-') || v[2] != '.') return "reading " + v;
    }
    const std::vector<std::string> status(fields.begin() + 5, fields.begin() + 12);
    if (status != std::vector<std::string>{"0", "0", "0", "0", "1", "25.5", "78.0"}) return "inputs or status";
    return fields[12].find('.') == 10 ? "" : "time";
}

// A stand-in editor: appends its arguments, one per line, to editor-args.txt,
// leaves its pid in editor.pid and ends, after as many seconds as the file
// editor-seconds holds when there is one.
std::string WriteStubEditor() {
    WriteWholeFile("stub-editor",
                   "#!/bin/sh\nprintf '%s\\n' \"$@\" >> editor-args.txt\necho $$ > editor.pid.new\n"
                   "mv editor.pid.new editor.pid\n[ -e editor-seconds ] && sleep \"$(cat editor-seconds)\"\nexit 0\n");
    EXPECT_EQ(chmod("stub-editor", 0755), 0);
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd)) + "/stub-editor";
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; ++at) ++count;
    return count;
}

// How many warnings a standard error text holds.
int WarningCount(const std::string& errors) { return Occurrences(errors, "Warning occurred on "); }

// Whether the stand-in editor's last start has ended.
bool EditorEnded() {
    const std::string pid = TextOf("editor.pid");
    return !pid.empty() && !ProcessRunning(std::stoi(pid));
}

class Program : public testing::Test {
protected:
    // The reading font file is in the folder, so that no font box shows.
    void SetUp() override {
        WriteWholeFile("Lcb_____.ttf", ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"));
    }
    // Dismisses the message box that shows now; its text is on Voltwin's standard error.
    static void DismissBox() {
        const std::string box = S::WaitForWindow(kBox, true);
        ASSERT_FALSE(box.empty()) << "no message box";
        S::Keys(box, "Return");
        ASSERT_TRUE(S::WaitForNoWindow(kBox, true));
    }

    ProgramSession session;
};

TEST_F(Program, StartsWithDefaultSettingsRunsFourChannelsOnceASecondStopsAndExits) {
    const pid_t voltwin = session.StartVoltwin();
    DismissBox();
    EXPECT_NE(S::VoltwinErrors().find("No ini file"), std::string::npos) << S::VoltwinErrors();
    const std::string window = S::WaitForWindow("^USB VMX VmxSetupDefault.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());
    EXPECT_NE(TextOf("VmxSetupDefault.ini").find("AtodDriverName       = QnKvrXtn0\n"), std::string::npos);

    S::Keys(window, "ctrl+r");
    EXPECT_TRUE(S::WaitForName(window, "USB VMX VmxSetupDefault.ini - Running"));
    ASSERT_TRUE(S::WaitUntil([] { return OutputRows().size() >= 3; })) << OutputRows().size() << " rows";
    S::Keys(window, "ctrl+s");
    EXPECT_TRUE(S::WaitForName(window, "USB VMX VmxSetupDefault.ini - Stopped"));

    const std::vector<std::string> rows = OutputRows();
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(RowProblem(rows[i], static_cast<int>(i + 1)), "") << rows[i];
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(voltwin), 0);
    EXPECT_EQ(OutputRows().size(), rows.size()) << "no row after Stop";
}

// A missing settings file, and a named pipe in its place (whose open would wait for a
// writer): the boxes come at once, answer their keys, and the program ends.
TEST_F(Program, ASettingsFileThatIsMissingOrANamedPipeShowsTheMessageAndEnds) {
    ASSERT_EQ(mkfifo("pipe.ini", 0644), 0);
    const struct {
        const char* file;
        std::vector<std::string> boxTexts;  // in order, as on the standard error
    } cases[] = {
        {"missing.ini", {"ini file missing.ini does not exist     \n\n   Try again or run with no ini file"}},
        {"pipe.ini", {"unable to open .ini file\n\nVmx will exit", "Can't open ini file pipe.ini!"}},
    };
    int starts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const pid_t voltwin = session.StartVoltwin({c.file});
        ++starts;
        std::string answered;  // a box follows the one before it at once: a new window
        for (const std::string& text : c.boxTexts) {
            EXPECT_TRUE(S::WaitUntil([&] { return S::VoltwinErrors(starts).find(text) != std::string::npos; }))
                << S::VoltwinErrors(starts);
            std::string box;
            ASSERT_TRUE(S::WaitUntil([&] {
                box = S::WaitForWindow(kBox, true, 100);
                return !box.empty() && box != answered;
            })) << "no box for " << text;
            S::Keys(box, "Return");
            answered = box;
        }
        EXPECT_EQ(S::WaitExit(voltwin), 1);
        EXPECT_EQ(S::Capture({"xdotool", "search", "--name", "^USB VMX"}), "") << "no main dialog";
    }
}

TEST_F(Program, ASecondStartBringsTheFirstForwardAndEnds) {
    WriteWholeFile("test.ini", "");
    WriteWholeFile(session.Runtime() + "/Voltwin.sock", "left behind by a program that did not end cleanly\n");
    const pid_t first = session.StartVoltwin({"test.ini"});
    const std::string window = S::WaitForWindow("^USB VMX test.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());
    S::Capture({"xdotool", "windowminimize", "--sync", window});
    ASSERT_TRUE(S::WaitForNoWindow("^USB VMX", true)) << "minimised";

    const pid_t second = session.StartVoltwin({"test.ini"});
    EXPECT_EQ(S::WaitExit(second), 0);
    EXPECT_EQ(S::VoltwinErrors(2), "");
    EXPECT_EQ(S::WaitForWindow("^USB VMX test.ini - Stopped$", true), window) << "restored";
    EXPECT_TRUE(S::WaitUntil([&] { return S::ActiveWindow() == window; }));
    EXPECT_EQ(S::Capture({"xdotool", "search", "--name", "^USB VMX"}), window + "\n") << "one main dialog";
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(first), 0);
}

// Each editor is reaped once it ends: at once, or after the seconds in which
// a failure would be shown.
TEST_F(Program, TheEditorAndHelpKeysStartTheConfiguredEditorWithTheirFileAndReapIt) {
    const std::string editor = WriteStubEditor();
    WriteWholeFile("my settings.ini", "EditorName = \"" + editor + "\"\n");
    const pid_t voltwin = session.StartVoltwin({"my settings.ini"});
    const std::string window = S::WaitForWindow("^USB VMX my settings.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());

    const std::string data = getenv("KVRXTN_HOME");
    const char* keys[] = {"ctrl+e", "F1", "ctrl+y"};
    const std::string files[] = {"my settings.ini", data + "/VMX/VmxHelp.txt", data + "/VMX/VmxHelpIniSyntax.txt"};
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        remove("editor.pid");
        S::Keys(window, keys[i]);
        expected += files[i] + "\n";
        EXPECT_TRUE(S::WaitUntil([&] { return TextOf("editor-args.txt") == expected; })) << keys[i];
        ASSERT_TRUE(S::WaitUntil(EditorEnded)) << keys[i];
    }
    EXPECT_TRUE(S::WaitForNoDefunctChild(voltwin));

    WriteWholeFile("editor-seconds", "6\n");
    remove("editor.pid");
    S::Keys(window, "ctrl+e");
    ASSERT_TRUE(S::WaitUntil([] { return !TextOf("editor.pid").empty(); }));
    ASSERT_TRUE(S::WaitUntil(EditorEnded));
    EXPECT_TRUE(S::WaitForNoDefunctChild(voltwin)) << "an editor that ran six seconds";
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(voltwin), 0);
}

// The opener ends at once with status 3: the help key and the manual say so.
TEST_F(Program, HelpAndTheManualWithAFailingOpenerShowTheFailure) {
    session.WithoutEditor();
    WriteWholeFile("test.ini", "");
    const pid_t voltwin = session.StartVoltwin({"test.ini"});
    const std::string window = S::WaitForWindow("^USB VMX test.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());
    const std::string data = getenv("KVRXTN_HOME");
    struct Case {
        const char* key;
        std::string message;
    };
    const Case cases[] = {
        {"F1", "Could not open " + data + "/VMX/VmxHelp.txt with editor xdg-open\n(error# 3)"},
        {"ctrl+u", "Could not open User Manual \"" + data + "/Docs/KVR4TN User Manual.pdf\"\n(error# 3)"},
    };
    for (const Case& c : cases) {
        S::Keys(window, c.key);
        DismissBox();
        EXPECT_NE(S::VoltwinErrors().find(c.message), std::string::npos) << c.key << ": " << S::VoltwinErrors();
    }
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(voltwin), 0);
}

// F1 with $EDITOR a program that fails at once: the box names that program.
TEST_F(Program, HelpWithAFailingEditorNamesTheProgramStarted) {
    ScopedEnv visual("VISUAL", nullptr);
    ScopedEnv editor("EDITOR", "/bin/false");
    WriteWholeFile("test.ini", "");
    const pid_t voltwin = session.StartVoltwin({"test.ini"});
    const std::string window = S::WaitForWindow("^USB VMX test.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());
    S::Keys(window, "F1");
    DismissBox();
    EXPECT_NE(S::VoltwinErrors().find("Could not open " + std::string(getenv("KVRXTN_HOME")) +
                                      "/VMX/VmxHelp.txt with editor /bin/false\n(error# 1)"),
              std::string::npos)
        << S::VoltwinErrors();
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(voltwin), 0);
}

// Every opener that fails (no editor to be had) is reaped once it has ended,
// and its failure is still shown with its exit status.
TEST_F(Program, EveryFailingOpenerIsReapedOnceItEnds) {
    session.WithoutEditor();
    WriteWholeFile("test.ini", "");
    const pid_t voltwin = session.StartVoltwin({"test.ini"});
    const std::string window = S::WaitForWindow("^USB VMX test.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());
    const std::string data = getenv("KVRXTN_HOME");
    const std::string editor = " with editor xdg-open\n(error# 3)";
    struct Case {
        const char* key;
        std::string failure;
    };
    const Case cases[] = {
        {"ctrl+e", "Could not open test.ini" + editor},
        {"F1", "Could not open " + data + "/VMX/VmxHelp.txt" + editor},
        {"ctrl+y", "Could not open " + data + "/VMX/VmxHelpIniSyntax.txt" + editor},
        {"ctrl+u", "Could not open User Manual \"" + data + "/Docs/KVR4TN User Manual.pdf\"\n(error# 3)"},
    };
    for (int opening = 1; opening <= 2; ++opening) {
        for (const Case& c : cases) {
            S::Keys(window, c.key);
            DismissBox();
            EXPECT_EQ(Occurrences(S::VoltwinErrors(), c.failure), opening) << c.key << ": " << S::VoltwinErrors();
        }
    }
    EXPECT_TRUE(S::WaitForNoDefunctChild(voltwin));
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(voltwin), 0);
}

// The board goes away mid-run (unplugged, kvrsim asked to end, kvrsim
// killed): the failed read is shown, the program is stopped, and Run reads
// again once the board is back (plugged in again, or a new kvrsim serving it).
TEST_F(Program, ABoardThatGoesAwayMidRunIsShownAndStoppedAndRunReadsAgainWhenItIsBack) {
    WriteWholeFile("test.ini", "");
    const pid_t voltwin = session.StartVoltwin({"test.ini"});
    const std::string window = S::WaitForWindow("^USB VMX test.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());
    std::unique_ptr<ChildProcess> simulator;  // the one serving now, once the first has ended
    auto serving = [&]() -> ChildProcess& { return simulator ? *simulator : session.Simulator(); };
    struct Case {
        const char* legend;
        int signalNumber;  // 0: unplugged through the console
    };
    const Case cases[] = {{"vanish", 0}, {"TERM", SIGTERM}, {"KILL", SIGKILL}};
    int boxes = 0;
    for (const Case& c : cases) {
        S::Keys(window, "ctrl+r");
        ASSERT_TRUE(S::WaitForName(window, "USB VMX test.ini - Running")) << c.legend;
        const size_t rowsBefore = OutputRows().size();
        ASSERT_TRUE(S::WaitUntil([&] { return OutputRows().size() > rowsBefore; })) << c.legend;
        if (c.signalNumber == 0) {
            ASSERT_EQ(serving().Command("vanish"), "ok") << c.legend;
        } else {
            serving().Stop(c.signalNumber);
        }

        DismissBox();
        ++boxes;
        const std::string errors = S::VoltwinErrors();
        EXPECT_NE(errors.find("The board status could not be read (device error # 1167).\n"
                              "Acquisition has stopped; check the board and Run again."),
                  std::string::npos)
            << c.legend << ": " << errors;
        EXPECT_EQ(WarningCount(errors), boxes) << c.legend << ": one box per failure";
        EXPECT_TRUE(S::WaitForName(window, "USB VMX test.ini - Stopped")) << c.legend << ": " << S::WindowName(window);
        const size_t rowsAfter = OutputRows().size();

        if (c.signalNumber == 0) {
            ASSERT_EQ(serving().Command("return"), "ok") << c.legend;
        } else {
            simulator = std::make_unique<ChildProcess>(KvrsimPath(), std::vector<std::string>{});
            ASSERT_EQ(simulator->ReadLine().rfind("kvrsim: serving ", 0), 0u) << c.legend;
        }
        EXPECT_EQ(OutputRows().size(), rowsAfter) << c.legend << ": no row while stopped";
    }
    S::Keys(window, "ctrl+r");
    ASSERT_TRUE(S::WaitForName(window, "USB VMX test.ini - Running"));
    const size_t rows = OutputRows().size();
    EXPECT_TRUE(S::WaitUntil([&] { return OutputRows().size() > rows; })) << "reads again";
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(voltwin), 0);
}

TEST_F(Program, AFailedOpenAndAFailedStartLeaveItStoppedAndReadyToRunAgain) {
    WriteWholeFile("test.ini", "");
    const pid_t voltwin = session.StartVoltwin({"test.ini"});
    const std::string window = S::WaitForWindow("^USB VMX test.ini - Stopped$", true);
    ASSERT_FALSE(window.empty());

    struct Case {
        const char* legend;
        std::vector<std::string> knobs;
        const char* message;
    };
    const Case cases[] = {
        {"power too low", {"status 1 0"}, "QnKvrXtnOpen failed with error # 8: POWER IS TOO LOW FOR OPEN."},
        {"start refused", {"status 1 3", "refuse 14"}, "Could not start acquiring data on the board."},
    };
    for (const Case& c : cases) {
        for (const std::string& knob : c.knobs) ASSERT_TRUE(session.Simulator().Command(knob) == "ok") << c.legend;
        S::Keys(window, "ctrl+r");
        DismissBox();
        EXPECT_NE(S::VoltwinErrors().find(c.message), std::string::npos) << c.legend << ": " << S::VoltwinErrors();
        EXPECT_TRUE(S::WaitForName(window, "USB VMX test.ini - Stopped")) << c.legend << ": " << S::WindowName(window);
    }
    ASSERT_TRUE(session.Simulator().Command("accept 14") == "ok");
    S::Keys(window, "ctrl+r");
    EXPECT_TRUE(S::WaitForName(window, "USB VMX test.ini - Running"));
    EXPECT_TRUE(S::WaitUntil([] { return OutputRows().size() >= 1; }));

    S::Keys(window, "alt+F4");  // the close box, while running
    EXPECT_EQ(S::WaitExit(voltwin), 0);
}

}  // namespace
