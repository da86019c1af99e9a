// A calibration carried from Trimwin into Voltwin: Trimwin (in-process) measures
// two known inputs per channel on the simulator program and saves "Trm.ini";
// Voltwin (the whole program) opens that file and, with a third known input,
// shows each channel's value within one count of the truth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/trimwin/trimwin_fixture.h"
#include "tests/voltwin/program_session.h"

namespace {

using S = ProgramSession;

// One channel's calibration: the chip counts and known values of inputs A and B.
struct Point {
    int32_t counts;
    double value;
};
struct ChannelCase {
    const char* legend;
    Point a;
    Point b;
    int32_t third;  // the input Voltwin then reads
};

// Slope is the difference in value over the difference in counts: the first row gives (1.1 - 0.1)
// / (1100000 - 100000) = 1e-06, the last (-2 - 1) / (3500000 - 500000) = -1e-06.
const ChannelCase kChannels[] = {
    {"slope 1e-06", {100000, 0.1}, {1100000, 1.1}, 555555},
    {"slope 2.5e-06 through zero", {-2000000, -5.0}, {2000000, 5.0}, -1234567},
    {"slope 5e-06", {0, 0.0}, {4000000, 20.0}, 3333333},
    {"falling line with an offset", {500000, 1.0}, {3500000, -2.0}, 2000000},
};

// Builds one command for all four channels; picking a.counts gives "inputs
// 100000,-2000000,0,500000". The comma test compares addresses, so the loop must use references,
// and index 3 must remain the last row.
std::string Inputs(int32_t (*pick)(const ChannelCase&)) {
    std::string line = "inputs ";
    for (const ChannelCase& c : kChannels) line += std::to_string(pick(c)) + (&c == &kChannels[3] ? "" : ",");
    return line;
}

// The classic locale keeps the decimal point a '.', whatever locale the program has set. The
// default six significant digits are enough for the values in the table.
std::string Number(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

class CalibrationFlow : public testing::Test, public TrimwinDriver {
protected:
    // Runs even when an ASSERT ended the test early. The body comes before the members are
    // destroyed, so the dialog goes while the simulator session still exists.
    ~CalibrationFlow() override {
        if (CTrmApp::m_pMainDlg != nullptr) CTrmApp::m_pMainDlg->Destroy();
        UiTestPump();
        if (UiQuitPosted()) wxTheApp->OnRun();
    }

    // Measures input A or B on every channel, the simulator giving each its known counts.
    void MeasureAll(int which) {
        const bool a = which == TRM_INPUT_A;
        // The simulator must confirm the new counts before any channel is measured, or a
        // measurement could still see the previous input.
        ASSERT_EQ(session.Simulator().Command(Inputs(a ? [](const ChannelCase& c) { return c.a.counts; }
                                                       : [](const ChannelCase& c) { return c.b.counts; })),
                  "ok");
        for (int channel = 0; channel < 4; ++channel) {
            const ChannelCase& c = kChannels[channel];
            PickChannel(channel);
            Type(a ? TrimwinValueACtl : TrimwinValueBCtl, Number(a ? c.a.value : c.b.value));
            Click(a ? TrimwinMeasureABtn : TrimwinMeasureBBtn);
            ASSERT_EQ(Status(), wxString::Format(" Measurement complete for value %s.", a ? "A" : "B")) << c.legend;
            EXPECT_EQ(Field(a ? TrimwinCountsACtl : TrimwinCountsBCtl),
                      std::to_string(a ? c.a.counts : c.b.counts)) << c.legend;
        }
    }

    ProgramSession session;
    UiRecorder recorder;
};

// Both inputs are measured and saved in-process, then the simulator moves to the third input and
// Voltwin starts with the saved file. The last row it writes is compared with the line through A
// and B.
TEST_F(CalibrationFlow, TrimwinsFileGivesVoltwinEachChannelWithinOneCount) {
    dialog = CTrmApp::StartUp("");
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    for (int channel = 0; channel < 4; ++channel) {
        PickChannel(channel);
        Type(TrimwinPlacesCtl, "10");
        Type(TrimwinDigitsCtl, "6");
    }
    MeasureAll(TRM_INPUT_A);
    MeasureAll(TRM_INPUT_B);
    Click(TrimwinSaveBtn);
    ASSERT_EQ(Status(), " Saved results in file Trm.ini.");
    EXPECT_NE(TextOf("Trm.ini").find("ChannelSlope  0      = 1.0e-06\n"), std::string::npos) << TextOf("Trm.ini");
    EXPECT_EQ(recorder.boxes.size(), 1u) << "only the start-up box";

    WriteWholeFile("Lcb_____.ttf", ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"));
    // Changed before Voltwin starts, so its rows come from counts that the calibration never
    // measured.
    ASSERT_EQ(session.Simulator().Command(Inputs([](const ChannelCase& c) { return c.third; })), "ok");
    const pid_t voltwin = session.StartVoltwin({"Trm.ini"});
    const std::string window = S::WaitForWindow("^USB VMX Trm.ini - Stopped$", true);
    ASSERT_FALSE(window.empty()) << "Voltwin names the calibration file in its title";
    S::Keys(window, "ctrl+r");
    ASSERT_TRUE(S::WaitUntil([] { return OutputRows().size() >= 2; }));
    S::Keys(window, "ctrl+q");
    EXPECT_EQ(S::WaitExit(voltwin), 0);

    std::istringstream row(OutputRows().back());
    row.imbue(std::locale::classic());
    std::string sample;
    // The row's first field is not a channel value; it is read only to step past it.
    row >> sample;
    for (const ChannelCase& c : kChannels) {
        double shown = NAN;
        ASSERT_TRUE(row >> shown) << c.legend << ": " << OutputRows().back();
        const double slope = (c.b.value - c.a.value) / (c.b.counts - c.a.counts);
        // For the last channel this is 1 - 1e-06 * (2000000 - 500000) = -0.5.
        const double truth = c.a.value + slope * (c.third - c.a.counts);
        // One count is worth the size of the slope; fabs is needed because the falling line has a
        // negative one.
        EXPECT_LE(std::fabs(shown - truth), std::fabs(slope)) << c.legend << ": shown " << shown << ", truth " << truth;
    }
}

}  // namespace
