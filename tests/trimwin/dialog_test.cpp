// Trimwin's dialog in-process: the fields at start, measurements against
// known inputs, Save against a golden file, Exit's question, Esc, Help, the
// format example and switching channels.
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/trimwin/trimwin_fixture.h"

namespace {

using Dialog = TrimwinTest;

// The leading blank is part of the text: statuses are compared whole, so dropping it here fails
// the start-up test and the rows with a valid format.
constexpr char kIdle[] = " Status messages display here.";

TEST_F(Dialog, WithoutSettingsWritesTheDefaultFileAndShowsChannelZero) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "Trimwin");
    EXPECT_TRUE(recorder.boxes[0].text.Contains("No ini file")) << LastBox();
    // rfind with position 0 can match only at the very start, so this checks that the file begins
    // with the generated-file line.
    EXPECT_EQ(ReadWholeFile("VmxSetupDefault.ini").rfind("; *** This file is generated automatically", 0), 0u);
    EXPECT_EQ(dialog->GetTitle(), "KVRxTN Calibration");

    // The rounded slope shows in value B: 8000000 * 9.53674e-07 = 7.629392, whereas the unrounded
    // 8000000 / 1048576 would show as 7.629395.
    struct Row {
        int id;
        const char* text;
    };
    // Value B is 8000000 counts on the default line as read back from the file (slope 9.53674e-07).
    const Row rows[] = {
        {TrimwinChannelCtl, "0"},   {TrimwinTitleCtl, "Channel  0"}, {TrimwinUnitsCtl, "Volts"},
        {TrimwinPlacesCtl, "7"},    {TrimwinDigitsCtl, "5"},         {TrimwinValueACtl, "0.000000"},
        {TrimwinValueBCtl, "7.629392"}, {TrimwinCountsACtl, "0"},    {TrimwinCountsBCtl, "8000000"},
        {TrimwinFormatCtl, "7.12345"},
    };
    for (const Row& row : rows) EXPECT_EQ(Field(row.id), row.text) << "control " << row.id;
    EXPECT_EQ(Status(), kIdle);
    EXPECT_EQ(dialog->ValuesChanged, 0);
    EXPECT_EQ(model.Requests(), 0) << "the board is left alone until a measurement";
}

TEST_F(Dialog, MeasuringAAndBAndSavingWritesTheCalibrationFile) {
    ASSERT_NE(Start(), nullptr);
    // The two measurements give the points (200000 counts, 1.0) and (1200000 counts, 6.5). The
    // line through them has slope 5.5 / 1000000 = 5.5e-06 and offset 1.0 - 200000 * 5.5e-06 =
    // -0.1.
    SetInputs(200000, 0, 0, 0);
    Type(TrimwinValueACtl, "1.0");
    Click(TrimwinMeasureABtn);
    EXPECT_EQ(Field(TrimwinCountsACtl), "200000");
    EXPECT_EQ(Status(), " Measurement complete for value A.");
    EXPECT_EQ(model.OpenHandles(), 0) << "closed after the measurement";

    SetInputs(1200000, 0, 0, 0);
    Type(TrimwinValueBCtl, "6.5");
    Click(TrimwinMeasureBBtn);
    EXPECT_EQ(Field(TrimwinCountsBCtl), "1200000");
    EXPECT_EQ(Status(), " Measurement complete for value B.");
    // ValuesChanged is a flag, not a count: two typed values and two measurements still leave it
    // at 1, and Save puts it back to 0.
    EXPECT_EQ(dialog->ValuesChanged, 1);

    Click(TrimwinSaveBtn);
    EXPECT_EQ(Status(), " Saved results in file Trm.ini.");
    EXPECT_EQ(dialog->ValuesChanged, 0);
    EXPECT_EQ(ReadWholeFile("Trm.ini"), ReadWholeFile(TestDataPath("trimwin/golden/Trm.ini")));
    EXPECT_EQ(recorder.boxes.size(), 1u) << "only the start-up box: " << LastBox();
}

TEST_F(Dialog, ExitAfterChangesAsksYesSavesAndStaysNoEndsCancelStays) {
    // ends tells whether the dialog has ended after the answer, saved whether Trm.ini then exists.
    // Yes saves but keeps the dialog open, so its row has ends false.
    struct Case {
        const char* legend;
        int answer;
        bool ends;
        bool saved;
    };
    const Case cases[] = {
        {"Yes", wxYES, false, true},
        {"No", wxNO, true, false},
        {"Cancel", wxCANCEL, false, false},
    };
    for (const Case& c : cases) {
        // The Yes case leaves a Trm.ini behind; without this the No case would find that file and
        // fail.
        remove("Trm.ini");
        ASSERT_NE(StartWith(""), nullptr) << c.legend;
        Type(TrimwinTitleCtl, "Pressure");
        // Drops boxes recorded earlier, so that boxes[0] and the count below concern Exit's
        // question alone.
        recorder.boxes.clear();
        // The answer has to be in place before the click, since the question is put and answered
        // while Click runs.
        recorder.AnswerBox(c.answer);
        Click(TrimwinExitBtn);
        ASSERT_EQ(recorder.boxes.size(), 1u) << c.legend;
        EXPECT_EQ(recorder.boxes[0].text,
                  "Values have been changed.\nDo you want to save them in a new .ini file before exiting?\n");
        EXPECT_EQ(Ended(), c.ends) << c.legend;
        EXPECT_EQ(wxFileExists("Trm.ini"), c.saved) << c.legend;
        if (c.saved) {
            EXPECT_EQ(Status(), " Saved results in file Trm.ini.") << c.legend;
            Click(TrimwinExitBtn);
            EXPECT_TRUE(Ended()) << c.legend << ": a second Exit ends without a question";
            EXPECT_EQ(recorder.boxes.size(), 1u) << c.legend;
        }
        // Destroy only schedules a top-level window for deletion; pumping the events lets that
        // happen before the next case starts a new dialog.
        dialog->Destroy();
        UiTestPump();
    }
}

// An edit of a value alone, after a Save, changes the line that Save writes:
// Exit asks, and Yes writes the new line.
TEST_F(Dialog, ExitAfterAValueEditAloneAsksAndYesSavesTheNewLine) {
    for (const int field : {TrimwinValueACtl, TrimwinValueBCtl}) {
        remove("Trm.ini");
        ASSERT_NE(StartWith(""), nullptr) << field;
        // This Save gives the text to compare with and clears the changed flag, so only the value
        // typed next can make Exit ask.
        Click(TrimwinSaveBtn);
        const std::string saved = ReadWholeFile("Trm.ini");
        ASSERT_FALSE(saved.empty()) << field;
        Type(field, "30");
        recorder.boxes.clear();
        recorder.AnswerBox(wxYES);
        Click(TrimwinExitBtn);
        ASSERT_EQ(recorder.boxes.size(), 1u) << field;
        EXPECT_EQ(recorder.boxes[0].text,
                  "Values have been changed.\nDo you want to save them in a new .ini file before exiting?\n");
        EXPECT_FALSE(Ended()) << field;
        EXPECT_NE(ReadWholeFile("Trm.ini"), saved) << field << ": the edited value was not saved";
        dialog->Destroy();
        UiTestPump();
    }
}

TEST_F(Dialog, EscEndsAtOnceAndWritesNothing) {
    ASSERT_NE(StartWith(""), nullptr);
    // With this edit pending, Exit would ask its question; Esc has to skip it and drop the edit.
    Type(TrimwinTitleCtl, "Pressure");
    recorder.boxes.clear();
    Key(WXK_ESCAPE);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
    EXPECT_FALSE(wxFileExists("Trm.ini"));
}

// A stand-in editor that stays open until the test ends: it leaves its
// arguments in editor-args.txt, one per line.
std::string WriteSleepingEditor() {
    // printf repeats its format for each argument, so a path split at its blank would give two
    // lines. exec puts sleep in the shell's place under the same pid, so a signal to that pid ends
    // the sleep itself.
    WriteWholeFile("stub editor", "#!/bin/sh\nprintf '%s\\n' \"$@\" > editor-args.txt\nexec sleep 30\n");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(chmod("stub editor", 0755), 0);
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd)) + "/stub editor";
}

TEST_F(Dialog, HelpStartsTheEditorWithTheHelpPathAsOneArgumentAndOnlyOnce) {
    // The data folder's path has a blank: it still arrives as one argument.
    const std::string home = std::filesystem::absolute("my data").string();
    std::filesystem::create_directories(home + "/VMX/Calibrate");
    std::filesystem::copy_file(std::string(getenv("KVRXTN_HOME")) + "/VMX/Calibrate/TrmHelp.txt",
                               home + "/VMX/Calibrate/TrmHelp.txt");
    // Copied into a string because the pointer from getenv need not survive the setenv that
    // follows.
    const std::string previousHome = getenv("KVRXTN_HOME");
    setenv("KVRXTN_HOME", home.c_str(), 1);
    const std::string editor = WriteSleepingEditor();
    recorder.realStarts = true;
    ASSERT_NE(StartWith("EditorName = \"" + editor + "\"\n"), nullptr);

    Click(TrimwinHelpBtn);
    ASSERT_EQ(recorder.starts.size(), 1u);
    const std::vector<std::string> expected{editor, home + "/VMX/Calibrate/TrmHelp.txt"};
    EXPECT_EQ(recorder.starts[0], expected);
    // Also guards the kill at the end: a pid of 0 would signal the test's whole process group, and
    // -1 every process it may signal.
    ASSERT_TRUE(dialog->HelpProcess != nullptr && dialog->HelpProcess->pid > 0);
    // The editor makes the file first and writes its line after.
    const auto lineWritten = [] {
        // getline also succeeds on a last line without its newline but then sets eof, so this is
        // true only once the full line has been written.
        std::ifstream in("editor-args.txt");
        std::string line;
        return std::getline(in, line) && !in.eof();
    };
    // Waits at most 500 * 20 ms = 10 seconds; if the line never comes, the comparison below
    // reports it.
    for (int i = 0; i < 500 && !lineWritten(); ++i) usleep(20000);
    EXPECT_EQ(ReadWholeFile("editor-args.txt"), expected[1] + "\n") << "one argument";

    recorder.boxes.clear();
    Key(WXK_F1);
    EXPECT_EQ(recorder.starts.size(), 1u) << "no second editor";
    EXPECT_EQ(LastBox(), "TrmHelp.txt is still running.  Please use existing version\nor close it down and try again.\n");

    // Exit asks about the running editor as well; No must leave the dialog open.
    recorder.AnswerBox(wxNO);
    Click(TrimwinExitBtn);
    EXPECT_EQ(LastBox(), "TrmHelp.txt is still running.   \n\nDo you want to Exit TRM anyway?\n");
    EXPECT_FALSE(Ended()) << "No keeps the program";
    kill(dialog->HelpProcess->pid, SIGTERM);
    setenv("KVRXTN_HOME", previousHome.c_str(), 1);
}

// Places is the full width including the point, digits the part after it: 8 and 3 leave 8 - 3 - 1
// = 4 leading digits, "8765.123". With 2 and 1 none is left, hence "Invalid". The last row also
// checks that the idle status returns after an invalid pair.
TEST_F(Dialog, PlacesAndDigitsShowTheFormatExampleOrInvalid) {
    ASSERT_NE(StartWith(""), nullptr);
    struct Case {
        const char* places;
        const char* digits;
        const char* example;
        const char* status;
    };
    const Case cases[] = {
        {"8", "3", "8765.123", kIdle},
        {"2", "1", "Invalid", " Invalid places or digits entered."},
        {"", "3", "Invalid", " Invalid places or digits entered."},
        {"10", "6", "098.123456", kIdle},
    };
    for (const Case& c : cases) {
        Type(TrimwinPlacesCtl, c.places);
        Type(TrimwinDigitsCtl, c.digits);
        EXPECT_EQ(Field(TrimwinFormatCtl), c.example) << c.places << "," << c.digits;
        EXPECT_EQ(Status(), c.status) << c.places << "," << c.digits;
    }
    EXPECT_EQ(dialog->ValuesChanged, 1);
}

TEST_F(Dialog, SwitchingChannelAndBackKeepsTheEditsAndExitThenAsks) {
    ASSERT_NE(StartWith(""), nullptr);
    Type(TrimwinTitleCtl, "Pressure");
    Type(TrimwinUnitsCtl, "kPa");
    Type(TrimwinValueBCtl, "2.5");
    // Cleared by hand so that the 1 expected below can come only from switching channels, which
    // must notice the edits.
    dialog->ValuesChanged = 0;
    PickChannel(1);
    EXPECT_EQ(dialog->CurrentChannel, 1);
    EXPECT_EQ(Field(TrimwinTitleCtl), "Channel  1");
    PickChannel(0);
    EXPECT_EQ(Field(TrimwinTitleCtl), "Pressure");
    EXPECT_EQ(Field(TrimwinUnitsCtl), "kPa");
    // The value comes back from the stored number, not the typed text, so "2.5" returns with six
    // decimals.
    EXPECT_EQ(Field(TrimwinValueBCtl), "2.500000");
    EXPECT_EQ(dialog->ValuesChanged, 1);

    // A number typed into the channel box switches nothing by itself; a selection change
    // that finds no selection takes it when it names a channel in use.
    Type(TrimwinChannelCtl, "2");
    ASSERT_EQ(ChannelList()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dialog->CurrentChannel, 0);
    EXPECT_EQ(Field(TrimwinTitleCtl), "Pressure");
    SelectionChange();
    EXPECT_EQ(dialog->CurrentChannel, 2);
    EXPECT_EQ(Field(TrimwinTitleCtl), "Channel  2");
    // Text that is empty, not a number or names no channel in use leaves the current channel as it
    // was.
    for (const char* typed : {"", "x", "9", "-1"}) {
        Type(TrimwinChannelCtl, typed);
        SelectionChange();
        EXPECT_EQ(dialog->CurrentChannel, 2) << typed;
    }

    // Without a question Exit would end the dialog, so its staying open shows that the question
    // came and took Cancel.
    recorder.AnswerBox(wxCANCEL);
    Click(TrimwinExitBtn);
    EXPECT_FALSE(Ended());
}

// Every text of the dialog fits its label or field as drawn, with each channel's default title.
TEST_F(Dialog, TextsFitTheirControlsForEveryChannel) {
    ASSERT_NE(StartWith(""), nullptr);
    for (int channel = 0; channel < VMX_CHANNELS; ++channel) {
        PickChannel(channel);
        // An empty result means that everything fits; otherwise the failure message shows the
        // returned text with the channel.
        EXPECT_EQ(UiTextsThatDoNotFit(*dialog), "") << "channel " << channel;
    }
}

}  // namespace
