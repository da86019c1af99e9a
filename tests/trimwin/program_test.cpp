// Trimwin as a whole program on the simulator program (kvrsim), driven by its
// keys with xdotool: a calibration measured and saved, the simulator dying
// during a measurement, rapid Measure clicks, text in a value field and places
// Voltwin cannot read refused at Save, and Help without an editor and with one
// (each editor reaped once it ends).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_files.h"
#include "tests/trimwin/program_views.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;

const char kBox[] = "^Trimwin$";  // the caption of the program's message boxes
const char kDialog[] = "^KVRxTN Calibration$";

class Program : public testing::Test {
protected:
    explicit Program(const std::vector<std::string>& simulatorOptions = {"--inputs", "200000"})
        : session(simulatorOptions) {}

    // Starts Trimwin with the default settings and answers the start-up box; the dialog's window.
    std::string StartWithDefaults() {
        trimwin = session.StartProgram(TRIMWIN_PATH, "trimwin", {});
        DismissBox("No ini file");
        return S::WaitForWindow(kDialog, true);
    }
    // Answers the message box that shows now, after checking that its text (which holds
    // part) is also on Trimwin's standard error.
    static void DismissBox(const std::string& part) {
        const std::string box = S::WaitForWindow(kBox, true);
        ASSERT_FALSE(box.empty()) << "no message box with " << part;
        EXPECT_NE(S::Errors("trimwin").find(part), std::string::npos) << S::Errors("trimwin");
        S::Keys(box, "Return");
        ASSERT_TRUE(S::WaitForNoWindow(kBox, true));
    }
    // Presses keys in the dialog and waits until the measurement they start has succeeded
    // and the dialog takes input again: the counts are computed only after the dialog
    // is enabled, and keys pressed before that are dropped.
    static bool Measure(const std::string& window, const std::string& keys) {
        const int before = TraceCount("TrmMeasure Enter");
        const int computedBefore = TraceCount("TrmCompute Exit");
        S::Keys(window, keys);
        return S::WaitUntil([&] { return TraceCount("TrmMeasure Enter") > before &&
                                         TraceCount("TrmCompute Exit") > computedBefore; });
    }

    ProgramSession session;
    pid_t trimwin = -1;
};

TEST_F(Program, MeasuresAAndBAgainstKnownInputsSavesAndEndsWithEsc) {
    const std::string window = StartWithDefaults();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(Measure(window, "alt+a"));
    ASSERT_EQ(session.Simulator().Command("inputs 1200000"), "ok");
    ASSERT_TRUE(Measure(window, "alt+b"));
    EXPECT_EQ(TraceCount("TrmMeasure Exit"), 2);
    S::Keys(window, "alt+s");
    ASSERT_TRUE(S::WaitUntil([] { return TextOf("Trm.ini").size() > 0; }));
    // Value A 0.0 and value B 7.629392 (the defaults) over counts 200000 and 1200000.
    EXPECT_NE(TextOf("Trm.ini").find("ChannelSlope  0      = 7.62939e-06\n"), std::string::npos) << TextOf("Trm.ini");
    EXPECT_NE(TextOf("Trm.ini").find("ChannelOffset 0      = -1.52588\n"), std::string::npos) << TextOf("Trm.ini");
    S::Keys(window, "Escape");
    EXPECT_EQ(S::WaitExit(trimwin), 0);
}

TEST_F(Program, TheSimulatorDyingDuringAMeasurementEndsItWithoutACrash) {
    const std::string window = StartWithDefaults();
    ASSERT_FALSE(window.empty());
    S::Keys(window, "alt+a");
    ASSERT_TRUE(S::WaitUntil([] { return TraceCount("TrmMeasure read try 0 starting sleep") == 1; }));
    session.Simulator().Kill();
    ASSERT_TRUE(S::WaitUntil([] { return TraceCount("TrmMeasure VmxAtodRead result") >= 1; }));
    // The failed measurement leaves no trace of when it gives the dialog back,
    // and keys pressed before that are dropped: Escape until one is taken.
    int status = -1;
    S::WaitUntil([&] {
        S::Keys(window, "Escape");
        status = S::WaitExit(trimwin, 1000);
        return status >= 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TraceCount("TrmMeasure Exit"), 0) << "no count from a lost board";
    EXPECT_EQ(TextOf("Trm.ini"), "");
}

TEST_F(Program, MeasureClicksMadeWhileOneRunsAreDropped) {
    const std::string window = StartWithDefaults();
    ASSERT_FALSE(window.empty());
    const int computedBefore = TraceCount("TrmCompute Exit");
    S::Keys(window, "alt+a");
    ASSERT_TRUE(S::WaitUntil([] { return TraceCount("TrmMeasure Enter") == 1; }));
    S::Capture({"xdotool", "key", "--clearmodifiers", "alt+a", "alt+b", "alt+a"});
    // The counts are computed once the dialog takes keys again.
    ASSERT_TRUE(S::WaitUntil([&] { return TraceCount("TrmCompute Exit") > computedBefore; }));
    S::Keys(window, "Escape");
    EXPECT_EQ(S::WaitExit(trimwin), 0);
    EXPECT_EQ(TraceCount("TrmMeasure Enter"), 1);
}

// The inside of the status line (12, 159, 229 x 10 units).
std::string StatusPixels(const std::string& window) { return DialogPixels(window, 13, 160, 227, 8); }
// Saves once the dialog shows its idle status line; *saved: the status line
// after the Save. False when either never shows or no Trm.ini is written.
bool SaveFirst(const std::string& window, std::string* saved) {
    std::string idle;
    if (!S::WaitUntil([&] { return S::HoldsText(idle = StatusPixels(window)); })) return false;
    S::Keys(window, "alt+s");
    return S::WaitUntil([&] { return (*saved = StatusPixels(window)) != idle && !TextOf("Trm.ini").empty(); });
}

// Clicks into Value B (200, 78, 40 x 12 units) and types text over its contents.
void TypeValueB(const std::string& window, const std::string& text) {
    const auto [w, h] = S::WindowSize(window);
    S::Capture({"xdotool", "mousemove", "--window", window, std::to_string(220 * w / 253),
                std::to_string(84 * h / 201), "click", "1"});
    S::Keys(window, "ctrl+a");
    S::Capture({"xdotool", "type", "--delay", "20", text});
}

TEST_F(Program, TextInValueBIsRefusedAtSaveAndTrmIniStaysAsItWas) {
    const std::string window = StartWithDefaults();
    ASSERT_FALSE(window.empty());
    std::string saved;
    ASSERT_TRUE(SaveFirst(window, &saved));
    const std::string file = TextOf("Trm.ini");
    const int computed = TraceCount("TrmCompute Exit");

    TypeValueB(window, "abc");
    S::Keys(window, "alt+s");
    std::string refused;
    EXPECT_TRUE(S::WaitUntil([&] { return S::HoldsText(refused = StatusPixels(window)) && refused != saved; }))
        << "no status line for the refused Save";
    EXPECT_EQ(TextOf("Trm.ini"), file);
    EXPECT_EQ(TraceCount("TrmCompute Exit"), computed) << "nothing computed for the refused Save";

    // The value as it was: the same file, and the same status line as the first Save.
    TypeValueB(window, "7.629392");
    S::Keys(window, "alt+s");
    EXPECT_TRUE(S::WaitUntil([&] { return StatusPixels(window) == saved; }));
    EXPECT_EQ(TraceCount("TrmCompute Exit"), computed + 1);
    EXPECT_EQ(TextOf("Trm.ini"), file);
    S::Keys(window, "Escape");
    EXPECT_EQ(S::WaitExit(trimwin), 0);
}

// Places typed beyond what Voltwin reads (7 becomes 78) with Enter in the field:
// Save is refused on the status line and Trm.ini stays as it was; with the 8
// taken back, Save writes the same file again.
TEST_F(Program, PlacesThatVoltwinCannotReadAreRefusedAtSaveAndTrmIniStaysAsItWas) {
    const std::string window = StartWithDefaults();
    ASSERT_FALSE(window.empty());
    std::string saved;
    ASSERT_TRUE(SaveFirst(window, &saved));
    const std::string file = TextOf("Trm.ini");

    S::Keys(window, "alt+p");
    S::Capture({"xdotool", "key", "--clearmodifiers", "End", "8"});
    std::string invalid;  // " Invalid places or digits entered."
    ASSERT_TRUE(S::WaitUntil([&] { return S::HoldsText(invalid = StatusPixels(window)) && invalid != saved; }));
    S::Capture({"xdotool", "key", "--clearmodifiers", "Return"});
    std::string refused;
    EXPECT_TRUE(S::WaitUntil([&] {
        refused = StatusPixels(window);
        return S::HoldsText(refused) && refused != invalid && refused != saved;
    })) << "no status line for the refused Save";
    EXPECT_EQ(TextOf("Trm.ini"), file);

    S::Keys(window, "alt+p");  // Save took the focus
    S::Capture({"xdotool", "key", "--clearmodifiers", "End", "BackSpace", "Return"});
    EXPECT_TRUE(S::WaitUntil([&] { return StatusPixels(window) == saved; }));
    EXPECT_EQ(TextOf("Trm.ini"), file);
    S::Keys(window, "Escape");
    EXPECT_EQ(S::WaitExit(trimwin), 0);
}

// The keys a user presses in the dialog: a label's Alt+letter moves the focus
// to its field (Places from the channel box), and Alt shortcuts work from that
// digits-only field (Save, then Exit).
TEST_F(Program, LabelMnemonicsFocusTheirFieldAndShortcutsWorkFromADigitsField) {
    const std::string window = StartWithDefaults();
    ASSERT_FALSE(window.empty());
    S::Keys(window, "alt+p");
    S::Capture({"xdotool", "key", "--clearmodifiers", "ctrl+a", "3", "alt+s"});
    ASSERT_TRUE(S::WaitUntil([] { return TextOf("Trm.ini").find("ChannelPlaces") != std::string::npos; }))
        << "Alt+S from Places saved nothing";
    const std::string settings = TextOf("Trm.ini");
    const size_t places = settings.find("ChannelPlaces 0");
    ASSERT_NE(places, std::string::npos) << settings;
    EXPECT_EQ(settings.substr(places, settings.find('\n', places) - places).back(), '3') << settings;
    S::Capture({"xdotool", "key", "--clearmodifiers", "alt+x"});
    EXPECT_EQ(S::WaitExit(trimwin), 0) << "Alt+X from Places did not exit";
}

// Help with no editor to be had: the editor started ends at once, its failure
// is shown, and it is reaped.
TEST_F(Program, HelpWithoutAnEditorShowsTheEditorFailure) {
    session.WithoutEditor();
    const std::string window = StartWithDefaults();
    ASSERT_FALSE(window.empty());
    S::Keys(window, "F1");
    const std::string help = std::string(getenv("KVRXTN_HOME")) + "/VMX/Calibrate/TrmHelp.txt";
    DismissBox("Could not open " + help + " with editor xdg-open\n(error# 3)");
    EXPECT_TRUE(S::WaitForNoDefunctChild(trimwin));
    S::Keys(window, "Escape");
    EXPECT_EQ(S::WaitExit(trimwin), 0);
}

// An editor that ends at once is reaped, and the next Help starts another.
TEST_F(Program, EachHelpEditorIsReapedOnceItEnds) {
    WriteWholeFile("stub-editor", "#!/bin/sh\necho \"$1\" >> editor-args.txt\n");
    ASSERT_EQ(chmod("stub-editor", 0755), 0);
    WriteWholeFile("test.ini", "EditorName = \"" + std::filesystem::absolute("stub-editor").string() + "\"\n");
    trimwin = session.StartProgram(TRIMWIN_PATH, "trimwin", {"test.ini"});
    const std::string window = S::WaitForWindow(kDialog, true);
    ASSERT_FALSE(window.empty());
    const std::string help = std::string(getenv("KVRXTN_HOME")) + "/VMX/Calibrate/TrmHelp.txt\n";
    for (const std::string& opened : {help, help + help}) {
        S::Keys(window, "F1");
        EXPECT_TRUE(S::WaitUntil([&] { return TextOf("editor-args.txt") == opened; })) << TextOf("editor-args.txt");
        EXPECT_TRUE(S::WaitForNoDefunctChild(trimwin));
    }
    EXPECT_EQ(S::Errors("trimwin"), "") << "no box";
    S::Keys(window, "Escape");
    EXPECT_EQ(S::WaitExit(trimwin), 0);
}

}  // namespace
