// Trimwin in-process on bad input and failing boards: field text that does
// not convert or is refused, places, digits, texts and a driver name that the
// calibration file cannot carry, settings errors at start, measurements without
// samples and boards that cannot be opened.
#include <wx/filefn.h>

#include <cmath>
#include <string>

#include "VMX/Calibrate/trimwin/trimwin_number_text.h"
#include "VMX/vmx_settings.h"
#include "tests/trimwin/trimwin_fixture.h"

namespace {

using Faults = TrimwinTest;

TEST(TrimwinNumbers, ConvertOnlyWhenTheFieldHoldsOneFiniteNumberThatFits) {
    struct Case {
        const char* legend;
        const char* text;
        bool isInt;
        int intValue;
        bool isValue;
        double value;
    };
    const Case cases[] = {
        {"plain", "42", true, 42, true, 42.0},
        {"blanks and a plus sign", " +7 ", true, 7, true, 7.0},
        {"negative decimal", "-2.5", false, 0, true, -2.5},
        {"exponent", "3e-3", false, 0, true, 0.003},
        {"largest int", "2147483647", true, 2147483647, true, 2147483647.0},
        {"beyond an int", "4294967296", false, 0, true, 4294967296.0},
        {"unit after the number", "1.5V", false, 0, false, 0},
        {"empty", "", false, 0, false, 0},
        {"word", "abc", false, 0, false, 0},
        {"infinity", "inf", false, 0, false, 0},
        {"not a number", "nan", false, 0, false, 0},
        {"beyond a double", "1e999", false, 0, false, 0},
        {"two signs", "+-1", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        int i = -1;
        double d = -1.0;
        EXPECT_EQ(TrimwinParseInt(c.text, &i), c.isInt) << c.legend;
        EXPECT_EQ(i, c.isInt ? c.intValue : -1) << c.legend << ": unchanged when it does not convert";
        EXPECT_EQ(TrimwinParseValue(c.text, &d), c.isValue) << c.legend;
        EXPECT_EQ(d, c.isValue ? c.value : -1.0) << c.legend;
    }
    EXPECT_EQ(TrimwinValueText(7.62939453125), "7.629395");
    EXPECT_EQ(TrimwinValueText(-0.1), "-0.100000");
}

// A value field without a finite number refuses Save and its own measurement,
// naming the channel and the field: nothing is written or measured, and the
// other input still measures.
TEST_F(Faults, AValueThatIsNotAFiniteNumberRefusesSaveAndItsMeasurement) {
    ASSERT_NE(StartWith(""), nullptr);
    PickChannel(1);
    Type(TrimwinValueACtl, "1.5");
    Type(TrimwinValueBCtl, "2.5");
    Click(TrimwinSaveBtn);
    ASSERT_EQ(Status(), " Saved results in file Trm.ini.");
    const std::string saved = ReadWholeFile("Trm.ini");
    const TrmState before = gTrmState;
    struct Input {
        const char* letter;
        int value;
        int button;
        int otherButton;
    };
    const Input inputs[] = {
        {"A", TrimwinValueACtl, TrimwinMeasureABtn, TrimwinMeasureBBtn},
        {"B", TrimwinValueBCtl, TrimwinMeasureBBtn, TrimwinMeasureABtn},
    };
    for (const Input& input : inputs) {
        const wxString good = Field(input.value);
        for (const char* text : {"inf", "nan", "1e999", "-1e999", "abc", "1.5V", ""}) {
            const std::string legend = std::string(input.letter) + " '" + text + "'";
            Type(input.value, text);
            const int changed = dialog->ValuesChanged;
            Click(TrimwinSaveBtn);
            EXPECT_EQ(Status(), wxString::Format(" Not saved: Value %s of channel 1 is not a number.", input.letter))
                << legend;
            EXPECT_EQ(ReadWholeFile("Trm.ini"), saved) << legend;
            EXPECT_EQ(dialog->ValuesChanged, changed) << legend;
            const int requests = model.Requests();
            Click(input.button);
            EXPECT_EQ(Status(), wxString::Format(" Not measured: Value %s of channel 1 is not a number.", input.letter))
                << legend;
            EXPECT_EQ(model.Requests(), requests) << legend << ": the board is left alone";
        }
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(gTrmState.ValueA[c], before.ValueA[c]) << input.letter << ", channel " << c;
            EXPECT_EQ(gTrmState.ValueB[c], before.ValueB[c]) << input.letter << ", channel " << c;
        }
        Click(input.otherButton);
        EXPECT_EQ(Status(), wxString::Format(" Measurement complete for value %s.", input.letter[0] == 'A' ? "B" : "A"));
        Type(input.value, good);
    }
    EXPECT_EQ(recorder.boxes.size(), 0u) << LastBox();
}

// Counts too large for an int leave the fields' last good numbers; the file stays readable.
TEST_F(Faults, CountsThatDoNotFitKeepTheirLastGoodNumber) {
    ASSERT_NE(StartWith(""), nullptr);
    const TrmState before = gTrmState;
    Type(TrimwinCountsACtl, "4294967296");
    Type(TrimwinCountsBCtl, "-4294967297");
    Click(TrimwinSaveBtn);
    EXPECT_EQ(Status(), " Saved results in file Trm.ini.");
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(gTrmState.CountsA[c], before.CountsA[c]) << "channel " << c;
        EXPECT_EQ(gTrmState.CountsB[c], before.CountsB[c]) << "channel " << c;
    }
    ASSERT_EQ(VmxIniRead("Trm.ini"), 1);
    EXPECT_TRUE(std::isfinite(gVmxSettings.Channel[0].ChannelSlope));
    EXPECT_EQ(recorder.boxes.size(), 0u) << LastBox();
}

// A double quote or a line end would end the quoted text in the file early.
TEST_F(Faults, ATitleOrUnitsWithADoubleQuoteOrALineEndIsRefusedAtSaveAndNothingIsWritten) {
    ASSERT_NE(StartWith(""), nullptr);
    struct Case {
        const char* legend;
        int field;
        const char* text;
        const char* refusal;
    };
    const char kQuote[] = " Not saved: a title or units text of channel 0 holds a double quote.";
    const char kLineEnd[] = " Not saved: a title or units text of channel 0 holds a line end.";
    const Case cases[] = {
        {"title, quote", TrimwinTitleCtl, "5\" gauge", kQuote},
        {"units, quote", TrimwinUnitsCtl, "5\" gauge", kQuote},
        {"title, line end", TrimwinTitleCtl, "two\nlines", kLineEnd},
        {"units, line end", TrimwinUnitsCtl, "two\nlines", kLineEnd},
    };
    for (const Case& c : cases) {
        Type(c.field, c.text);
        PickChannel(2);  // the text now sits in another channel than the one shown
        Click(TrimwinSaveBtn);
        EXPECT_EQ(Status(), c.refusal) << c.legend;
        EXPECT_FALSE(wxFileExists("Trm.ini")) << c.legend;
        EXPECT_EQ(dialog->ValuesChanged, 1) << c.legend;
        PickChannel(0);
        Type(c.field, "gauge");
    }
    Click(TrimwinSaveBtn);
    EXPECT_EQ(Status(), " Saved results in file Trm.ini.");
}

// Places and digits at and around what Voltwin's reader takes (1 to 10, 0 to 6):
// a pair it reads is saved and reads back through it, a valid format or not; any
// other is refused at Save, naming field and channel, and Trm.ini stays as it was.
// A field without a number counts only while its channel is shown (showing another
// channel keeps the last number in the records).
TEST_F(Faults, PlacesAndDigitsThatVoltwinCannotReadAreRefusedAtSaveForEveryChannel) {
    ASSERT_NE(StartWith(""), nullptr);
    Click(TrimwinSaveBtn);
    ASSERT_EQ(Status(), " Saved results in file Trm.ini.");
    struct Case {
        const char* places;
        const char* digits;
        const char* refusal;  // "" when saved
        bool shownOnly;
    };
    const Case cases[] = {
        {"1", "0", "", false},
        {"10", "6", "", false},
        {"2", "1", "", false},  // an invalid format, still readable
        {"10", "0", "", false},
        {"0", "0", "Places of channel %d must be 1 to 10.", false},
        {"11", "0", "Places of channel %d must be 1 to 10.", false},
        {"78", "5", "Places of channel %d must be 1 to 10.", false},
        {"10", "7", "Digits of channel %d must be 0 to 6.", false},
        {"7", "-1", "Digits of channel %d must be 0 to 6.", false},
        {"", "5", "Places of channel %d must be 1 to 10.", true},
        {"4294967303", "5", "Places of channel %d must be 1 to 10.", true},
        {"7", "", "Digits of channel %d must be 0 to 6.", true},
    };
    for (int channel : {0, 2}) {
        for (const Case& c : cases) {
            if (c.shownOnly && channel != 0) continue;
            const std::string legend = std::string("channel ") + std::to_string(channel) + ", places '" + c.places +
                                       "', digits '" + c.digits + "'";
            PickChannel(channel);
            Type(TrimwinPlacesCtl, c.places);
            Type(TrimwinDigitsCtl, c.digits);
            if (channel != 0) PickChannel(0);  // the pair now sits in a channel not shown
            const std::string before = ReadWholeFile("Trm.ini");
            Click(TrimwinSaveBtn);
            if (c.refusal[0] != '\0') {
                EXPECT_EQ(Status(), " Not saved: " + wxString::Format(c.refusal, channel)) << legend;
                EXPECT_EQ(ReadWholeFile("Trm.ini"), before) << legend;
                EXPECT_EQ(dialog->ValuesChanged, 1) << legend;
            } else {
                ASSERT_EQ(Status(), " Saved results in file Trm.ini.") << legend;
                ASSERT_EQ(VmxIniRead("Trm.ini"), 1) << legend << ": " << LastBox();
                EXPECT_EQ(gVmxSettings.Channel[channel].ChannelPlaces, std::stoi(c.places)) << legend;
                EXPECT_EQ(gVmxSettings.Channel[channel].ChannelDigits, std::stoi(c.digits)) << legend;
            }
            PickChannel(channel);
            Type(TrimwinPlacesCtl, "7");
            Type(TrimwinDigitsCtl, "5");
        }
    }
    EXPECT_EQ(recorder.boxes.size(), 0u) << LastBox();
}

// A driver name that was quoted in the settings and is not a word would be
// written bare, as Voltwin's reader cannot take it.
TEST_F(Faults, ADriverNameThatIsNotAWordIsRefusedAtSave) {
    struct Case {
        const char* name;
        bool saved;
    };
    for (const Case& c : {Case{"Qn.Kvr", false}, Case{"Qn Kvr", false}, Case{"0Kvr", false}, Case{"", false},
                          Case{"Qn_Kvr/1", true}}) {
        remove("Trm.ini");
        ASSERT_NE(StartWith(std::string("AtodDriverName = \"") + c.name + "\"\n"), nullptr) << c.name;
        Click(TrimwinSaveBtn);
        if (c.saved) {
            EXPECT_EQ(Status(), " Saved results in file Trm.ini.") << c.name;
            ASSERT_EQ(VmxIniRead("Trm.ini"), 1) << c.name << ": " << LastBox();
            EXPECT_STREQ(gVmxSettings.AtodDriverName, c.name);
        } else {
            EXPECT_EQ(Status(), wxString::Format(" Not saved: AtodDriverName \"%s\" is not a word.", c.name));
            EXPECT_FALSE(wxFileExists("Trm.ini")) << c.name;
        }
        EndProgram();
        UiTestPump();
    }
    EXPECT_EQ(recorder.boxes.size(), 0u) << LastBox();
}

// The fields take at most 255 characters; the records hold 255 bytes.
TEST_F(Faults, ALongTitleIsCutTo255BytesAndReadsBack) {
    ASSERT_NE(StartWith(""), nullptr);
    const std::string title255(255, 't');
    struct Case {
        const char* legend;
        std::string typed;
        std::string saved;
    };
    const Case cases[] = {
        {"255 characters", title255, title255},
        {"255 two-byte characters: whole characters up to byte 254", [] {
             std::string text;
             for (int i = 0; i < 255; ++i) text += "\xC3\xA9";
             return text;
         }(), [] {
             std::string text;
             for (int i = 0; i < 127; ++i) text += "\xC3\xA9";
             return text;
         }()},
        {"a two-byte character across byte 255", std::string(254, 'v') + "\xC3\xA9", std::string(254, 'v')},
    };
    for (const Case& c : cases) {
        Type(TrimwinTitleCtl, wxString::FromUTF8(c.typed));
        Click(TrimwinSaveBtn);
        ASSERT_EQ(Status(), " Saved results in file Trm.ini.") << c.legend;
        ASSERT_EQ(VmxIniRead("Trm.ini"), 1) << c.legend;
        EXPECT_EQ(gVmxSettings.Channel[0].ChannelTitle, c.saved) << c.legend;
    }
}

// Mended: a parser error during VmxInit ends the program before the dialog
// shows, whatever VmxInit returns.
TEST_F(Faults, ASettingsErrorAtStartEndsTheProgramBeforeTheDialog) {
    for (const char* settings : {"ChannelPlaces 0 = 11\n", "Nonsense = 1\n", "ChannelTitle 0 = \"open\n"}) {
        recorder.boxes.clear();
        EXPECT_EQ(StartWith(settings), nullptr) << settings;
        EXPECT_EQ(QuitCode(), 1) << settings;
        ASSERT_FALSE(recorder.boxes.empty()) << settings;
        EXPECT_TRUE(recorder.boxes[0].text.StartsWith("Error occurred on 08/30/10 at 14:05:09")) << LastBox();
        EXPECT_EQ(CTrmApp::m_pMainDlg, nullptr) << settings;
        wxTheApp->OnRun();  // takes the quit request
    }
}

TEST_F(Faults, AMeasurementWithoutSamplesFailsAfterFiveTriesAndKeepsTheCount) {
    ASSERT_NE(StartWith(""), nullptr);
    firmware.Faults().refused[0x14] = -1;  // not started: every read is empty
    Click(TrimwinMeasureABtn);
    EXPECT_EQ(Status(), " Measurement failed for value A.");
    EXPECT_EQ(Field(TrimwinCountsACtl), "0");
    EXPECT_EQ(clock.Sleeps(), (std::vector<int>{2000, 2000, 2000, 2000, 2000}));
    EXPECT_EQ(model.OpenHandles(), 0);
    EXPECT_EQ(dialog->ValuesChanged, 0);
}

TEST_F(Faults, ABoardThatCannotBeOpenedShowsTheEnginesMessageWithTheCodesText) {
    ASSERT_NE(StartWith(""), nullptr);
    firmware.Status()[1] = 0;  // power too low
    Click(TrimwinMeasureBBtn);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "Trimwin");
    EXPECT_TRUE(recorder.boxes[0].text.EndsWith("QnKvrXtnOpen failed with error # 8: POWER IS TOO LOW FOR OPEN.\n"))
        << LastBox();
    EXPECT_EQ(Status(), " Measurement failed for value B.");
    EXPECT_EQ(Field(TrimwinCountsBCtl), "8000000");
    EXPECT_FALSE(Ended());
}

}  // namespace
