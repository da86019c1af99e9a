// The editor's dialogs: Sensor Configuration's model-dependent controls,
// validation, scroll bars, beacon checks, immediate changes and what OK
// stores; the sentence selections with their presets; Comm Setup's port and
// rate; the monitor and Please Wait; every dialog's texts as shown, and
// Sensor Configuration's two lists on the screen.
#include <wx/choice.h>
#include <wx/spinbutt.h>

#include <chrono>

#include "gpstune/app/editor_dialogs.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/app/sensor_config_dialog.h"
#include "gpstune/app/template_dialog.h"
#include "gpstune/core/sensor_tables.h"
#include "tests/gpstune/gpstune_fixture.h"

namespace {

// Two fixtures drive the editor's dialogs from inside the process. With DialogTest, a test either
// builds a dialog directly and calls its methods, or queues a step in script and issues the menu
// command, whose dialog the step then answers in place of a user. Configuration values go into
// Config() before a dialog is made, and the results are read back from Config(), from the
// document's modified flag and from the message boxes kept in recorder. DialogTexts lets the
// dialogs appear for real and hands each to a queued check, which measures texts or looks at
// pixels of the screen.
class DialogTest : public GpstuneTest {
protected:
    void SetUp() override {
        GpstuneTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null frame.
        ASSERT_NE(Start(), nullptr);
    }
    // Sensor Configuration on the configuration, not shown.
    std::unique_ptr<SensorConfigDlg> SensorDialog() {
        // The controls are filled from Config() when the dialog is made, so a test sets its values
        // there first; a later change would not be what the dialog opened with.
        return std::make_unique<SensorConfigDlg>(frame, Config(), frame->Link());
    }
    // An id that is not a choice control gives an empty vector, so a wrong id fails the caller's
    // comparison instead of crashing.
    static std::vector<std::string> Items(const TemplateDialog& dialog, int id) {
        std::vector<std::string> items;
        auto* list = dynamic_cast<wxChoice*>(dialog.Control(id));
        for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i) items.push_back(list->GetString(i).utf8_string());
        return items;
    }
    // The id must belong to a control of this dialog, since the pointer is used without a check.
    static bool Enabled(const TemplateDialog& dialog, int id) { return dialog.Control(id)->IsEnabled(); }
    // The sensor configuration command with a step on its dialog.
    void RunSensorConfiguration(std::function<void(SensorConfigDlg&)> step) {
        // The closure keeps its own copy of step, because it runs later, when the command below
        // opens the dialog. What it returns is taken as the dialog's result.
        script.Then([step](wxDialog* dialog) {
            auto* sensor = static_cast<SensorConfigDlg*>(dialog);
            step(*sensor);
            // TryOk shows a message and returns false when a value is refused. The dialog is then
            // ended as cancelled, since nobody is there to correct the entry.
            return sensor->TryOk() ? wxID_OK : wxID_CANCEL;
        });
        Command(CmdSensorConfiguration);
        // A step still queued means that the command opened no dialog. Without this check the
        // expectations inside the step would be skipped unnoticed.
        EXPECT_EQ(script.Pending(), 0u);
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(DialogTest, SensorConfigurationRatesDgpsListsAndDisabledControlsPerModel) {
    // Models 0, 2 and 3 share this list. The order matters as well as the contents: position 1 is
    // 9600 here but 600 in the list of model 1.
    const Strings high = {"4800", "9600", "19200", "38400", "57600", "115200"};
    const Strings low = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};
    struct Row {
        int model;
        Strings rates;
        size_t dgpsItems;
        bool powerSave;
        bool nmeaTime;
    };
    const Row rows[] = {{0, high, 4, true, true}, {1, low, 4, true, true}, {2, high, 2, false, true},
                        {3, high, 2, false, false}};
    for (const Row& row : rows) {
        // The defaults replace what the previous row left in the configuration, so the rows do not
        // depend on one another.
        Config().SetModelDefaults(static_cast<unsigned>(row.model));
        auto dialog = SensorDialog();
        EXPECT_EQ(Items(*dialog, CfgRateList), row.rates) << "model " << row.model;
        EXPECT_EQ(Items(*dialog, CfgDgpsList).size(), row.dgpsItems) << "model " << row.model;
        EXPECT_EQ(Enabled(*dialog, CfgPowerSave), row.powerSave) << "model " << row.model;
        EXPECT_EQ(Enabled(*dialog, CfgNmeaTimeEdit), row.nmeaTime) << "model " << row.model;
        EXPECT_EQ(Enabled(*dialog, CfgNmeaTimeScroll), row.nmeaTime) << "model " << row.model;
        EXPECT_TRUE(Enabled(*dialog, CfgPpsAutoOff)) << "model " << row.model;
        EXPECT_FALSE(Enabled(*dialog, CfgResetUnit)) << "not connected";
        // The datum's own parameters can be edited just for the user defined datum,
        // USER_DATUM_INDEX, which none of the four models has by default.
        EXPECT_FALSE(Enabled(*dialog, CfgDaEdit)) << "datum 100 is not user defined";
        EXPECT_EQ(Items(*dialog, CfgDatumList).size(), static_cast<size_t>(DATUM_COUNT));
        dialog->Destroy();
    }
}

TEST_F(DialogTest, SensorConfigurationValidatesWithTheFrameworksMessages) {
    struct Row {
        const char* legend;
        int model;
        int control;
        const char* text;
        const char* message;  // "" passes
    };
    // Each row spoils a single control of an otherwise default configuration, so the message can
    // come from that control alone. The lower bound of the dead reckoning time depends on the
    // model: 0.2 for model 3, 1 for model 0. The DA row shows that a disabled edit is validated
    // too, as the default datum leaves DA disabled.
    const Row rows[] = {
        {"model 3 takes 0.2 s", 3, CfgDeadReckonEdit, "0.2", ""},
        {"model 3 refuses 0.1 s", 3, CfgDeadReckonEdit, "0.1", "Please enter a number between 0.2 and 30."},
        {"model 0 refuses 0.5 s", 0, CfgDeadReckonEdit, "0.5", "Please enter a number between 1 and 30."},
        {"model 0 takes 30 s", 0, CfgDeadReckonEdit, "30", ""},
        {"latitude degrees 100", 0, CfgLatDegrees, "100", "Please enter an integer between 0 and 99."},
        {"longitude degrees text", 0, CfgLonDegrees, "abc", "Please enter an integer."},
        {"altitude text", 0, CfgAltitude, "12x", "Please enter a number."},
        {"altitude below", 0, CfgAltitude, "-1500.5", "Please enter a number between -1500 and 18000."},
        {"DA range", 0, CfgDaEdit, "1", "Please enter a number between 6360000 and 6380000."},
        {"DF range", 0, CfgDfEdit, "311", "Please enter a number between 285 and 310.999999999."},
        {"minutes nan", 0, CfgLatMinutes, "nan", "Please enter a number between 0 and 60."},
    };
    for (const Row& row : rows) {
        Config().SetModelDefaults(static_cast<unsigned>(row.model));
        auto dialog = SensorDialog();
        dialog->SetText(row.control, row.text);
        // The recorder keeps adding boxes, so a row that should pass would otherwise find the
        // message of the row before it.
        recorder.boxes.clear();
        // An empty expected message means that OK must succeed. The "nan" row needs care in the
        // validator: every ordered comparison with NaN is false, so a test for "below the minimum
        // or above the maximum" would let it through.
        EXPECT_EQ(dialog->TryOk(), row.message[0] == '\0') << row.legend;
        EXPECT_EQ(LastBox(), row.message) << row.legend;
        dialog->Destroy();
    }
}

TEST_F(DialogTest, ArrowKeyPressesStepByOneAndOnlyAHeldKeyAccelerates) {
    // ScrollRepeat is static and outlives each dialog, so it is set to a known value before steps
    // are counted.
    SensorConfigDlg::ScrollRepeat = 0;
    Config().NmeaOutputTime = 1;
    auto dialog = SensorDialog();
    wxWindow* arrows = dialog->Control(CfgNmeaTimeScroll);
    // The events of one Up key press on the arrows: the press (a repeat when
    // held), the step the arrows make of it, and with release the key's release.
    const auto up = [&](bool repeat, bool release) {
        // The press has to arrive before the spin event, because the spin event does not say
        // whether it comes from a new press or from a held key.
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = WXK_UP;
        press.m_isRepeat = repeat;
        press.SetEventObject(arrows);
        arrows->ProcessWindowEvent(press);
        wxSpinEvent step(wxEVT_SPIN_UP, arrows->GetId());
        step.SetEventObject(arrows);
        arrows->ProcessWindowEvent(step);
        if (release) {
            wxKeyEvent released(wxEVT_KEY_UP);
            released.m_keyCode = WXK_UP;
            released.SetEventObject(arrows);
            arrows->ProcessWindowEvent(released);
        }
        // The field is read straight after the step, so the vectors below hold the value after
        // each press.
        return dialog->NmeaOutputTime;
    };
    std::vector<int> separate;
    // Six presses with releases go from 1 to 7. If a release did not start the count anew, the
    // fifth press would already add 10 and give 15.
    for (int i = 0; i < 6; ++i) separate.push_back(up(false, true));
    EXPECT_EQ(separate, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    // A key held down: its first press and the repeats without releases.
    std::vector<int> held{up(false, false)};
    // The count covers the first press as well: four steps of 1 lead from 7 to 11, then the fifth
    // and sixth add 10 each, giving 21 and 31.
    for (int i = 0; i < 5; ++i) held.push_back(up(true, false));
    EXPECT_EQ(held, (std::vector<int>{8, 9, 10, 11, 21, 31}));
    // A mouse click after a held key that was never released starts again.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    // The held key above was never released, so without a new start at the click the next step
    // would add 10 and give 41 instead of 32.
    click.SetEventObject(arrows);
    arrows->ProcessWindowEvent(click);
    wxSpinEvent step(wxEVT_SPIN_UP, arrows->GetId());
    step.SetEventObject(arrows);
    arrows->ProcessWindowEvent(step);
    EXPECT_EQ(dialog->NmeaOutputTime, 32);
    dialog->Destroy();
}

TEST_F(DialogTest, ScrollBarsStepAccelerateAndClamp) {
    SensorConfigDlg::ScrollRepeat = 0;
    Config().NmeaOutputTime = 1;
    // Code 0 stands for 20 ms and each further code for 20 ms more, so a single step up has to
    // show 40.
    Config().PpsLengthCode = 0;
    auto dialog = SensorDialog();
    std::vector<std::string> shown;
    // The same rule as for the keys, called directly: four steps of 1 bring 1 to 5, and from the
    // fifth on each adds 10, giving 15, 25 and 35.
    for (int i = 0; i < 7; ++i) {
        dialog->OnScroll(CfgNmeaTimeScroll, +1);
        shown.push_back(dialog->Text(CfgNmeaTimeEdit).utf8_string());
    }
    EXPECT_EQ(shown, (Strings{"2", "3", "4", "5", "15", "25", "35"}));
    dialog->OnScroll(CfgNmeaTimeScroll, 0);  // end of scrolling
    // After the end of scrolling this counts as a first step, so 35 goes down by 1.
    dialog->OnScroll(CfgNmeaTimeScroll, -1);
    EXPECT_EQ(dialog->NmeaOutputTime, 34);
    // Steps of 1 and 10 from 34 do not land on 900 exactly, so reaching it shows that a step past
    // the limit is cut to the limit and not refused.
    for (int i = 0; i < 200; ++i) dialog->OnScroll(CfgNmeaTimeScroll, +1);
    EXPECT_EQ(dialog->NmeaOutputTime, 900);

    // A real up-arrow event of the PPS control: 20 ms more, and its floor of 20 below.
    wxSpinEvent up(wxEVT_SPIN_UP, UiWxId(CfgPpsLengthScroll));
    up.SetEventObject(dialog->Control(CfgPpsLengthScroll));
    dialog->Control(CfgPpsLengthScroll)->ProcessWindowEvent(up);
    EXPECT_EQ(dialog->Text(CfgPpsLengthEdit), "40");
    // The first step already goes from 40 to 20; the other four must leave it there.
    for (int i = 0; i < 5; ++i) dialog->OnScroll(CfgPpsLengthScroll, -1);
    EXPECT_EQ(dialog->PpsLengthMs, 20);
    // Going from 20 to 980 in steps of 20 takes 48 steps, so 60 are enough to run into the upper
    // limit.
    for (int i = 0; i < 60; ++i) dialog->OnScroll(CfgPpsLengthScroll, +1);
    EXPECT_EQ(dialog->PpsLengthMs, 980);
    dialog->Destroy();
}

TEST_F(DialogTest, BeaconChecksHoldTheDialogUntilResolved) {
    struct Row {
        const char* legend;
        int bitRate;
        float frequency;
        bool phase;
        const char* message;
    };
    // Each refused row breaks one rule alone. Frequency 0.0 is accepted, so the first row is about
    // the bit rate only; in the third, 100 and 300.0 are both valid and just the combination with
    // phase output is refused.
    const Row rows[] = {
        {"bit rate 30", 30, 0.0f, false, "Please enter a valid Beacon Bit\nRate of 0, 25, 50, 100, or 200."},
        {"frequency 280", 50, 280.0f, false,
         "Please enter a valid 0.5 kHz Beacon Frequency\n   of 0.0 or between 283.5 and 325.0 kHz."},
        {"frequency 300 with phase output", 100, 300.0f, true,
         "Can't have Phase Output Data and Beacon Tuning\nactive at the same time.  Please turn off Phase\n     "
         "Output or set Beacon Frequency to 0.0.\n"},
        {"frequency 300 alone", 200, 300.0f, false, ""},
    };
    for (const Row& row : rows) {
        Config().BeaconBitRate = static_cast<int16_t>(row.bitRate);
        Config().BeaconFrequency = row.frequency;
        Config().PhaseOutput = row.phase ? 1 : 0;
        auto dialog = SensorDialog();
        recorder.boxes.clear();
        EXPECT_EQ(dialog->TryOk(), row.message[0] == '\0') << row.legend;
        EXPECT_EQ(LastBox(), row.message) << row.legend;
        // The refused dialog is used again here, which shows that a failed OK leaves it open to
        // correction. Both ways out of the conflict are tried.
        if (row.phase) {
            dialog->SetChecked(CfgPhaseOutput, false);
            EXPECT_TRUE(dialog->TryOk()) << "phase output switched off";
            // Phase output goes back on to restore the conflict, so that the next OK can succeed
            // only because the beacon frequency was cleared.
            dialog->SetChecked(CfgPhaseOutput, true);
            dialog->OnDgpsSelected();
            EXPECT_TRUE(dialog->TryOk()) << "a DGPS selection clears the beacon";
            EXPECT_EQ(dialog->BeaconFrequency, 0.0f);
        }
        dialog->Destroy();
    }
}

TEST_F(DialogTest, OkStoresOnlyChangesAndCancelKeepsTheImmediateOnes) {
    // An empty step presses OK on untouched controls. Writing values back must not count as a
    // change, even where they pass through text on the way.
    RunSensorConfiguration([](SensorConfigDlg&) {});
    EXPECT_FALSE(frame->Document().IsModified()) << "OK without a change";

    // The code is remembered because the default is not known here; the check below needs only the
    // difference of one.
    const int ppsCode = Config().PpsLengthCode;
    RunSensorConfiguration([](SensorConfigDlg& dialog) {
        dialog.SetText(CfgLatDegrees, "45");
        // A scrolled value takes another way into the dialog than typed text, so OK is checked
        // with one of each.
        dialog.OnScroll(CfgPpsLengthScroll, +1);
    });
    EXPECT_TRUE(frame->Document().IsModified());
    EXPECT_EQ(Config().LatDegrees, 45);
    EXPECT_EQ(Config().PpsLengthCode, ppsCode + 1) << "20 ms more";

    // Cancel: the datum, rate and power-save changes stay, unmarked.
    frame->Document().Save("saved.cfg", nullptr);
    Config().DatumIndex = USER_DATUM_INDEX;
    // A value other than 0 is needed to see that choosing a datum from the table clears the user's
    // shift.
    Config().DatumDX = 5.0f;
    Config().PowerSaveMode = 0;
    script.Then([](wxDialog* dialog) {
        auto* sensor = static_cast<SensorConfigDlg*>(dialog);
        EXPECT_TRUE(sensor->Control(CfgDxEdit)->IsEnabled()) << "datum 96 enables its edits";
        static_cast<wxChoice*>(sensor->Control(CfgDatumList))->SetSelection(10);
        // In wxWidgets, SetSelection and SetValue send no event, so the handler a user's choice
        // would trigger is called by hand. The same holds for the rate and the check box below.
        sensor->OnDatumSelected();
        EXPECT_FALSE(sensor->Control(CfgDxEdit)->IsEnabled());
        static_cast<wxChoice*>(sensor->Control(CfgRateList))->SetSelection(1);  // 9600 for model 0
        sensor->OnRateSelected();
        // On, off and on again, from a stored 0: the mode must follow the last click and end as 1.
        sensor->SetChecked(CfgPowerSave, true);
        sensor->OnPowerSaveClicked();
        sensor->SetChecked(CfgPowerSave, false);
        sensor->OnPowerSaveClicked();
        sensor->SetChecked(CfgPowerSave, true);
        sensor->OnPowerSaveClicked();
        return wxID_CANCEL;
    });
    Command(CmdSensorConfiguration);
    // These values were written by the handlers while the dialog was open, and Cancel does not
    // take them back.
    EXPECT_EQ(Config().DatumIndex, 10);
    EXPECT_EQ(Config().DatumDX, 0.0f);
    EXPECT_EQ(Config().DatumDA, WGS84_DATUM_DA);
    EXPECT_EQ(Config().BaudCodeToRate(), 9600);
    EXPECT_EQ(Config().PowerSaveMode, 1);
    EXPECT_FALSE(frame->Document().IsModified());
}

TEST_F(DialogTest, OkKeepsInRangeValuesItsListsCannotShowAndBringsTheRestIntoRange) {
    Config().SetModelDefaults(2);
    Config().DgpsMode = 3;      // no such item for model 2
    Config().CfgField11 = 300;  // beyond the hidden field's range
    RunSensorConfiguration([](SensorConfigDlg& dialog) {
        // Model 2 offers two DGPS items, so mode 3 has nothing to select; OK must not take the
        // missing selection for a new value.
        EXPECT_EQ(dialog.Selection(CfgDgpsList), wxNOT_FOUND);
        // The number is brought into range when the dialog is filled, 300 to 255, and OK then
        // stores it.
        EXPECT_EQ(dialog.Field11Number, 255);
    });
    EXPECT_EQ(Config().DgpsMode, 3) << "no selection keeps the old value";
    EXPECT_EQ(Config().CfgField11, 255);

    // A datum outside the table becomes the default datum, a change to save.
    for (const int datum : {500, -1, DATUM_COUNT}) {
        // DATUM_COUNT is the first index past the table, -1 lies just before it and 500 is far
        // outside.
        Config().DatumIndex = static_cast<int16_t>(datum);
        frame->Document().Save("datum.cfg", nullptr);  // unmodified
        RunSensorConfiguration([](SensorConfigDlg& dialog) { EXPECT_EQ(dialog.Selection(CfgDatumList), wxNOT_FOUND); });
        // Unlike the DGPS mode above, a datum without a selection is not kept: OK replaces it.
        EXPECT_EQ(Config().DatumIndex, DEFAULT_DATUM_INDEX) << datum;
        EXPECT_TRUE(frame->Document().IsModified()) << datum;
    }
}

TEST_F(DialogTest, SensorCommandButtonsWithoutAConnection) {
    auto dialog = SensorDialog();
    const std::pair<SensorCommand, const char*> rows[] = {
        {SensorCommand::Reset, "You must be connected before you can reset!"},
        {SensorCommand::Autolocate, "You must be connected before you can set autolocate!"},
        {SensorCommand::NonVolatileReset, "You must be connected before you can reset non-vol. memory!"},
        {SensorCommand::TestMode, "You must be connected before you can go to test mode!"},
    };
    for (const auto& [command, text] : rows) {
        // The fixture has made no connection, so each button must stop at its message box.
        dialog->OnCommandButton(command);
        EXPECT_EQ(LastBox(), text);
        EXPECT_EQ(recorder.boxes.back().caption, "Please connect first");
    }
    dialog->Destroy();
}

TEST_F(DialogTest, SentenceSelectionsPresetsAndTheLoranBoxes) {
    // The sentence is switched on in the configuration first, so that its box can be seen checked
    // and disabled at the same time.
    Config().SentenceEnabled[SENTENCE_LCGLL] = 1;
    SentenceSelectDlg dialog(frame, Config().SentenceEnabled, 3);
    EXPECT_TRUE(dialog.Checked(SentenceCheckIds[SENTENCE_LCGLL]));
    EXPECT_FALSE(dialog.Control(SentenceCheckIds[SENTENCE_LCGLL])->IsEnabled());
    EXPECT_FALSE(dialog.Control(SentenceCheckIds[SENTENCE_LCVTG])->IsEnabled());
    // Names are collected in the order of the sentence numbers, so the expected lists must be
    // written in that order too.
    auto checked = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < SENTENCE_COUNT; ++i) {
            if (dialog.Checked(SentenceCheckIds[i])) names.push_back(SentenceNames[i]);
        }
        return names;
    };
    // A preset replaces the whole selection: GPS-only preset 0 also clears LCGLL, although its box
    // is disabled.
    dialog.ApplyPreset(0);
    EXPECT_EQ(checked(), (Strings{"GPGGA", "GPGSA", "GPRMC", "GPVTG", "PVDRT"}));
    dialog.ApplyPreset(1);
    EXPECT_EQ(checked(), (Strings{"GPGGA", "GPGSA", "GPGSV", "GPRMC", "PVDRT"}));
    EXPECT_EQ(Config().SentenceEnabled[SENTENCE_LCGLL], 1) << "the configuration waits for OK";

    // Through the command: Cancel stores nothing, OK only what changed.
    script.Then([](wxDialog*) { return wxID_CANCEL; });
    Command(CmdSentenceSelections);
    EXPECT_FALSE(frame->Document().IsModified());
    script.Then([](wxDialog* d) {
        // The script stands in for the OK button, whose standard handling would transfer the data
        // before closing, so it has to do the transfer itself.
        d->TransferDataFromWindow();
        return wxID_OK;
    });
    Command(CmdSentenceSelections);
    EXPECT_FALSE(frame->Document().IsModified()) << "OK without a change";
    script.Then([](wxDialog* d) {
        static_cast<SentenceSelectDlg*>(d)->ApplyPreset(1);
        d->TransferDataFromWindow();
        return wxID_OK;
    });
    Command(CmdSentenceSelections);
    EXPECT_TRUE(frame->Document().IsModified());
    // A disabled box is stored like the others: the preset cleared it, so its 1 becomes 0.
    EXPECT_EQ(Config().SentenceEnabled[SENTENCE_LCGLL], 0);
    EXPECT_EQ(Config().SentenceEnabled[SENTENCE_GPGSV], 1);
}

TEST_F(DialogTest, CommSetupPortsRatesAndTheProfile) {
    struct Row {
        int profilePort;
        int comPort;  // at start and after OK with the list untouched
        const char* selected;
    };
    // Ports -1, 0 and 70000 give way to port 2. Ports 13, 99 and 100 are accepted although the
    // list has no entry for them, so nothing is selected, and OK must still keep the number.
    const Row rows[] = {{-1, 2, "COM2"}, {0, 2, "COM2"}, {12, 12, "COM12"}, {13, 13, ""},
                        {99, 99, ""},    {100, 100, ""}, {70000, 2, "COM2"}};
    for (const Row& row : rows) {
        // The port is read from the profile when the editor starts, so the value is written first
        // and the editor is then closed and started again for each row.
        IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_PORT, row.profilePort);
        frame->Document().SetUploaded(1);
        frame->Close(true);
        Start();
        ASSERT_EQ(Config().ComPort, row.comPort) << row.profilePort;
        script.Then([&](wxDialog* d) {
            auto* comm = static_cast<CommSetupDlg*>(d);
            const int at = comm->Selection(CommPortList);
            // Position wxNOT_FOUND is not valid for GetString, so the missing selection is turned
            // into an empty text first.
            EXPECT_EQ(at == wxNOT_FOUND ? "" : static_cast<wxChoice*>(comm->Control(CommPortList))->GetString(at),
                      row.selected)
                << row.profilePort;
            d->TransferDataFromWindow();
            return wxID_OK;
        });
        Command(CmdCommSetup);
        EXPECT_EQ(Config().ComPort, row.comPort) << row.profilePort;
        EXPECT_TRUE(frame->Document().IsModified()) << "OK always marks the document";
    }

    // Manual 57600 is stored as code 9 and shown again; a stored code 0 selects nothing and stays 0.
    script.Then([](wxDialog* d) {
        auto* comm = static_cast<CommSetupDlg*>(d);
        EXPECT_FALSE(comm->Control(CommRateList)->IsShown());
        comm->SetChecked(CommManualRadio, true);
        // Checking the radio button from code sends no event, so the change to manual mode is
        // reported by hand.
        comm->OnBaudMode(true);
        static_cast<wxChoice*>(comm->Control(CommRateList))->SetStringSelection("57600");
        comm->OnRateSelected();
        static_cast<wxChoice*>(comm->Control(CommPortList))->SetStringSelection("COM4");
        d->TransferDataFromWindow();
        return wxID_OK;
    });
    Command(CmdCommSetup);
    EXPECT_EQ(Config().ComPort, 4);
    // The default of -1 tells an entry that was never written apart from a stored 0.
    EXPECT_EQ(IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_SELECT, -1), 1);
    EXPECT_EQ(IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_RATE, -1), 9);
    {
        CommSetupDlg again(frame, 4, 1, 9);
        EXPECT_EQ(static_cast<wxChoice*>(again.Control(CommRateList))->GetStringSelection(), "57600");
        CommSetupDlg zero(frame, 4, 1, 0);
        EXPECT_EQ(zero.Selection(CommRateList), wxNOT_FOUND);
        // The call goes through the base class and still reaches the dialog's own version, as the
        // function is virtual.
        static_cast<wxWindow&>(zero).TransferDataFromWindow();
        EXPECT_EQ(zero.ManualCode, 0);
    }
    EXPECT_EQ(PortNumberOfText("COM12"), 12);
    // A text without a port number gives 0, whether it is empty or has letters after COM.
    EXPECT_EQ(PortNumberOfText(""), 0);
    EXPECT_EQ(PortNumberOfText("COMX"), 0);
}

TEST_F(DialogTest, MonitorStartsWithDotsAndPleaseWaitsCancelReachesTheLink) {
    frame->LinkWindow().OpenMonitor();
    MonitorDlg* monitor = frame->LinkWindow().Monitor();
    ASSERT_NE(monitor, nullptr);
    for (int id : {1001, 1002, 1003, 1012, 1013, 1004, 1005, 1006, 1007, 1014, 1008, 1010, 1009, 1011, 1017, 1075}) {
        EXPECT_EQ(monitor->Text(id), "...") << id;
    }
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    monitor->ProcessWindowEvent(ok);
    // wxWidgets destroys a top-level window later, from the event loop, so pending events must run
    // before the pointer is checked.
    UiTestPump();
    EXPECT_EQ(frame->LinkWindow().Monitor(), nullptr) << "OK destroys the window";

    // Placed centred over the view, kept 5 pixels inside the screen.
    EXPECT_EQ(MonitorPosition(wxRect(100, 50, 400, 300), wxSize(200, 100), 1280), wxPoint(200, 150));
    EXPECT_EQ(MonitorPosition(wxRect(-300, 0, 100, 100), wxSize(200, 100), 1280), wxPoint(5, 0));
    EXPECT_EQ(MonitorPosition(wxRect(1200, 0, 100, 100), wxSize(200, 100), 1280), wxPoint(1075, 0));
    // x is (101 - 200) / 2 = -99 / 2 = -49 and y is (51 - 100) / 2 = -24; rounding down would give
    // -50 and -25.
    EXPECT_EQ(CentredOn(wxRect(0, 0, 101, 51), wxSize(200, 100)), wxPoint(-49, -24)) << "division toward zero";

    frame->Link().Cancelled = 0;
    frame->LinkWindow().ShowPleaseWait();
    PleaseWaitDlg* wait = frame->LinkWindow().PleaseWait();
    ASSERT_NE(wait, nullptr);
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    wait->ProcessWindowEvent(cancel);
    UiTestPump();
    EXPECT_EQ(frame->Link().Cancelled, 1);
    // Cancel only sets the flag in the link; the window stays until HidePleaseWait is called.
    EXPECT_EQ(frame->LinkWindow().PleaseWait(), wait) << "Cancel leaves the window open";
    frame->LinkWindow().HidePleaseWait();
}

namespace {

// The editor's dialogs shown for real, each seen by a check once drawn.
class DialogTexts : public GpstuneTest {
protected:
    // The next dialog shows and check sees it.
    void ShowThen(std::function<void(wxDialog&)> check) {
        recorder.AnswerModal(wxID_NONE);
        // A check serves one dialog, so every dialog that is to appear needs its own call made
        // before the command that opens it.
        shown.Then(std::move(check));
    }
    UiShownDialogChecks shown;
};

}  // namespace

// Every text of every dialog fits its control as the user sees the dialog:
// opened by its command, filled by its initialisation and shown (Sensor
// Configuration for each base model, Reset Selection from NMEA Sentence
// Selections' button, the monitor and Please Wait as the link opens them).
TEST_F(DialogTexts, FitTheirControlsAsShown) {
    std::vector<std::string> checked;
    auto checkTexts = [&checked](wxDialog& dialog) {
        // The title is noted before the expectations, so the list compared at the end shows which
        // dialogs appeared even if their texts do not fit.
        checked.push_back(dialog.GetTitle().utf8_string());
        EXPECT_TRUE(dialog.IsShown()) << dialog.GetTitle();
        EXPECT_EQ(UiTextsThatDoNotFit(dialog), "") << dialog.GetTitle();
    };
    // The base model dialog opens inside Start, so its check has to be queued before that call.
    shown.Then(checkTexts);
    ASSERT_NE(Start(wxID_NONE), nullptr);  // the base model dialog shows
    for (unsigned model = 0; model < 4; ++model) {
        Config().SetModelDefaults(model);
        ShowThen([&](wxDialog& dialog) {
            // Reading model by reference is valid here because the command returns only after its
            // dialog has closed, within the same turn of the loop.
            EXPECT_EQ(static_cast<SensorConfigDlg&>(dialog).BaseModel, static_cast<int>(model));
            checkTexts(dialog);
        });
        Command(CmdSensorConfiguration);
    }
    ShowThen([&](wxDialog& dialog) {
        checkTexts(dialog);
        // The check for Reset Selection is queued before the button event, since handling that
        // event opens the second dialog while the first is still on the screen.
        ShowThen(checkTexts);
        wxCommandEvent reset(wxEVT_BUTTON, UiWxId(SelResetButton));
        reset.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(reset);
    });
    Command(CmdSentenceSelections);
    ShowThen(checkTexts);
    Command(CmdCommSetup);
    ShowThen(checkTexts);
    Command(CmdAbout);
    EXPECT_EQ(shown.Pending(), 0u);

    frame->LinkWindow().OpenMonitor();
    frame->LinkWindow().ShowPleaseWait();
    // These two windows are not modal and pass through no queued check, so they are given time to
    // appear and are then checked directly.
    UiTestSettle();
    for (wxDialog* dialog : {static_cast<wxDialog*>(frame->LinkWindow().Monitor()),
                             static_cast<wxDialog*>(frame->LinkWindow().PleaseWait())}) {
        ASSERT_NE(dialog, nullptr);
        checkTexts(*dialog);
    }
    frame->LinkWindow().HidePleaseWait();
    frame->LinkWindow().CloseMonitor();

    // Each template of the editor was seen.
    std::vector<std::string> templates;
    // The order is that in which the dialogs were opened, with Sensor Configuration once for each
    // of the four models; a missing, extra or misplaced dialog makes the comparison fail.
    for (const UiDialogTemplate* resource : {&kBaseModelDialog, &kSensorConfigDialog, &kSensorConfigDialog,
                                             &kSensorConfigDialog, &kSensorConfigDialog, &kSentenceSelectDialog,
                                             &kResetSelectionDialog, &kCommSetupDialog, &kAboutDialog,
                                             &kMonitorDialog, &kPleaseWaitDialog}) {
        templates.push_back(resource->caption);
    }
    EXPECT_EQ(checked, templates);
}

// Sensor Configuration draws the DGPS mode and the datum it opens with inside
// their boxes, for every base model: the screen shows text as wide as the
// item's name and as high as letters, not a grey line.
TEST_F(DialogTexts, SensorConfigurationShowsTheDgpsModeAndDatumOnScreen) {
    ASSERT_NE(Start(), nullptr);
    const char* const dgpsNames[] = {"None", "WAAS Only", "RTCM Only", "Automatic"};
    const char* const datums[] = {"Tokyo", "NAD83", "Cape", "WGS 84"};
    auto datumIndex = [](const std::string& name) {
        for (int i = 0; i < DATUM_COUNT; ++i) {
            if (name == DatumName(i)) return i;
        }
        return -1;
    };
    for (int model = 0; model < 4; ++model) {
        Config().SetModelDefaults(static_cast<unsigned>(model));
        // Model 0 gets 3, model 1 gets 2, model 2 gets 0 and model 3 gets 1, so the four names are
        // each drawn once.
        const int dgps = model < 2 ? 3 - model : model - 2;  // models 2 and 3 have None and WAAS Only
        Config().DgpsMode = static_cast<int16_t>(dgps);
        Config().DatumIndex = static_cast<int16_t>(datumIndex(datums[model]));
        // An unknown name gives -1, which would leave the datum list without a selection and the
        // test without a text to look for.
        ASSERT_GE(Config().DatumIndex, 0) << datums[model];
        ShowThen([&](wxDialog& dialog) {
            struct Shown {
                int id;
                std::string text;
            };
            const Shown lists[] = {{CfgDgpsList, dgpsNames[dgps]}, {CfgDatumList, datums[model]}};
            // The text part of a box: inside its frame, left of the arrow.
            auto textArea = [&](int id) {
                // Screen coordinates are needed, because the areas are looked up in a picture of
                // the whole screen.
                wxRect area = dialog.FindWindow(UiWxId(id))->GetScreenRect();
                area.Deflate(2, 2);
                area.width -= 22;
                return area;
            };
            auto drawn = [&](const UiShot& shot) {
                for (const Shown& list : lists) {
                    const wxRect area = textArea(list.id);
                    // Both boxes must hold some ink before the picture is used, or it could be
                    // taken between the drawing of the first and the second.
                    if (UiInkIn(shot, area.x, area.y, area.width, area.height).pixels == 0) return false;
                }
                return true;
            };
            // Drawn once GTK has handled the dialog's expose, however slow the machine.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            UiShot shot = UiScreenshot();
            // Running out of time is not reported here; the loop just ends, and the checks below
            // fail on the last picture.
            while (!drawn(shot) && std::chrono::steady_clock::now() < deadline) {
                UiTestSettle(5);
                shot = UiScreenshot();
            }
            ASSERT_GT(shot.width, 0) << "no screenshot";
            for (const Shown& list : lists) {
                wxWindow* box = dialog.FindWindow(UiWxId(list.id));
                const wxRect area = textArea(list.id);
                const int textWidth = box->GetTextExtent(wxString::FromUTF8(list.text)).x;
                // A name wider than the area would be cut off, and the width comparison below
                // would then say nothing.
                ASSERT_LT(textWidth, area.width) << list.text << " fits its box";
                const UiInk ink = UiInkIn(shot, area.x, area.y, area.width, area.height);
                EXPECT_GT(ink.pixels, 0) << "model " << model << ", " << list.text;
                // Half the character height is little enough for names without tall letters, yet
                // more than a thin line reaches.
                EXPECT_GE(ink.Height(), box->GetCharHeight() / 2) << "model " << model << ", " << list.text;
                // The ink may differ by up to 3 pixels from the measured width, which also
                // includes the blank space beside the outer letters.
                EXPECT_NEAR(ink.Width(), textWidth, 3) << "model " << model << ", " << list.text;
            }
        });
        Command(CmdSensorConfiguration);
        EXPECT_EQ(shown.Pending(), 0u);
    }
}
