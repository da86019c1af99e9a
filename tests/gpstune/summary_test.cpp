// The summary through a recording sink, on a device, printed to a file and
// previewed; extreme configurations drawn and every dialog opened with them.
#include <wx/dcmemory.h>
#include <wx/printdlg.h>

#include <cmath>
#include <limits>

#include "gpstune/app/config_summary.h"
#include "gpstune/app/summary_device.h"
#include "gpstune/core/sensor_tables.h"
#include "tests/gpstune/gpstune_fixture.h"
#include "tests/gpstune/recording_sink.h"

TEST(Summary, HeadsValuesWeightsAndColoursOnTheirCells) {
    SensorConfig config;
    // Degrees are padded to two digits for latitude and three for longitude, and minutes to two
    // digits with three decimals: 5 and 7.5 give 05 and 07.500, 12 and 0.25 give 012 and 00.250.
    // Hemisphere 1 draws S for the latitude; the longitude's hemisphere keeps its default, which
    // draws E.
    config.LatDegrees = 5;
    config.LatMinutes = 7.5f;
    config.LatHemisphere = 1;
    config.LonDegrees = 12;
    config.LonMinutes = 0.25f;
    config.PpsLengthCode = 4;
    config.BaudCode = 4;
    const RecordingSink sink = DrawRecorded(config, "site.cfg");
    struct Row {
        const char* legend;
        int column, row;
        SummaryWeight weight;
        uint32_t colour;
        const char* text;
    };
    const Row rows[] = {
        {"file head", 0, 0, SummaryWeight::Bold, SUMMARY_BLUE, "Configuration file:"},
        {"title", 21, 0, SummaryWeight::Normal, SUMMARY_BLUE, "site.cfg"},
        {"model", 21, 1, SummaryWeight::Normal, SUMMARY_BLUE, "GPS 73r"},
        {"section head", 0, 17, SummaryWeight::Bold, SUMMARY_BLACK, "GPS Configuration"},
        {"label", 2, 27, SummaryWeight::Bold, SUMMARY_BLUE, "Earth datum index:"},
        {"sentence head", 43, 3, SummaryWeight::Bold, SUMMARY_BLUE, "Sentences:"},
        {"baud", 21, 4, SummaryWeight::Normal, SUMMARY_BLUE, "9600 bps"},
        {"PPS length code 4", 21, 14, SummaryWeight::Normal, SUMMARY_BLUE, "100 msec"},
        {"latitude", 21, 23, SummaryWeight::Normal, SUMMARY_BLUE, "05\xC2\xB0 07.500' S"},
        {"longitude", 21, 24, SummaryWeight::Normal, SUMMARY_BLUE, "012\xC2\xB0 00.250' E"},
        {"datum", 21, 27, SummaryWeight::Normal, SUMMARY_BLUE, "WGS 84"},
    };
    for (const Row& row : rows) {
        // The map is searched directly because At() gives only the text, and the weight and colour
        // are checked too.
        const auto found = sink.cells.find({row.column, row.row});
        ASSERT_NE(found, sink.cells.end()) << row.legend;
        EXPECT_EQ(found->second.text, row.text) << row.legend;
        EXPECT_EQ(found->second.weight, row.weight) << row.legend;
        EXPECT_EQ(found->second.colour, row.colour) << row.legend;
    }
    EXPECT_EQ(sink.At(2, 28), "<none>") << "datum rows only for datum 96";
}

TEST(Summary, DeadReckoningIsRaisedForModel0AndNotForModel3) {
    SensorConfig config;
    // Drawing writes the raised value back into the configuration: with model 0, 0.2 becomes 1.0
    // both on the cell and in the field. Model 3 leaves 0.2 alone in both places.
    config.DeadReckonTime = 0.2f;
    EXPECT_EQ(DrawRecorded(config).At(21, 21), "1.0 sec");
    EXPECT_EQ(config.DeadReckonTime, 1.0f);
    config.SetModelDefaults(3);
    // Set again after SetModelDefaults, which loads the model's own DeadReckonTime over the
    // earlier value.
    config.DeadReckonTime = 0.2f;
    EXPECT_EQ(DrawRecorded(config).At(21, 21), "0.2 sec");
    EXPECT_EQ(config.DeadReckonTime, 0.2f);
}

TEST(Summary, SentenceListAndUserDatumRows) {
    SensorConfig config;
    // With every sentence on, the list starts under its head at row 4 and takes one row each, so
    // 14 sentences end at row 4 + 13 = 17 and row 18 stays undrawn.
    for (auto& enabled : config.SentenceEnabled) enabled = 1;
    config.DatumIndex = USER_DATUM_INDEX;
    config.DatumDF = 298.5;
    // -12.25 is exact in binary, so one decimal is a true tie between -12.2 and -12.3.
    config.DatumDZ = -12.25f;
    RecordingSink sink = DrawRecorded(config);
    EXPECT_EQ(sink.At(43, 4), "GPGGA");
    EXPECT_EQ(sink.At(43, 17), "GPGLL") << "all 14 reach row 17";
    EXPECT_EQ(sink.At(43, 18), "<none>");
    EXPECT_EQ(sink.At(21, 27), "User Defined");
    EXPECT_EQ(sink.At(2, 28), "DA:                  DF:");
    EXPECT_EQ(sink.At(27, 28), "298.500000000");
    EXPECT_EQ(sink.At(49, 29), "-12.2") << "%.1f rounds half to even in binary";

    for (auto& enabled : config.SentenceEnabled) enabled = 0;
    // Each drawing gets a new sink. Drawing twice into one would report every repeated cell, and
    // the old sentence rows would still be found.
    sink = DrawRecorded(config);
    EXPECT_EQ(sink.At(43, 4), "<none>");
}

TEST(Summary, ValuesOutsideTheirTablesDrawTheirFallbacks) {
    struct Row {
        const char* legend;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own change to the configuration.
        void (*change)(SensorConfig&);
        int row;
        const char* text;
    };
    // Not every fallback reads as an error. Datum and base model draw "Unknown" and a bad baud
    // code draws 0 bps, but fix mode 8 and DGPS mode -1 draw the name of a real setting.
    const Row rows[] = {
        {"datum 200", [](SensorConfig& c) { c.DatumIndex = 200; }, 27, "Unknown"},
        {"datum -1", [](SensorConfig& c) { c.DatumIndex = -1; }, 27, "Unknown"},
        {"base model 7", [](SensorConfig& c) { c.BaseModel = 7; }, 1, "Unknown"},
        {"baud code 12", [](SensorConfig& c) { c.BaudCode = 12; }, 4, "0 bps"},
        {"fix mode 8", [](SensorConfig& c) { c.FixMode = 8; }, 18, "3D Exclusively"},
        {"DGPS -1", [](SensorConfig& c) { c.DgpsMode = -1; }, 19, "Automatic"},
        {"altitude NaN", [](SensorConfig& c) { c.Altitude = std::numeric_limits<float>::quiet_NaN(); }, 25,
         "nan meters"},
    };
    for (const Row& row : rows) {
        // A new configuration for each row keeps one bad value from showing up in the next row's
        // drawing.
        SensorConfig config;
        row.change(config);
        EXPECT_EQ(DrawRecorded(config).At(21, row.row), row.text) << row.legend;
    }
}

TEST(Summary, TheDeviceSinkLaysCellsOutFromTheBoldFont) {
    // A bitmap behind a memory device gives real font metrics without a window.
    wxBitmap bitmap(800, 600);
    wxMemoryDC dc(bitmap);
    DcSummarySink sink(dc, SUMMARY_SCREEN_POINTS);
    EXPECT_GT(sink.CellSize().x, 3);
    EXPECT_GT(sink.CellSize().y, sink.CellSize().x);
    // The font is taken after the first sink has been built on the device, so the comparison at
    // the end concerns DrawSummaryOnDc alone.
    const wxFont before = dc.GetFont();
    SensorConfig config;
    DrawSummaryOnDc(dc, config, "x", SUMMARY_SCREEN_POINTS);
    EXPECT_EQ(dc.GetFont(), before) << "the device's font is restored";
}

using SummaryProgramTest = GpstuneTest;

TEST_F(SummaryProgramTest, PrintsOnePageToAFileSetsUpAndPreviews) {
    ASSERT_NE(Start(), nullptr);
    const std::string output = (std::filesystem::current_path() / "summary.ps").string();
    // The output name is set before the command, since the handler below accepts the print dialog
    // without filling anything in.
    frame->PrintData().SetFilename(output);
    script.Then([](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<wxPrintDialogBase*>(dialog), nullptr) << dialog->GetTitle();
        return wxID_OK;
    });
    Command(CmdPrint);
    EXPECT_EQ(script.Pending(), 0u);
    const std::string postscript = ReadWholeFile(output);
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the whole file.
    ASSERT_EQ(postscript.rfind("%!PS", 0), 0u) << postscript.substr(0, 40);
    size_t pages = 0;
    // Only a showpage at the start of a line counts as a page; the word inside a longer line, as
    // in a definition, does not. The search goes on one character past the last match.
    for (size_t at = postscript.find("\nshowpage"); at != std::string::npos; at = postscript.find("\nshowpage", at + 1)) {
        ++pages;
    }
    // A failure shows the last 400 characters. The size is checked first because the unsigned
    // subtraction would wrap for a shorter file and substr would throw.
    EXPECT_EQ(pages, 1u) << postscript.substr(postscript.size() > 400 ? postscript.size() - 400 : 0);
    EXPECT_NE(postscript.find("Configuration file:"), std::string::npos);
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();

    // Print Setup is wx's own page set-up dialog, modal like the others.
    script.Then([](wxDialog*) { return wxID_CANCEL; });
    Command(CmdPrintSetup);
    EXPECT_EQ(script.Pending(), 0u);

    Command(CmdPrintPreview);
    // The preview is not answered by a script like the dialogs above. It is found by its label
    // among the open windows and destroyed here so that it does not stay open after the test.
    wxWindow* preview = wxWindow::FindWindowByLabel("Print Preview");
    ASSERT_NE(preview, nullptr);
    preview->Destroy();
}

TEST_F(SummaryProgramTest, ExtremeConfigurationsDrawAndOpenEveryDialog) {
    ASSERT_NE(Start(), nullptr);
    const float extremes[] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f};
    const int16_t indices[] = {-1, 200};
    // Three float values and two indices make six rounds. The indices lie on either side of the
    // tables: -1 before the first entry and 200 past the datum table.
    for (float value : extremes) {
        for (int16_t index : indices) {
            // This is the program's own configuration, not a copy, so the view and the dialogs
            // work on the extreme values. All fields are assigned again in each round, since
            // drawing can change some of them.
            SensorConfig& c = Config();
            c.BaseModel = 7;
            c.DatumIndex = index;
            c.DgpsMode = index;
            c.FixMode = c.DiffMode = c.BaudCode = c.LatHemisphere = index;
            c.LatMinutes = c.LonMinutes = c.Altitude = c.DatumDX = c.DatumDY = c.DatumDZ = value;
            c.DeadReckonTime = c.BeaconFrequency = value;
            c.DatumDA = c.DatumDF = value;
            c.CfgField11 = 30000;
            // The ends of the 16-bit range, where a sum or a negation made in 16 bits would
            // overflow.
            c.PpsLengthCode = -32768;
            c.NmeaOutputTime = 32767;
            frame->View()->Refresh();
            // Refresh only marks the window for painting. Update paints it at once, while this
            // round's values are still in place.
            frame->View()->Update();
            for (int command : {CmdSensorConfiguration, CmdSentenceSelections, CmdCommSetup}) {
                // One handler is queued for each command and cancels its dialog. The pending count
                // after the loop is zero only if all three dialogs opened.
                script.Then([](wxDialog*) { return wxID_CANCEL; });
                Command(command);
            }
            EXPECT_EQ(script.Pending(), 0u);
            RecordingSink sink = DrawRecorded(c);
            EXPECT_EQ(sink.At(21, 27), "Unknown");
        }
    }
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}
