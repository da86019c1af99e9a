// Every command of Gpstune pressed once, as a user presses it, against
// gpssim under openbox: each menu command, the tool bar's buttons, and every
// button of every dialog and box, the toolkit's own included (Print with its
// Setup..., Page setup with its Printer..., Print Preview, the file boxes);
// each dialog is then closed or cancelled. After every press Gpstune must
// still run and its standard error must have stayed quiet (PressEach). Exit
// comes after the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/gpstune/gpstune_session.h"
#include "tests/support/child_process.h"
#include "tests/support/press_sweep.h"

namespace {

using namespace gpstune_session;

// The dialog titles are regular expressions, anchored at both ends because some titles begin with
// others: without the $, "^Print" would also match Print Setup and Print Preview, and waiting for
// Print to go would fail while one of them was open.
const char kAbout[] = "^About VELDOR Sensor Configuration Software$";
const char kCommSetup[] = "^Comm Setup$";
const char kSelections[] = "^NMEA Sentence Selections$";
// The dots are escaped, since a bare dot in the pattern would match any character.
const char kResetSelection[] = "^Reset Selection to\\.\\.\\.$";
const char kOpen[] = "^Open$";
const char kSaveAs[] = "^Save As$";
const char kPrint[] = "^Print$";
const char kPrintSetup[] = "^Print Setup$";
const char kPageSetup[] = "^Page setup$";
const char kPreview[] = "^Print Preview$";
const char kPostScriptFile[] = "^PostScript file$";
// Main window titles, whole and without anchors: they go to S::WaitForName, not to the window
// search. The part before the dash tells an unnamed document from the one saved as sweep.cfg,
// which is how the presses see that New, Open or Save As took effect.
const char kNewTitle[] = "GPSTUNE - VELDOR Dravik Sensor Configuration Software";
const char kSavedTitle[] = "sweep.cfg - VELDOR Dravik Sensor Configuration Software";
// Captions and texts of the boxes.
const char kProgram[] = "VELDOR Sensor Configuration Software";
// Captions stand here without anchors because NextBox puts ^ and $ around them.
const char kAutoBaud[] = "Auto Baud Rate Detection";
const char kInformation[] = "Information";
// Box texts are matched literally from their first character in Gpstune's standard error, so a
// beginning is enough: kNmeaNotice and kConnectionFail stop in the middle of a sentence.
const char kNotSent[] = "The current configuration has not been uploaded since last modified.";
const char kSaveChanges[] = "Save changes to GPSTUNE?";
// The rate is part of the match, so a connection reported at another rate does not count as this
// box.
const char kConnected[] = "Connection Success. Baud rate detected at 4800 bps.";
const char kNmeaNotice[] = "If you cannot reconnect to the unit";
const char kAttemptFinished[] = "Attempt finished.";
const char kUpdateNotice[] = "You will now be asked for the location of the new region";
const char kConnectionFail[] = "Connection Fail.  Please make sure comm";
// The sentences of Sensor Configuration's commands, as gpssim's log spells them.
const char kReset[] = "$PVDRI,,,,,,,R\\r\\n";
// The doubled backslashes make the four visible characters \r\n, not a carriage return and a line
// feed. With them at the end, the prefix test in Sweep::Received compares the sentence through to
// its end.
const char kAutolocate[] = "$PVDRI,,,,,,,A\\r\\n";
const char kNonVolReset[] = "$PVDRO,,E\\r\\n";
const char kTestMode[] = "$PVDRO,,T\\r\\n";

// The tool bar's buttons, in pixels of the main window.
struct Tool {
    int x;
    int y;
};
// The y of 45 lies inside the strip from y 30 to 60 that the View > Toolbar presses compare, so
// moving the bar affects both.
constexpr Tool kToolOpen{22, 45};
constexpr Tool kToolSave{58, 45};
constexpr Tool kToolConnect{110, 45};
constexpr Tool kToolDisconnect{146, 45};
constexpr Tool kToolGetConfig{182, 45};
constexpr Tool kToolSendConfig{218, 45};
constexpr Tool kToolSensorConfig{270, 45};
constexpr Tool kToolPrint{322, 45};

// A click in pixels from the window's left and top edges, or from its right
// and bottom ones where negative: the toolkit's dialogs keep their buttons at
// the edges. The pointer comes from the window's corner: a button that a
// closed dialog covered takes no click until the pointer enters it again.
void ClickFromEdges(const std::string& window, int x, int y) {
    // The size is read at every click, so a resized dialog still gets the right place: x = -59 in
    // a window 400 pixels wide becomes 341. Zero counts as the left or top edge.
    const auto [width, height] = S::WindowSize(window);
    // Both moves and the click are one xdotool command, in this order. --sync waits for the
    // pointer to arrive before going on, so the click does not overtake the move.
    S::Capture({"xdotool", "mousemove", "--sync", "--window", window, "0", "0", "mousemove", "--sync", "--window",
                window, std::to_string(x < 0 ? width + x : x), std::to_string(y < 0 ? height + y : y), "click",
                "1"});
}

void ClickTool(const std::string& main, Tool tool) { ClickFromEdges(main, tool.x, tool.y); }

// The pixels of a part of a dialog given in its dialog units.
std::string PixelsAt(const std::string& window, int x, int y, int wide, int high, int unitsWide, int unitsHigh) {
    // Scales dialog units to pixels in integers, multiplying before dividing so that the fraction
    // is lost only once. In a dialog 608 pixels wide and 304 units wide, x = 71 becomes 142 and a
    // width of 26 becomes 52.
    const auto [width, height] = S::WindowSize(window);
    return S::Pixels(window, width * x / unitsWide, height * y / unitsHigh, width * wide / unitsWide,
                     height * high / unitsHigh);
}

// Whether the pixels that read() gives change after press().
bool Changes(const std::function<std::string()>& read, const std::function<void()>& press) {
    // The reading before the press has to come first, as it is what the later ones are compared
    // with. The change may come late: read() is repeated until it differs, and the result is false
    // when the deadline passes without a difference.
    const std::string before = read();
    press();
    return S::WaitUntil([&] { return read() != before; });
}

// Waits for the window to go instead of looking once, because a dialog may still be on screen just
// after its button was pressed.
bool Gone(const char* pattern) { return S::WaitForNoWindow(pattern, true); }

// What the presses need to know of the two processes, with the place reached in Gpstune's box
// texts carried from one press to the next. It keeps references, so both processes must outlive
// it; the test declares them first.
class Sweep {
public:
    // The port is the device path that gpssim published, not the name COM5, since HoldsPort
    // compares it with the targets of descriptor links.
    Sweep(ChildProcess& gpstune, ChildProcess& sensor, std::string port, std::string log)
        : gpstune_(gpstune), sensor_(sensor), port_(std::move(port)), log_(std::move(log)) {}

    // The next box with this caption whose text starts so, once on screen
    // ("" when none comes): every box's text also goes to standard error.
    std::string NextBox(const std::string& caption, const std::string& text, int deadlineMs = S::kDeadlineMs) {
        // Two steps: find the text in standard error, then find the window. The text tells boxes
        // with the same caption apart, and the window id tells a new box from the one just
        // answered.
        size_t at = std::string::npos;
        S::WaitUntil(
            [&] {
                // The search starts at textsRead_, so the text of a box already taken cannot
                // answer for a new one. Connection Fail after Retry has the same caption and text
                // as before, and must be printed a second time to be found.
                at = gpstune_.Errors().find("Gpstune: " + text, textsRead_);
                return at != std::string::npos;
            },
            deadlineMs);
        if (at == std::string::npos) return "";
        // One character past the start of the match is enough to keep this occurrence from being
        // found again. Texts printed before the match are passed over too, so boxes have to be
        // asked for in the order they appear.
        textsRead_ = at + 1;
        std::string box;
        // This second wait runs with WaitUntil's own deadline; deadlineMs covers the wait for the
        // text alone.
        S::WaitUntil([&] {
            box = S::WaitForWindow("^" + caption + "$", true, 100);
            // The box just answered may still be on screen under the same caption, as when Yes to
            // the not-sent question brings Save changes to GPSTUNE?. Its window id is refused
            // until another one turns up.
            return !box.empty() && box != lastBox_;
        });
        // The wait ended with nothing but the previous window, or with no window at all before a
        // first box: the caller gets "" and lastBox_ stays as it was.
        if (box == lastBox_) return "";
        lastBox_ = box;
        return box;
    }

    // Whether Gpstune has the sensor's port open.
    bool HoldsPort() const {
        // Takes the errors of opening the directory and of reading a link. If the process is gone
        // the loop has nothing to go through and the answer is false; a descriptor closed after it
        // was listed gives an empty path, which does not equal the port.
        std::error_code error;
        const std::string fds = "/proc/" + std::to_string(gpstune_.Pid()) + "/fd";
        for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
            // Each entry in the directory is a link to what the descriptor has open, so for the
            // sensor's port its target is the path in port_, such as /dev/pts/3.
            if (std::filesystem::read_symlink(fd.path(), error).string() == port_) return true;
        }
        return false;
    }

    // How many lines the sensor received that start so.
    int Received(const std::string& start) const {
        // Reads the log afresh on every call, so callers can poll it. The namespace has to be
        // named because this member hides the function of the same name.
        const std::vector<std::string> lines = gpstune_session::Received(log_);
        // rfind with position 0 can match at the start of the line alone, which makes it a prefix
        // test. The comma in "$PVDRC1," thus keeps "$PVDRC1X" lines out of the count.
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
    }

    // Whether the sensor's state line holds the field ("mode=binary").
    bool SensorIs(const std::string& field) { return sensor_.Command("state").find(field) != std::string::npos; }

    // Returns gpssim's reply; the presses that change its behaviour compare it with "ok" before
    // they go on.
    std::string Tell(const std::string& command) { return sensor_.Command(command); }

private:
    ChildProcess& gpstune_;
    ChildProcess& sensor_;
    std::string port_;
    std::string log_;
    // Offset in Gpstune's standard error where the next search for a box text begins; it only
    // moves forward.
    size_t textsRead_ = 0;
    // Window id of the box NextBox gave last, empty before the first one.
    std::string lastBox_;
};

// Types a path into a file box and presses its button with the mnemonic (alt+o Open, alt+s Save).
void ChooseFile(const std::string& box, const std::string& path, const std::string& button) {
    // Selects what the file box already proposes, so that the typed path replaces it instead of
    // being added to it.
    S::Keys(box, "ctrl+a");
    // No window is named here, so the keys go to whatever has the focus; the Keys call before it
    // was given the box.
    S::Capture({"xdotool", "type", "--delay", "20", path});
    S::Capture({"xdotool", "key", "--clearmodifiers", button});
}

// Needed before keys are sent without a window, as they go to the active one.
bool Active(const std::string& window) {
    return S::WaitUntil([&] { return S::ActiveWindow() == window; });
}

// One long session: start gpssim, then Gpstune, run the table of presses in order, then exit. The
// lambdas share main, box and dialog by reference, so a window found by one press is what the next
// one clicks.
TEST(GpstuneCommandSweep, EveryCommandAndButtonOnceLeavesTheProgramRunningAndQuiet) {
    // Done before Gpstune is started further down.
    UseQuickConnectProfile("Sweep.INI");
    // The paths typed into file boxes are absolute, so they do not depend on the folder a box
    // happens to show.
    const std::string folder = std::filesystem::current_path().string();
    const std::string saved = folder + "/sweep.cfg";
    const std::string region = folder + "/region.rgn";
    // Files left by an earlier run would let the checks for a written file succeed at once, and
    // old log lines would be counted as received.
    std::filesystem::remove(saved);
    std::filesystem::remove("sweep-gpssim.log");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is chosen in the Open box.
    std::ofstream(region) << "region\n";

    // The sensor comes first: its published line gives the port's path, and the port exists before
    // Gpstune starts. Declared first, it is also destroyed after Gpstune.
    ChildProcess sensor(GPSSIM_PATH, {"--port", "COM5", "--log", "sweep-gpssim.log"});
    const std::string published = sensor.ReadLine();  // "gpssim: COM5 is /dev/pts/3 (registry store ...)"
    const size_t is = published.find("COM5 is ");
    ASSERT_NE(is, std::string::npos) << "gpssim did not publish COM5: " << published;
    // Takes the word after "COM5 is ", which is 8 characters long. In "gpssim: COM5 is /dev/pts/3
    // (..." is = 8, the path starts at 16 and the next space is at 26, so the length is 26 - 8 - 8
    // = 10: "/dev/pts/3".
    const std::string port = published.substr(is + 8, published.find(' ', is + 8) - is - 8);

    ChildProcess gpstune(GPSTUNE_PATH, {});
    Sweep sweep(gpstune, sensor, port, "sweep-gpssim.log");
    // Empty until the first press has answered the base model box.
    std::string main;
    std::string box;     // the box or dialog a press brought
    std::string dialog;  // the dialog whose buttons are pressed

    // The dialog a press opened, the window it brought over that dialog, or
    // the next box with the caption and text.
    const auto opens = [&](const char* pattern) { return !(dialog = S::WaitForWindow(pattern, true)).empty(); };
    // Fills box and leaves dialog alone, so that after the upper window is closed the next press
    // can go on with the dialog below it.
    const auto brings = [&](const char* pattern) { return !(box = S::WaitForWindow(pattern, true)).empty(); };
    // For message boxes, which share captions: it goes through NextBox, which also checks the
    // text. Like brings, it sets box.
    const auto asks = [&](const std::string& caption, const std::string& text, int deadlineMs = S::kDeadlineMs) {
        return !(box = sweep.NextBox(caption, text, deadlineMs)).empty();
    };
    // Ctrl+N with the changes not sent, and Yes to going on: the question whether to save them.
    const auto askedToSave = [&] {
        // Works while the document has changes neither sent nor saved. On true, box is the second
        // question, waiting for the caller's Yes, No or Cancel.
        S::Keys(main, "ctrl+n");
        if (!asks(kProgram, kNotSent)) return false;
        S::Keys(box, "alt+y");
        return asks(kProgram, kSaveChanges);
    };
    // Connects with a menu command or tool: the success box, answered.
    const auto connectAndAnswer = [&](const std::function<void()>& press) {
        press();
        // A failed ASSERT returns from this lambda alone, not from the press that called it. Both
        // callers do nothing after it, so no step runs on a failed connection.
        ASSERT_TRUE(asks(kAutoBaud, kConnected)) << "no connection";
        S::Keys(box, "alt+o");
        ASSERT_TRUE(Gone("^Auto Baud Rate Detection$"));
        EXPECT_TRUE(sweep.HoldsPort());
    };
    // The bottom of the main window, where the status bar is.
    const auto statusBar = [&] {
        // The size is read at each call, and the strip is the lowest 20 pixels of the window.
        const auto [width, height] = S::WindowSize(main);
        return S::Pixels(main, 0, height - 20, width, 20);
    };

    // Sensor Configuration's command buttons: the sentence reaches the
    // sensor, Please Wait goes, and the dialog stays.
    const auto commandButton = [&](const std::string& name, int x, int y, const std::string& sentence) {
        // x, y and sentence are copied because the press runs long after this call has returned.
        // dialog and sweep stay references: the press needs the dialog that is open when it runs,
        // not the value at the time the table is built.
        return SweepPress{"Sensor Configuration: " + name, [&, x, y, sentence] {
                              // The log keeps the earlier sentences, so the press is proved by the
                              // count growing, not by a line being there.
                              const int before = sweep.Received(sentence);
                              ClickAt(dialog, x, y, 304, 311);
                              // Both conditions in one wait: Please Wait may not be up yet just
                              // after the click, and its absence means something only once the
                              // sentence has arrived.
                              ASSERT_TRUE(S::WaitUntil([&] {
                                  return sweep.Received(sentence) > before && !Visible(kPleaseWait);
                              })) << "the sensor did not receive " << sentence;
                              EXPECT_TRUE(Shown(kSensorConfig));
                          }};
    };

    // The order is part of the test. A press begins with what the ones before it left: the open
    // dialog or box, whether the document is changed, the files on disk, the connection and the
    // sensor's mode. A press moved or taken out can break later ones.
    const std::vector<SweepPress> presses = {
        {"Set Base Model to...: OK",
         [&] {
             ASSERT_TRUE(opens(kBaseModel)) << "no base model box";
             // The position is given in the dialog's own units, here 186 by 148, as in the other
             // ClickAt calls.
             ClickAt(dialog, 93, 132, 186, 148);
             // The main window comes after this box is answered; the later presses depend on the
             // id stored here.
             main = S::WaitForWindow(kMain, true);
             ASSERT_FALSE(main.empty()) << "no main window";
         }},
        {"Help > About ...",
         [&] {
             Menu(main, "alt+h", "a");
             ASSERT_TRUE(opens(kAbout));
         }},
        {"About: OK",
         [&] {
             ClickAt(dialog, 99, 81, 199, 98);
             ASSERT_TRUE(Gone(kAbout));
         }},
        {"Comm > Setup",
         [&] {
             Menu(main, "alt+c", "s");
             ASSERT_TRUE(opens(kCommSetup));
         }},
        {"Comm Setup: Cancel",
         [&] {
             ClickAt(dialog, 142, 32, 174, 66);
             ASSERT_TRUE(Gone(kCommSetup));
         }},
        {"Comm > Setup, OK (the document changes)",
         [&] {
             Menu(main, "alt+c", "s");
             ASSERT_TRUE(opens(kCommSetup));
             // OK counts as a change even though no setting was touched. The questions of the
             // following Ctrl+N presses depend on it.
             ClickAt(dialog, 142, 14, 174, 66);
             ASSERT_TRUE(Gone(kCommSetup));
         }},
        {"Ctrl+N (New): the changes were not sent",
         [&] {
             S::Keys(main, "ctrl+n");
             ASSERT_TRUE(asks(kProgram, kNotSent));
         }},
        {"Not sent, continue?: No",
         [&] {
             // No ends the command with the document still changed, so the next Ctrl+N asks the
             // same question again.
             S::Keys(box, "alt+n");
             ASSERT_TRUE(Gone(kQuestion));
         }},
        {"Ctrl+N again",
         [&] {
             S::Keys(main, "ctrl+n");
             ASSERT_TRUE(asks(kProgram, kNotSent));
         }},
        {"Not sent, continue?: Yes",
         [&] {
             S::Keys(box, "alt+y");
             // The second question has the caption of the first, so it is its text and its new
             // window id that show the answer was taken.
             ASSERT_TRUE(asks(kProgram, kSaveChanges));
         }},
        {"Save changes to GPSTUNE?: Cancel",
         [&] {
             // Cancel keeps the document and its changes, which the next press needs to be asked
             // again.
             S::Keys(box, "alt+c");
             ASSERT_TRUE(Gone(kQuestion));
         }},
        {"Ctrl+N, Yes, Save changes to GPSTUNE?: Yes",
         [&] {
             ASSERT_TRUE(askedToSave());
             S::Keys(box, "alt+y");
             // The document has no file yet, so Yes has to ask for a name first. The file box is
             // kept in dialog, where the next press looks for it.
             ASSERT_TRUE(opens(kSaveAs)) << "Yes did not ask for the file";
         }},
        {"Save As (of Save changes?): Cancel",
         [&] {
             S::Keys(dialog, "alt+c");
             ASSERT_TRUE(Gone(kSaveAs));
             // Cancelling the file box gives up the whole New command: no question comes back, and
             // the changes are still there for the next press.
             EXPECT_FALSE(Visible(kQuestion));
         }},
        {"Ctrl+N, Yes, Save changes to GPSTUNE?: No",
         [&] {
             ASSERT_TRUE(askedToSave());
             // No drops the changes, so the Open commands that follow come up without a question.
             S::Keys(box, "alt+n");
             ASSERT_TRUE(Gone(kQuestion));
         }},
        {"File > Open...",
         [&] {
             Menu(main, "alt+f", "o");
             ASSERT_TRUE(opens(kOpen));
         }},
        {"Open: Cancel",
         [&] {
             S::Keys(dialog, "alt+c");
             ASSERT_TRUE(Gone(kOpen));
         }},
        {"File > Save As...",
         [&] {
             Menu(main, "alt+f", "a");
             ASSERT_TRUE(opens(kSaveAs));
         }},
        {"Save As: Save (sweep.cfg)",
         [&] {
             ChooseFile(dialog, saved, "alt+s");
             // The title takes the file's name, so it is waited for before looking for the file.
             ASSERT_TRUE(S::WaitForName(main, kSavedTitle))
                 << S::WindowName(main);
             EXPECT_TRUE(std::filesystem::exists(saved));
         }},
        {"File > Save",
         [&] {
             // The file was just written by Save As. It is removed so that its return proves that
             // Save wrote it, this time without asking for a name.
             std::filesystem::remove(saved);
             Menu(main, "alt+f", "s");
             ASSERT_TRUE(S::WaitUntil([&] { return std::filesystem::exists(saved); })) << "Save wrote no file";
         }},
        {"Ctrl+N (New), nothing changed",
         [&] {
             S::Keys(main, "ctrl+n");
             // The document was just saved, so New goes through without a question and the title
             // returns to the unnamed one.
             ASSERT_TRUE(S::WaitForName(main, kNewTitle))
                 << S::WindowName(main);
         }},
        {"File > Open..., Open (sweep.cfg)",
         [&] {
             Menu(main, "alt+f", "o");
             ASSERT_TRUE(opens(kOpen));
             ChooseFile(dialog, saved, "alt+o");
             ASSERT_TRUE(S::WaitForName(main, kSavedTitle))
                 << S::WindowName(main);
         }},
        {"File > 1 (the recent file), after a new document",
         [&] {
             // The title already names sweep.cfg at this point; a new document first makes its
             // return a sign that the recent file was opened.
             S::Keys(main, "ctrl+n");
             ASSERT_TRUE(S::WaitForName(main, kNewTitle));
             Menu(main, "alt+f", "1");
             ASSERT_TRUE(S::WaitForName(main, kSavedTitle))
                 << S::WindowName(main);
         }},
        {"tool bar: Open, then Cancel",
         [&] {
             ClickTool(main, kToolOpen);
             ASSERT_TRUE(opens(kOpen));
             S::Keys(dialog, "alt+c");
             ASSERT_TRUE(Gone(kOpen));
         }},
        {"tool bar: Save",
         [&] {
             std::filesystem::remove(saved);
             ClickTool(main, kToolSave);
             ASSERT_TRUE(S::WaitUntil([&] { return std::filesystem::exists(saved); })) << "Save wrote no file";
         }},
        {"tool bar: Print, then Cancel",
         [&] {
             ClickTool(main, kToolPrint);
             ASSERT_TRUE(opens(kPrint));
             S::Keys(dialog, "alt+c");
             ASSERT_TRUE(Gone(kPrint));
         }},
        {"File > Print...",
         [&] {
             Menu(main, "alt+f", "p");
             ASSERT_TRUE(opens(kPrint));
         }},
        {"Print: Setup...",
         [&] {
             // 59 pixels from the right edge and 48 from the top, so the click follows the button
             // when the dialog's width differs.
             ClickFromEdges(dialog, -59, 48);
             ASSERT_TRUE(brings(kPrintSetup)) << "Setup... opened no Print Setup";
         }},
        {"Print Setup: Cancel",
         [&] {
             S::Keys(box, "alt+c");
             ASSERT_TRUE(Gone(kPrintSetup));
             // Print has to survive the closing of Print Setup, as the next press clicks in it
             // again.
             EXPECT_TRUE(Shown(kPrint));
         }},
        {"Print: Setup..., Print Setup: OK",
         [&] {
             ClickFromEdges(dialog, -59, 48);
             ASSERT_TRUE(brings(kPrintSetup)) << "Setup... opened no Print Setup";
             S::Keys(box, "alt+o");
             ASSERT_TRUE(Gone(kPrintSetup));
             EXPECT_TRUE(Shown(kPrint));
         }},
        {"Print: OK",
         [&] {
             S::Keys(dialog, "alt+o");
             ASSERT_TRUE(brings(kPostScriptFile)) << "OK asked for no file";
         }},
        {"PostScript file: Cancel",
         [&] {
             S::Keys(box, "alt+c");
             ASSERT_TRUE(Gone(kPostScriptFile));
             EXPECT_TRUE(Shown(kPrint));
         }},
        {"Print: OK, PostScript file: Save (gpstune.ps)",
         [&] {
             // Without this, a gpstune.ps from an earlier run could satisfy the wait for its
             // contents.
             std::filesystem::remove("gpstune.ps");
             S::Keys(dialog, "alt+o");
             ASSERT_TRUE(brings(kPostScriptFile)) << "OK asked for no file";
             S::Keys(box, "alt+s");
             // Saving ends the Print dialog as well as the file box, unlike Cancel in the press
             // before.
             ASSERT_TRUE(Gone(kPrint));
             // Waits for the contents, not for the file alone: showpage is the operator that ends
             // a PostScript page, so once it is there a page has been written out.
             ASSERT_TRUE(S::WaitUntil([] { return TextOf("gpstune.ps").find("showpage") != std::string::npos; }));
             EXPECT_EQ(TextOf("gpstune.ps").rfind("%!PS-Adobe", 0), 0u);
         }},
        {"Ctrl+P, Print: Cancel",
         [&] {
             S::Keys(main, "ctrl+p");
             ASSERT_TRUE(opens(kPrint));
             S::Keys(dialog, "alt+c");
             ASSERT_TRUE(Gone(kPrint));
         }},
        {"File > Print Setup...",
         [&] {
             Menu(main, "alt+f", "r");
             ASSERT_TRUE(opens(kPageSetup));
         }},
        {"Page setup: Printer...",
         [&] {
             ClickFromEdges(dialog, -64, -28);
             // Print Setup goes into box, so dialog remains Page setup for the Cancel that
             // follows.
             ASSERT_TRUE(brings(kPrintSetup)) << "Printer... opened no Print Setup";
         }},
        {"Print Setup (of Page setup): Cancel",
         [&] {
             S::Keys(box, "alt+c");
             ASSERT_TRUE(Gone(kPrintSetup));
             EXPECT_TRUE(Shown(kPageSetup));
         }},
        {"Page setup: Cancel",
         [&] {
             S::Keys(dialog, "alt+c");
             ASSERT_TRUE(Gone(kPageSetup));
         }},
        {"File > Print Setup..., OK",
         [&] {
             Menu(main, "alt+f", "r");
             ASSERT_TRUE(opens(kPageSetup));
             S::Keys(dialog, "alt+o");
             ASSERT_TRUE(Gone(kPageSetup));
         }},
        {"File > Print Preview",
         [&] {
             Menu(main, "alt+f", "v");
             ASSERT_TRUE(opens(kPreview));
             EXPECT_TRUE(Active(dialog)) << "Print Preview did not open active";
         }},
        {"Print Preview: zoom in",
         [&] {
             // Compares the whole window, since zooming redraws the page in it; the deadline of
             // Changes leaves time for the drawing.
             EXPECT_TRUE(Changes([&] { return S::Pixels(dialog); }, [&] { ClickFromEdges(dialog, 535, 21); }));
         }},
        {"Print Preview: zoom out",
         [&] {
             EXPECT_TRUE(Changes([&] { return S::Pixels(dialog); }, [&] { ClickFromEdges(dialog, 401, 21); }));
         }},
        {"Print Preview: Print",
         [&] {
             ClickFromEdges(dialog, 27, 21);
             // This Print dialog lies over the preview and goes into box; dialog stays the
             // preview, which is closed two presses later.
             ASSERT_TRUE(brings(kPrint)) << "the preview's Print opened no Print dialog";
         }},
        {"Print (of Print Preview): Cancel",
         [&] {
             S::Keys(box, "alt+c");
             ASSERT_TRUE(Gone(kPrint));
             EXPECT_TRUE(Shown(kPreview));
         }},
        {"Print Preview: Close",
         [&] {
             S::Keys(dialog, "alt+c");
             ASSERT_TRUE(Gone(kPreview));
         }},
        {"File > Print Preview again, Escape",
         [&] {
             Menu(main, "alt+f", "v");
             ASSERT_TRUE(opens(kPreview));
             // Required here, where the first preview only expected it: the Escape below names no
             // window and would go elsewhere if the preview were not active.
             ASSERT_TRUE(Active(dialog)) << "Print Preview did not open active";
             S::Capture({"xdotool", "key", "Escape"});
             ASSERT_TRUE(Gone(kPreview)) << "Escape did not close Print Preview";
         }},
        {"tool bar: Connect", [&] { connectAndAnswer([&] { ClickTool(main, kToolConnect); }); }},
        {"tool bar: Disconnect",
         [&] {
             ClickTool(main, kToolDisconnect);
             // The port's descriptor may be closed a little after the click, so this waits instead
             // of looking once.
             ASSERT_TRUE(S::WaitUntil([&] { return !sweep.HoldsPort(); }));
         }},
        {"Comm > Connect", [&] { connectAndAnswer([&] { Menu(main, "alt+c", "c"); }); }},
        {"View > NMEA Transmitted Sentences",
         [&] {
             Menu(main, "alt+v", "Return");
             ASSERT_TRUE(opens(kMonitor));
         }},
        {"NMEA Transmitted Sentences: OK",
         [&] {
             ClickAt(dialog, 163, 191, 327, 205);
             ASSERT_TRUE(Gone(kMonitor));
         }},
        {"Config > Sensor Configuration",
         [&] {
             Menu(main, "alt+o", "Return");  // the first item: Send Configuration shares its mnemonic
             ASSERT_TRUE(opens(kSensorConfig));
         }},
        commandButton("Reset Unit", 44, 205, kReset),
        commandButton("Reset NonVol", 110, 205, kNonVolReset),
        commandButton("Set Autolocate", 44, 227, kAutolocate),
        commandButton("Test Mode", 110, 227, kTestMode),
        // The arrows of the two numbers: the number beside them changes.
        {"Sensor Configuration: NMEA Output Time's +",
         [&] {
             // Reads the number's field, 26 by 12 units at (71, 94), and clicks the arrow to its
             // right at (117, 100). The value itself is not read; a difference in the pixels is
             // the proof.
             EXPECT_TRUE(Changes([&] { return PixelsAt(dialog, 71, 94, 26, 12, 304, 311); },
                                 [&] { ClickAt(dialog, 117, 100, 304, 311); }));
         }},
        {"Sensor Configuration: PPS Length's +",
         [&] {
             EXPECT_TRUE(Changes([&] { return PixelsAt(dialog, 71, 161, 26, 12, 304, 311); },
                                 [&] { ClickAt(dialog, 117, 167, 304, 311); }));
         }},
        {"Sensor Configuration: OK, with a latitude of 100 degrees",
         [&] {
             // The click puts the focus in the latitude's field; ctrl+a and the typing then
             // replace its contents. 100 is one more than the highest value the box's message
             // names.
             ClickAt(dialog, 206, 191, 304, 311);
             S::Capture({"xdotool", "key", "--clearmodifiers", "ctrl+a"});
             S::Capture({"xdotool", "type", "100"});
             ClickAt(dialog, 85, 295, 304, 311);
             ASSERT_TRUE(asks(kProgram, "Please enter an integer between 0 and 99.")) << "OK took the latitude";
         }},
        {"Please enter an integer between 0 and 99.: OK",
         [&] {
             S::Keys(box, "alt+o");
             ASSERT_TRUE(Gone(kQuestion));
             // The refused OK must leave the dialog open, as the next press cancels it.
             EXPECT_TRUE(Shown(kSensorConfig));
         }},
        {"Sensor Configuration: Cancel",
         [&] {
             // Cancel, so the latitude of 100 does not reach the later presses that answer this
             // dialog with OK.
             ClickAt(dialog, 219, 295, 304, 311);
             ASSERT_TRUE(Gone(kSensorConfig));
         }},
        {"tool bar: Sensor Configuration",
         [&] {
             ClickTool(main, kToolSensorConfig);
             ASSERT_TRUE(opens(kSensorConfig));
         }},
        {"Sensor Configuration: Reset Unit, the sensor dropping its echoes",
         [&] {
             // Without echoes Reset Unit keeps waiting, which holds Please Wait on screen long
             // enough for its Cancel to be pressed.
             ASSERT_EQ(sweep.Tell("drop-echoes 1000"), "ok");
             const int before = sweep.Received(kReset);
             ClickAt(dialog, 44, 205, 304, 311);
             // Please Wait goes into box, so dialog is still Sensor Configuration when the command
             // has ended.
             ASSERT_TRUE(brings(kPleaseWait)) << "no Please Wait";
             ASSERT_TRUE(S::WaitUntil([&] { return sweep.Received(kReset) > before; }));
         }},
        {"Please Wait: Cancel",
         [&] {
             ClickAt(box, 150, 50, 300, 63);
             ASSERT_TRUE(asks("Reset fail", "Reset did not succeed.")) << "Cancel did not end Reset Unit";
         }},
        {"Reset fail: OK",
         [&] {
             S::Keys(box, "alt+o");
             ASSERT_TRUE(Gone("^Reset fail$"));
             ASSERT_TRUE(Gone(kPleaseWait));
             EXPECT_TRUE(Shown(kSensorConfig));
             // Has to be undone before the later commands that talk to the sensor.
             ASSERT_EQ(sweep.Tell("drop-echoes 0"), "ok");
         }},
        {"Sensor Configuration: OK",
         [&] {
             ClickAt(dialog, 85, 295, 304, 311);
             ASSERT_TRUE(Gone(kSensorConfig));
         }},
        {"Config > NMEA Sentence Selections",
         [&] {
             Menu(main, "alt+o", "n");
             ASSERT_TRUE(opens(kSelections));
         }},
        {"NMEA Sentence Selections: Reset...",
         [&] {
             ClickAt(dialog, 29, 100, 155, 114);
             // Taken into box, so that dialog remains NMEA Sentence Selections for the presses
             // after this one.
             ASSERT_TRUE(brings(kResetSelection));
         }},
        {"Reset Selection to...: Cancel",
         [&] {
             ClickAt(box, 119, 54, 178, 67);
             ASSERT_TRUE(Gone(kResetSelection));
         }},
        {"NMEA Sentence Selections: Reset..., Reset Selection to...: OK",
         [&] {
             ClickAt(dialog, 29, 100, 155, 114);
             ASSERT_TRUE(brings(kResetSelection));
             ClickAt(box, 59, 54, 178, 67);
             ASSERT_TRUE(Gone(kResetSelection));
             EXPECT_TRUE(Shown(kSelections));
         }},
        {"NMEA Sentence Selections: Cancel",
         [&] {
             ClickAt(dialog, 78, 100, 155, 114);
             ASSERT_TRUE(Gone(kSelections));
         }},
        {"Config > NMEA Sentence Selections, OK",
         [&] {
             Menu(main, "alt+o", "n");
             ASSERT_TRUE(opens(kSelections));
             ClickAt(dialog, 126, 100, 155, 114);
             ASSERT_TRUE(Gone(kSelections));
         }},
        {"Config > Get Configuration from GPS",
         [&] {
             Menu(main, "alt+o", "g");
             // A new document, named once the download has ended.
             ASSERT_TRUE(S::WaitForName(main, kNewTitle, kLinkMs))
                 << S::WindowName(main);
             ASSERT_TRUE(Gone(kPleaseWait));
         }},
        {"Config > Send Configuration to GPS",
         [&] {
             // The comma matters: "$PVDRC1X" is the sentence the download below is recognised by,
             // and would otherwise be counted as an upload.
             const int before = sweep.Received("$PVDRC1,");
             Menu(main, "alt+o", "Down Down Down Return");  // Sensor Configuration shares its mnemonic
             ASSERT_TRUE(S::WaitUntil([&] { return sweep.Received("$PVDRC1,") > before && !Visible(kPleaseWait); },
                                      kLinkMs))
                 << "the configuration did not reach the sensor";
         }},
        {"tool bar: Get Configuration (the document came from the sensor)",
         [&] {
             ClickTool(main, kToolGetConfig);
             // A downloaded document has no file, so replacing it brings the question about
             // saving, although it was also just sent to the sensor.
             ASSERT_TRUE(asks(kProgram, kSaveChanges));
         }},
        {"Save changes to GPSTUNE? (of Get Configuration): No",
         [&] {
             // Counted before No is pressed, as the download starts on that answer.
             const int before = sweep.Received("$PVDRC1X");
             S::Keys(box, "alt+n");
             ASSERT_TRUE(S::WaitUntil([&] { return sweep.Received("$PVDRC1X") > before && !Visible(kPleaseWait); },
                                      kLinkMs))
                 << "no download";
         }},
        {"tool bar: Send Configuration",
         [&] {
             const int before = sweep.Received("$PVDRC1,");
             ClickTool(main, kToolSendConfig);
             ASSERT_TRUE(S::WaitUntil([&] { return sweep.Received("$PVDRC1,") > before && !Visible(kPleaseWait); },
                                      kLinkMs))
                 << "the configuration did not reach the sensor";
         }},
        {"Comm > Disconnect",
         [&] {
             // Leaves the port closed, so that the next press is a fresh attempt to connect.
             Menu(main, "alt+c", "d");
             ASSERT_TRUE(S::WaitUntil([&] { return !sweep.HoldsPort(); }));
         }},
        {"Comm > Connect, the sensor silent",
         [&] {
             // Set before the command, so that the attempt finds a sensor that does not answer and
             // ends in the Connection Fail box.
             ASSERT_EQ(sweep.Tell("silent on"), "ok");
             Menu(main, "alt+c", "c");
             ASSERT_TRUE(asks("Manual Baud Rate Detection", kConnectionFail, kLinkMs));
         }},
        {"Connection Fail: Retry",
         [&] {
             S::Keys(box, "alt+r");
             // The new box looks just like the old one. NextBox accepts it because its text was
             // printed again and its window id is another.
             ASSERT_TRUE(asks("Manual Baud Rate Detection", kConnectionFail, kLinkMs)) << "Retry did not try again";
         }},
        {"Connection Fail: Cancel",
         [&] {
             S::Keys(box, "alt+c");
             ASSERT_TRUE(Gone("^Manual Baud Rate Detection$"));
             EXPECT_FALSE(sweep.HoldsPort());
             // The sensor has to answer again before the next press, which connects on its own.
             ASSERT_EQ(sweep.Tell("silent off"), "ok");
         }},
        {"Config > Switch to Veldor Mode (it connects first)",
         [&] {
             Menu(main, "alt+o", "v");
             ASSERT_TRUE(asks(kAutoBaud, kConnected)) << "no connection";
         }},
        {"Connection Success: OK, the switch goes on",
         [&] {
             S::Keys(box, "alt+o");
             // Both are needed: the sensor has changed its mode and Gpstune has let go of the
             // port. Update Software later connects anew.
             ASSERT_TRUE(S::WaitUntil([&] { return sweep.SensorIs("mode=binary") && !sweep.HoldsPort(); }));
         }},
        {"Config > Switch to NMEA Mode",
         [&] {
             Menu(main, "alt+o", "m");
             ASSERT_TRUE(asks(kInformation, kNmeaNotice));
         }},
        {"Switch to NMEA Mode's notice: OK, the scan",
         [&] {
             S::Keys(box, "alt+o");
             // OK starts a scan, which is given the longer kLinkMs instead of the usual deadline.
             ASSERT_TRUE(asks(kInformation, kAttemptFinished, kLinkMs));
         }},
        {"Attempt finished.: OK",
         [&] {
             S::Keys(box, "alt+o");
             ASSERT_TRUE(Gone("^Information$"));
             EXPECT_TRUE(sweep.SensorIs("mode=nmea"));
         }},
        {"Config > Update Software",
         [&] {
             Menu(main, "alt+o", "d");
             ASSERT_TRUE(asks(kInformation, kUpdateNotice));
         }},
        {"Update Software's notice: OK (it connects)",
         [&] {
             S::Keys(box, "alt+o");
             ASSERT_TRUE(asks(kAutoBaud, kConnected)) << "no connection";
         }},
        {"Connection Success: OK, the region file is asked for",
         [&] {
             S::Keys(box, "alt+o");
             ASSERT_TRUE(opens(kOpen));
             // The switch to binary comes before the question for the file, so cancelling later
             // has a mode to switch back from.
             EXPECT_TRUE(sweep.SensorIs("mode=binary"));
         }},
        {"Open (the region file): Open (region.rgn)",
         [&] {
             // Two file boxes titled Open follow each other. The first one's id is kept so that
             // the wait below does not take it for the second while it is closing.
             const std::string first = dialog;
             ChooseFile(dialog, region, "alt+o");
             ASSERT_TRUE(S::WaitUntil([&] {
                 dialog = S::WaitForWindow(kOpen, true, 100);
                 return !dialog.empty() && dialog != first;
             })) << "the updater was not asked for";
         }},
        {"Open (the updater): Cancel",
         [&] {
             S::Keys(dialog, "alt+c");
             // Cancelling the updater does not end the command: it goes on to bring the sensor
             // back to NMEA mode, with the same notice and scan as the menu command.
             ASSERT_TRUE(asks(kInformation, kNmeaNotice)) << "no switch back to NMEA mode";
         }},
        {"Switch to NMEA Mode's notice (of Update Software): OK, the scan",
         [&] {
             S::Keys(box, "alt+o");
             ASSERT_TRUE(asks(kInformation, kAttemptFinished, kLinkMs));
         }},
        {"Attempt finished. (of Update Software): OK",
         [&] {
             S::Keys(box, "alt+o");
             ASSERT_TRUE(Gone("^Information$"));
             EXPECT_TRUE(sweep.SensorIs("mode=nmea"));
         }},
        // The bars go and come back: the pixels where they are change.
        {"View > Toolbar (hidden)",
         [&] { EXPECT_TRUE(Changes([&] { return S::Pixels(main, 0, 30, 200, 30); }, [&] { Menu(main, "alt+v", "t"); })); }},
        {"View > Toolbar (shown)",
         [&] { EXPECT_TRUE(Changes([&] { return S::Pixels(main, 0, 30, 200, 30); }, [&] { Menu(main, "alt+v", "t"); })); }},
        {"View > Status Bar (hidden)",
         [&] { EXPECT_TRUE(Changes(statusBar, [&] { Menu(main, "alt+v", "s"); })); }},
        {"View > Status Bar (shown)",
         [&] { EXPECT_TRUE(Changes(statusBar, [&] { Menu(main, "alt+v", "s"); })); }},
    };

    // The two callbacks are what PressEach checks Gpstune with: whether the process still runs,
    // and what it has written to standard error.
    PressEach(presses, [&] { return ProcessRunning(gpstune.Pid()); }, [&] { return gpstune.Errors(); });
    // A fatal failure inside PressEach returns from that function alone, so it is looked for here;
    // exiting makes sense only with a running program and known windows.
    if (HasFatalFailure() || !ProcessRunning(gpstune.Pid())) return;

    // Exit, last: the document came from the sensor and was sent, not saved.
    Menu(main, "alt+f", "x");
    ASSERT_TRUE(asks(kProgram, kSaveChanges));
    // No lets Gpstune exit without a file box, which would keep it running.
    S::Keys(box, "alt+n");
    EXPECT_EQ(gpstune.Stop(0), 0) << "Gpstune did not exit";
    // Read again after the exit, so that complaints made while closing down count as well.
    EXPECT_EQ(GtkComplaints(gpstune.Errors()), "");
    // The sensor is told to quit after Gpstune has ended, so its port does not vanish under a
    // running program.
    sensor.Command("quit");
    EXPECT_EQ(sensor.Stop(0), 0);
}

}  // namespace
