// Plotwin's sweep through its commands in one start under openbox: every menu
// command pressed through the menu bar, every button of every dialog pressed
// (clicked; in the toolkit's file dialog by its Alt key), message boxes
// included, each dialog then closed by a button, Escape, Enter or its close
// box, and File > Exit last. After each press the program runs, its standard
// error holds no GTK complaint, and the press led where it should: a window
// opened or closed, or the status bar changed. The windows whose place the
// program keeps (Display Settings, Help Contents, the help topic) are moved,
// the topic also resized, and must come back so when they are opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Utilities/View/plotwin/about_dialog.h"
#include "Utilities/View/plotwin/display_settings_dialog.h"
#include "Utilities/View/plotwin/goto_dialog.h"
#include "Utilities/View/plotwin/help_topics.h"
#include "Utilities/View/scangen/scan_generator.h"
#include "tests/support/child_process.h"
#include "tests/support/press_sweep.h"
#include "tests/support/test_files.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;
using Place = std::array<int, 4>;  // x, y, width, height

const char kMain[] = "^Plotwin - .*";
const char kShowing16[] = "Plotwin - Showing 16 bits - Single file name";
const char kBoxOrMenu[] = "^Plotwin$";  // the program's message boxes, and the menus of its menu bar
const char kFileDialog[] = "^Open Data File$";
const char kSettings[] = "^Display Settings$";
const char kGoTo[] = "^Go To Point$";
const char kContents[] = "^Help Contents$";  // also the title of its own help topic
const char kAbout[] = "^About Plotwin$";
const char kDisplayTopic[] = "^Options, Display$";
const char kGoToTopic[] = "^View, Go To Point$";
const char kOverviewTopic[] = "^Plotwin Overview$";

// The visible windows whose whole name matches.
std::vector<std::string> Visible(const std::string& pattern) {
    std::istringstream ids(S::Capture({"xdotool", "search", "--onlyvisible", "--name", pattern}));
    std::vector<std::string> windows;
    for (std::string id; std::getline(ids, id);) windows.push_back(id);
    return windows;
}

bool IsVisible(const std::string& window, const std::string& pattern) {
    const std::vector<std::string> windows = Visible(pattern);
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Waits for a visible window of that name other than other: window is it, or "".
void Opens(const std::string& pattern, std::string& window, const std::string& other = "") {
    window.clear();
    S::WaitUntil([&] {
        for (const std::string& found : Visible(pattern)) {
            if (found != other) window = found;
        }
        return !window.empty();
    });
    ASSERT_FALSE(window.empty()) << "no window " << pattern << " opened";
}

void Closes(const std::string& window, const std::string& pattern) {
    EXPECT_TRUE(S::WaitUntil([&] { return !IsVisible(window, pattern); })) << pattern << " did not close";
}

// Opens a menu of the menu bar with Alt and its letter, then presses a key in
// it (the item's letter) and waits until the menu has gone.
void PressMenu(const std::string& main, const std::string& menuLetter, const std::string& itemKey) {
    S::Keys(main, "alt+" + menuLetter);
    std::string menu;
    Opens(kBoxOrMenu, menu);
    S::Capture({"xdotool", "key", "--clearmodifiers", itemKey});
    ASSERT_TRUE(S::WaitUntil([&] { return !IsVisible(menu, kBoxOrMenu); })) << "the menu did not close";
}

// Waits until the program has handled what was pressed before: it opens a menu
// (closed again with Escape) only then.
void WaitUntilHandled(const std::string& main) { PressMenu(main, "h", "Escape"); }

// Clicks the centre of a control of a dialog made from a template. The pointer
// comes from the dialog's corner, so that the control sees it enter: one that
// was under a still pointer while another window was modal misses a click.
void Click(const std::string& dialog, const UiDialogTemplate& resource, int controlId) {
    const UiControlTemplate* end = resource.controls + resource.controlCount;
    const UiControlTemplate* control =
        std::find_if(resource.controls, end, [&](const UiControlTemplate& c) { return c.id == controlId; });
    ASSERT_NE(control, end) << "no control " << controlId << " in " << resource.caption;
    const auto [width, height] = S::WindowSize(dialog);
    const int x = width * (2 * control->x + control->width) / (2 * resource.width);
    const int y = height * (2 * control->y + control->height) / (2 * resource.height);
    S::Capture({"xdotool", "mousemove", "--sync", "--window", dialog, "1", "1"});
    S::Capture({"xdotool", "mousemove", "--sync", "--window", dialog, std::to_string(x), std::to_string(y), "click",
                "1"});
}

// Clicks a control and waits until the dialog shows the change.
void Toggle(const std::string& dialog, const UiDialogTemplate& resource, int controlId) {
    const std::string before = S::Pixels(dialog);
    Click(dialog, resource, controlId);
    EXPECT_TRUE(S::WaitUntil([&] { return S::Pixels(dialog) != before; })) << "the click changed nothing";
}

// Clicks a message box's OK button, which spans the bottom of the box.
void ClickBoxOk(const std::string& box) {
    const auto [width, height] = S::WindowSize(box);
    S::Capture({"xdotool", "mousemove", "--sync", "--window", box, "1", "1"});
    S::Capture({"xdotool", "mousemove", "--sync", "--window", box, std::to_string(width / 2),
                std::to_string(height - 16), "click", "1"});
    Closes(box, kBoxOrMenu);
}

// Closes a window as its close box does.
void CloseBox(const std::string& window, const std::string& pattern) {
    S::Capture({"wmctrl", "-i", "-c", window});
    Closes(window, pattern);
}

// Moves a window's frame to x, y (and resizes it when width is not 0); its place then.
Place MoveTo(const std::string& window, int x, int y, int width = 0, int height = 0) {
    if (width != 0) S::Capture({"xdotool", "windowsize", "--sync", window, std::to_string(width), std::to_string(height)});
    S::Capture({"xdotool", "windowmove", "--sync", window, std::to_string(x), std::to_string(y)});
    return S::WindowPlace(window);
}

// The status bar right of its first pane (which shows the menus' prompts).
std::string StatusInfo(const std::string& main) {
    constexpr int kFirstPane = 330;
    constexpr int kBar = 30;
    const auto [width, height] = S::WindowSize(main);
    return S::Pixels(main, kFirstPane, height - kBar, width - kFirstPane, kBar);
}

// Presses a menu command and waits until the status bar shows its effect.
void PressMenuForStatus(const std::string& main, const std::string& menuLetter, const std::string& itemLetter) {
    const std::string before = StatusInfo(main);
    PressMenu(main, menuLetter, itemLetter);
    EXPECT_TRUE(S::WaitUntil([&] { return StatusInfo(main) != before; })) << "the status bar did not change";
}

// Replaces the text of a dialog's focused field.
void TypeInto(const std::string& dialog, const std::string& text) {
    S::Keys(dialog, "ctrl+a");
    S::Capture({"xdotool", "type", "--delay", "20", text});
}

// Types a file's path into the file dialog and presses Open.
void OpenFile(const std::string& fileDialog, const std::string& file) {
    S::Keys(fileDialog, "ctrl+l");
    S::Capture({"xdotool", "type", "--delay", "20", std::filesystem::absolute(file).string()});
    S::Capture({"xdotool", "key", "--clearmodifiers", "alt+o"});
}

TEST(PlotwinSweep, EveryCommandAndEveryDialogButtonOnce) {
    setenv("KVRXTN_LOG_STDERR", "1", 1);
    ScanGenOptions options;
    options.points = 5000;
    std::string error;
    ASSERT_EQ(ScanGenWrite("scan.asc", options, &error), 1) << error;
    options.points = 200;  // the second Next runs past its end
    ASSERT_EQ(ScanGenWrite("short.asc", options, &error), 1) << error;
    WriteWholeFile("text.asc", "line 1\nline 2\nline 3\nline 4\n");
    S::Capture({"xdotool", "mousemove", "0", "0"});  // off the plot: the pointer's pane stays
    ChildProcess plotwin(PLOTWIN_PATH, {"scan.asc"});
    const std::string main = S::WaitForWindow(kMain, true);
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(S::WaitForName(main, kShowing16)) << S::WindowName(main);

    std::string settings, goTo, contents, topic, about, box, fileDialog;
    Place settingsLeft{}, contentsLeft{}, topicLeft{};
    const std::vector<SweepPress> presses = {
        {"Options > Display...",
         [&] {
             PressMenu(main, "o", "d");
             Opens(kSettings, settings);
             settingsLeft = MoveTo(settings, 400, 300);
         }},
        {"Display Settings > Clipping", [&] { Toggle(settings, kDisplayDialog, DisplayClippingBox); }},
        {"Display Settings > Auto DC Offset", [&] { Toggle(settings, kDisplayDialog, DisplayAutoDcBox); }},
        {"Display Settings > Monochrome", [&] { Toggle(settings, kDisplayDialog, DisplayMonochromeRadio); }},
        {"Display Settings > Blue", [&] { Toggle(settings, kDisplayDialog, DisplayMonochromeRadio + 2); }},
        {"Display Settings > Brown", [&] { Toggle(settings, kDisplayDialog, DisplayMonochromeRadio + 3); }},
        {"Display Settings > Green", [&] { Toggle(settings, kDisplayDialog, DisplayMonochromeRadio + 1); }},
        {"Display Settings > Help...",
         [&] {
             Click(settings, kDisplayDialog, DisplayHelpButton);
             Opens(kDisplayTopic, topic);
             topicLeft = MoveTo(topic, 150, 120, 520, 380);
         }},
        {"Options, Display > close box", [&] { CloseBox(topic, kDisplayTopic); }},
        {"Display Settings > Help... again",
         [&] {
             Click(settings, kDisplayDialog, DisplayHelpButton);
             Opens(kDisplayTopic, topic);
             EXPECT_EQ(S::WindowPlace(topic), topicLeft) << "the topic is not as it was left";
         }},
        {"Options, Display > Escape",
         [&] {
             S::Keys(topic, "Escape");
             Closes(topic, kDisplayTopic);
         }},
        {"Display Settings > OK",
         [&] {
             const std::string before = StatusInfo(main);
             Click(settings, kDisplayDialog, DisplayOkButton);
             Closes(settings, kSettings);
             EXPECT_TRUE(S::WaitUntil([&] { return StatusInfo(main) != before; })) << "Clipping and Auto DC not shown";
         }},
        {"Options > Display... again",
         [&] {
             PressMenu(main, "o", "d");
             Opens(kSettings, settings);
             EXPECT_EQ(S::WindowPlace(settings), settingsLeft) << "Display Settings is not where it was left";
         }},
        {"Display Settings > Cancel",
         [&] {
             Click(settings, kDisplayDialog, DisplayCancelButton);
             Closes(settings, kSettings);
         }},
        {"Options > Display..., Shift by 99, OK",
         [&] {
             PressMenu(main, "o", "d");
             Opens(kSettings, settings);
             TypeInto(settings, "99");
             Click(settings, kDisplayDialog, DisplayOkButton);
             Opens(kBoxOrMenu, box);
         }},
        {"the range box > OK",
         [&] {
             ClickBoxOk(box);
             EXPECT_TRUE(IsVisible(settings, kSettings)) << "Display Settings closed on a refused value";
         }},
        {"Display Settings > close box",
         [&] {
             CloseBox(settings, kSettings);
             EXPECT_EQ(S::WindowName(main), kShowing16);
         }},

        {"View > Go to...",
         [&] {
             PressMenu(main, "v", "g");
             Opens(kGoTo, goTo);
         }},
        {"Go To Point > Help",
         [&] {
             Click(goTo, kGoToDialog, GoToHelpButton);
             Opens(kGoToTopic, topic);
             EXPECT_EQ(S::WindowPlace(topic), topicLeft) << "the topic is not as it was left";
         }},
        {"View, Go To Point > close box", [&] { CloseBox(topic, kGoToTopic); }},
        {"Go To Point > Cancel",
         [&] {
             Click(goTo, kGoToDialog, GoToCancelButton);
             Closes(goTo, kGoTo);
         }},
        {"View > Go to... again",
         [&] {
             PressMenu(main, "v", "g");
             Opens(kGoTo, goTo);
         }},
        {"Go To Point > OK at point 1280",
         [&] {
             const std::string before = StatusInfo(main);
             TypeInto(goTo, "1280");
             Click(goTo, kGoToDialog, GoToOkButton);
             Closes(goTo, kGoTo);
             EXPECT_TRUE(S::WaitUntil([&] { return StatusInfo(main) != before; })) << "the point is not shown";
         }},
        {"View > Go to..., point 99999999999, OK",
         [&] {
             PressMenu(main, "v", "g");
             Opens(kGoTo, goTo);
             TypeInto(goTo, "99999999999");
             Click(goTo, kGoToDialog, GoToOkButton);
             Opens(kBoxOrMenu, box);
         }},
        {"the range box > OK",
         [&] {
             ClickBoxOk(box);
             EXPECT_TRUE(IsVisible(goTo, kGoTo)) << "Go To Point closed on a refused value";
         }},
        {"Go To Point > close box", [&] { CloseBox(goTo, kGoTo); }},
        {"View > Next", [&] { PressMenuForStatus(main, "v", "n"); }},
        {"View > Previous", [&] { PressMenuForStatus(main, "v", "p"); }},
        {"View > Status Bar (off)", [&] { PressMenuForStatus(main, "v", "b"); }},
        {"View > Status Bar (on)", [&] { PressMenuForStatus(main, "v", "b"); }},

        {"Options > Clipping", [&] { PressMenuForStatus(main, "o", "l"); }},
        {"Options > Auto DC offset", [&] { PressMenuForStatus(main, "o", "u"); }},
        {"Options > Reset DC offset",
         [&] {
             PressMenu(main, "o", "f");
             WaitUntilHandled(main);
         }},

        {"Help > Contents...",
         [&] {
             PressMenu(main, "h", "c");
             Opens(kContents, contents);
             contentsLeft = MoveTo(contents, 600, 150);
         }},
        {"Help Contents > Help...",
         [&] {
             Click(contents, kContentsDialog, HelpHelpButton);
             Opens(kContents, topic, contents);
             EXPECT_EQ(S::WindowPlace(topic), topicLeft) << "the topic is not as it was left";
         }},
        {"Help Contents (the topic) > Escape",
         [&] {
             S::Keys(topic, "Escape");
             Closes(topic, kContents);
             EXPECT_TRUE(IsVisible(contents, kContents));
         }},
        {"Help Contents > Display...",
         [&] {
             Click(contents, kContentsDialog, HelpDisplayButton);
             Opens(kOverviewTopic, topic);
             EXPECT_EQ(S::WindowPlace(topic), topicLeft) << "the topic is not as it was left";
         }},
        {"Plotwin Overview > close box", [&] { CloseBox(topic, kOverviewTopic); }},
        {"Help Contents > Close",
         [&] {
             Click(contents, kContentsDialog, HelpCloseButton);
             Closes(contents, kContents);
         }},
        {"Help > Contents... again",
         [&] {
             PressMenu(main, "h", "c");
             Opens(kContents, contents);
             EXPECT_EQ(S::WindowPlace(contents), contentsLeft) << "Help Contents is not where it was left";
         }},
        {"Help Contents > Display... again",
         [&] {
             Click(contents, kContentsDialog, HelpDisplayButton);
             Opens(kOverviewTopic, topic);
             EXPECT_EQ(S::WindowPlace(topic), topicLeft) << "the topic is not as it was left";
         }},
        {"Plotwin Overview > Enter",
         [&] {
             S::Keys(topic, "Return");
             Closes(topic, kOverviewTopic);
         }},
        {"Help Contents > close box", [&] { CloseBox(contents, kContents); }},
        {"Help > About Plotwin...",
         [&] {
             PressMenu(main, "h", "a");
             Opens(kAbout, about);
         }},
        {"About Plotwin > OK",
         [&] {
             Click(about, kAboutDialog, AboutOkButton);
             Closes(about, kAbout);
         }},
        {"Help > About Plotwin... again",
         [&] {
             PressMenu(main, "h", "a");
             Opens(kAbout, about);
         }},
        {"About Plotwin > close box", [&] { CloseBox(about, kAbout); }},
        {"F2",
         [&] {
             S::Keys(main, "F2");
             Opens(kBoxOrMenu, box);
         }},
        {"the F2 box > OK", [&] { ClickBoxOk(box); }},

        {"File > Open...",
         [&] {
             PressMenu(main, "f", "o");
             Opens(kFileDialog, fileDialog);
         }},
        {"Open Data File > Cancel",
         [&] {
             S::Keys(fileDialog, "alt+c");
             Closes(fileDialog, kFileDialog);
         }},
        {"File > Open... again",
         [&] {
             PressMenu(main, "f", "o");
             Opens(kFileDialog, fileDialog);
         }},
        {"Open Data File > close box", [&] { CloseBox(fileDialog, kFileDialog); }},
        {"File > Open..., Open short.asc",
         [&] {
             const std::string before = StatusInfo(main);
             PressMenu(main, "f", "o");
             Opens(kFileDialog, fileDialog);
             OpenFile(fileDialog, "short.asc");
             Closes(fileDialog, kFileDialog);
             EXPECT_TRUE(S::WaitUntil([&] { return StatusInfo(main) != before; })) << "the file is not shown";
         }},
        {"File > Open..., Open text.asc",
         [&] {
             PressMenu(main, "f", "o");
             Opens(kFileDialog, fileDialog);
             OpenFile(fileDialog, "text.asc");
             Opens(kBoxOrMenu, box);
         }},
        {"the box of a file that is no scan > OK", [&] { ClickBoxOk(box); }},
        {"View > Next, to point 128 of 200", [&] { PressMenuForStatus(main, "v", "n"); }},
        {"View > Next, past the end",
         [&] {
             PressMenu(main, "v", "n");
             Opens(kBoxOrMenu, box);
         }},
        {"the read failure box > OK", [&] { ClickBoxOk(box); }},
    };
    PressEach(presses, [&] { return ProcessRunning(plotwin.Pid()); }, [&] { return plotwin.Errors(); });
    if (HasFatalFailure() || !ProcessRunning(plotwin.Pid())) return;

    PressMenu(main, "f", "x");
    EXPECT_EQ(plotwin.Stop(0), 0);
}

}  // namespace
