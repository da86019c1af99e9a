// Voltwin's start-up in-process: the default settings file, start-up
// failures that end the program, the dialog's first contents and the
// reading font.
#include <unistd.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <functional>

#include "platform/ui/ui_label.h"

#include "tests/voltwin/voltwin_fixture.h"

namespace {

using StartUp = VoltwinTest;

// Start is given no command line here, so the settings come from defaults, and exactly one box may
// appear. The box's time is compared to the second, which works only because the clock the program
// sees is fixed.
TEST_F(StartUp, WithoutSettingsWritesTheDefaultFileWarnsAndShowsFourStoppedRows) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "KVRxTN Digital Volt Meter");
    EXPECT_EQ(recorder.boxes[0].text,
              "Warning occurred on 08/30/10 at 14:05:09\n\nNo ini file       \n\n"
              "  ... saving settings to default ini file\n  ... running with defaults\n\n");
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // file starts with this text.
    EXPECT_EQ(ReadWholeFile("VmxSetupDefault.ini").rfind("; *** This file is generated automatically", 0), 0u);
    EXPECT_EQ(dialog->GetTitle(), "USB VMX VmxSetupDefault.ini - Stopped");

    // Control ids run in steps of three, one title, one reading and one unit per row: row 2's
    // reading is VoltwinData0Ctl + 6. All eight rows have controls, and those of rows 4 to 7 must
    // exist but stay hidden.
    for (int row = 0; row < 8; ++row) {
        const bool inUse = row < 4;
        for (int id : {VoltwinTitle0Ctl + 3 * row, VoltwinData0Ctl + 3 * row, VoltwinUnits0Ctl + 3 * row})
            EXPECT_EQ(dialog->Control(id)->IsShown(), inUse) << "control " << id << " of row " << row;
        if (!inUse) continue;
        EXPECT_EQ(Text(VoltwinTitle0Ctl + 3 * row), wxString::Format("Channel  %d", row));
        EXPECT_EQ(Text(VoltwinData0Ctl + 3 * row), "+0.00000");
        EXPECT_EQ(Text(VoltwinUnits0Ctl + 3 * row), "Volts");
    }
    EXPECT_EQ(Text(VoltwinSampleCtl), "Sample #0");
    EXPECT_EQ(Text(VoltwinOutputFileCtl), "Output file = ./VmxData/YYYY-MM-DD-at-hh-mm-ss.asc");
    EXPECT_EQ(Text(VoltwinStatusCtl), "Power and Temperature unknown until running");
    EXPECT_EQ(Pane(0), "Ctrl+R acquire data, Ctrl+S stop, F1 help");
    EXPECT_EQ(Pane(1), "00:00:00");
    EXPECT_TRUE(MenuEnabled(VoltwinCmdRun));
    EXPECT_FALSE(MenuEnabled(VoltwinCmdStop));
    EXPECT_EQ(model.Requests(), 0) << "the board is left alone until Run";
}

TEST_F(StartUp, SettingsThatCannotBeUsedEndTheProgramWithTheirMessage) {
    struct Case {
        const char* legend;
        std::function<void()> prepare;
        const char* commandLine;
        // Its length is also the exact number of boxes expected. Only the ends are compared, so a
        // case may leave out the heading that precedes its message.
        std::vector<std::string> boxEnds;  // the end of each box's text, in order
    };
    const Case cases[] = {
        {"missing file",
         [] {},
         "missing.ini",
         {"Error occurred on 08/30/10 at 14:05:09\n\n"
          "ini file missing.ini does not exist     \n\n   Try again or run with no ini file\n"}},
        {"a bad value: the reader's report, then the end",
         [] { WriteWholeFile("bad.ini", "ChannelPlaces 0 = 11\n"); },
         "bad.ini",
         {"line 1 : channel places must be 1 to 10\n\nVmx will exit"}},
        {"a folder in place of the file: the parser's report ends it",
         [] { ASSERT_EQ(mkdir("folder.ini", 0755), 0); },
         "folder.ini",
         {"unable to open .ini file\n\nVmx will exit", "Can't open ini file folder.ini!\n"}},
    };
    for (const Case& c : cases) {
        // All cases share one recorder, so it is emptied first; otherwise the count below would
        // include the boxes of earlier cases.
        recorder.boxes.clear();
        c.prepare();
        EXPECT_EQ(Start(c.commandLine), nullptr) << c.legend;
        EXPECT_EQ(QuitCode(), 1) << c.legend;
        // This has to stop the test on a mismatch, because the loop below indexes the recorded
        // boxes by the expected count.
        ASSERT_EQ(recorder.boxes.size(), c.boxEnds.size()) << c.legend;
        for (size_t i = 0; i < c.boxEnds.size(); ++i) {
            EXPECT_TRUE(recorder.boxes[i].text.EndsWith(c.boxEnds[i])) << c.legend << ": " << recorder.boxes[i].text;
        }
        wxTheApp->OnRun();  // takes the quit request
    }
}

TEST_F(StartUp, WithoutTheFontFileTheBoxListsTheFoldersAndABoldMonospacedFontIsUsed) {
    // The removal must succeed: it proves that the font file was in the folder, so the box below
    // results from its absence.
    ASSERT_EQ(remove(VOLTWIN_FONT_FILE), 0);
    // An empty settings file is enough to avoid the box about a missing one, which leaves the font
    // box as the only one.
    WriteWholeFile("test.ini", "");
    ASSERT_NE(Start("test.ini"), nullptr);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string data = getenv("KVRXTN_HOME");
    EXPECT_EQ(recorder.boxes[0].text,
              "AddFontResource could not find font named Letter Gothic MT Bold\n"
              "with font file Lcb_____.ttf in any of the following directories:\n   " +
                  std::string(cwd) + "\n   " + data + "/VMX\n   /usr/local/share/fonts\n   " + getenv("HOME") +
                  "/.local/share/fonts\nSo VMX is using a default font instead.\n");

    const wxFont font = dialog->Control(VoltwinData0Ctl)->GetFont();
    EXPECT_EQ(font.GetFaceName(), "DejaVu Sans Mono");
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    // Hidden rows are checked too, since all eight reading controls must get the same substitute
    // font.
    for (int row = 0; row < 8; ++row) EXPECT_EQ(dialog->Control(VoltwinData0Ctl + 3 * row)->GetFont(), font);
}

// The rightmost column where the label draws text, -1 when it draws none.
int RightmostInkColumn(const UiLabel& label) {
    const wxSize size = label.GetClientSize();
    wxBitmap bitmap(size);
    {
        // The inner block destroys the DC before the bitmap is converted: a bitmap should not be
        // read while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        label.Draw(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int x = size.x - 1; x >= 0; --x) {
        for (int y = 0; y < size.y; ++y) {
            // Green above 128 counts as ink, so this works only for light text on a dark
            // background. Scanning from the right makes the first hit the answer.
            if (image.GetGreen(x, y) > 128) return x;
        }
    }
    return -1;
}

// The four reading boxes are one size, and readings of different widths end
// at the same margin, half a character off the right edge.
TEST_F(StartUp, TheReadingBoxesAreEqualAndReadingsOfAnyWidthEndAtTheRightMargin) {
    // Places is the whole width and digits the decimals. Channel 1 gets about 2 V, and "+2.00"
    // needs five characters where three are allowed, hence "# too big". Channel 3 pads the nine
    // characters of "-8.000000" to ten. Channel 0 keeps the default format.
    ASSERT_NE(StartWith("ChannelPlaces 1 = 3\nChannelDigits 1 = 2\nChannelPlaces 2 = 4\nChannelDigits 2 = 1\n"
                        "ChannelPlaces 3 = 10\nChannelDigits 3 = 6\n"),
              nullptr);
    SetInputs(-1048576, 2097152, 0, -8388607);
    Command(VoltwinCmdRun);
    // The timer handler is called directly, so the new readings are in the labels before the
    // checks, without waiting for a real tick.
    dialog->OnTimer();
    const char* readings[] = {"-1.00000", "# too big", "+0.0", " -8.000000"};
    const wxSize size = dialog->Control(VoltwinData0Ctl)->GetSize();
    for (int row = 0; row < 4; ++row) {
        auto* reading = static_cast<UiLabel*>(dialog->Control(VoltwinData0Ctl + 3 * row));
        EXPECT_EQ(reading->GetSize(), size) << "row " << row;
        ASSERT_EQ(reading->GetLabel(), readings[row]) << "row " << row;
        const int charWidth = reading->GetCharWidth();
        // The number of blank columns right of the last ink: with a width of 200 and ink ending at
        // column 192, it is 7. A label without ink gives -1 and so the full width, which fails the
        // upper bound.
        const int margin = reading->GetClientSize().x - 1 - RightmostInkColumn(*reading);
        EXPECT_GE(margin, charWidth / 2) << "row " << row << ": " << readings[row];
        // Both halves are integer divisions: a character width of 15 accepts margins from 7 to 13.
        // The slack allows for the blank edge inside a glyph's cell.
        EXPECT_LT(margin, charWidth / 2 + charWidth / 2) << "row " << row << ": " << readings[row];
    }
}

// Every text of the window fits its control as the user sees it: shown after
// start-up, stopped and then with the readings of a run.
TEST_F(StartUp, TextsFitTheirControlsAsShownStoppedAndRunning) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(dialog->IsShown());
    UiTestSettle();
    // The helper's result names the texts that are too large, so comparing it with "" prints them
    // on failure. The check is repeated after Run because the readings change then.
    EXPECT_EQ(UiTextsThatDoNotFit(*dialog->Panel()), "") << "stopped";
    SetInputs(-1048576, 2097152, 0, -8388607);
    Command(VoltwinCmdRun);
    dialog->OnTimer();
    UiTestSettle();
    EXPECT_EQ(UiTextsThatDoNotFit(*dialog->Panel()), "") << "running";
}

// A height fits when ten character widths are within the area's width and the character height is
// within its height; equality is enough. The fitting takes the measuring as a function, so no
// window or real font is needed.
TEST(DataFontFit, TriesAtMostFourHeightsEachNineTenthsOfTheLast) {
    struct Case {
        const char* legend;
        wxSize area;
        std::function<wxSize(int)> measure;  // character width and height of a pixel height
        int height;
        bool fits;
        std::vector<int> tried;
    };
    // Each height is nine tenths of the previous one, cut to a whole number: 40, 36, 32 (from
    // 32.4), 28 (from 28.8). In the second case 40 gives 10 * 32 = 320, over 300, while 36 gives
    // 10 * 28 = 280. In the third the measured heights are 45, 41 and 37, and only 37 is within
    // 40.
    const Case cases[] = {
        {"fits at the control's height", {400, 40}, [](int h) { return wxSize(h * 6 / 10, h); }, 40, true, {40}},
        {"too wide: smaller until ten characters fit",
         {300, 40},
         [](int h) { return wxSize(h * 8 / 10, h); },
         36,
         true,
         {40, 36}},
        {"the face is taller than asked",
         {400, 40},
         [](int h) { return wxSize(h / 2, h + 5); },
         32,
         true,
         {40, 36, 32}},
        {"never fits: the fourth height is kept",
         {100, 40},
         [](int h) { return wxSize(h, h); },
         28,
         false,
         {40, 36, 32, 28}},
    };
    for (const Case& c : cases) {
        std::vector<int> tried;
        // The wrapper notes each height before measuring it, so the order and number of attempts
        // can be compared, including that none follows the first fit.
        const VoltwinFontFit fit = VoltwinFitDataFont(c.area, [&](int h) {
            tried.push_back(h);
            return c.measure(h);
        });
        EXPECT_EQ(fit.pixelHeight, c.height) << c.legend;
        EXPECT_EQ(fit.fits, c.fits) << c.legend;
        EXPECT_EQ(tried, c.tried) << c.legend;
        // The reported size must be the measured one, not the height asked for: 37 for a pixel
        // height of 32 in the third case. It must also belong to the height kept when nothing
        // fits.
        EXPECT_EQ(fit.charHeight, c.measure(fit.pixelHeight).y) << c.legend;
        EXPECT_EQ(fit.tenWidths, 10 * c.measure(fit.pixelHeight).x) << c.legend;
    }
}

}  // namespace
