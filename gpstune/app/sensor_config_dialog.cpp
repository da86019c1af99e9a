/*
 * Edits a SensorConfig through a template dialog, with a set of members standing between the
 * configuration and the controls. The constructor copies the configuration into the members,
 * LoadControls writes them to the controls, and TryOk reads the controls back into the members,
 * leaving Config alone. Datum, rate and power-save changes do not wait for that path: their
 * handlers write Config as they happen, while the command buttons go straight to Link. Numbers are
 * written with to_chars and read with from_chars, so both ways use a decimal dot whatever the
 * locale.
 */
#include "gpstune/app/sensor_config_dialog.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/spinbutt.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "gpstune/app/gpstune_ids.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/core/sensor_tables.h"
#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_hooks.h"
#include "platform/ui/ui_ids.h"

namespace {

constexpr int kPpsMinMs = static_cast<int>(PPS_LENGTH_MS_RANGE.low);
constexpr int kPpsMaxMs = static_cast<int>(PPS_LENGTH_MS_RANGE.high);
constexpr int kPpsStepMs = PPS_STEP_MS;
// The lowest value the arrows reach; a typed time is held to NMEA_OUTPUT_TIME_RANGE in TryOk
// instead.
constexpr int kNmeaTimeScrollMin = 1;
constexpr int kNmeaTimeMax = static_cast<int>(NMEA_OUTPUT_TIME_RANGE.high);
constexpr int kField11Max = static_cast<int>(FIELD11_NUMBER_RANGE.high);
// Significant digits, not decimals. ReadNumber also recognises a single-precision field by this
// count, so it must stay different from kDoubleDigits.
constexpr int kFloatDigits = 6;
constexpr int kDoubleDigits = 15;
// The arrows' own position, in the middle of a range no user reaches the end of.
constexpr int kArrowRange = 1000000;

const int kDatumControls[] = {CfgDaEdit, CfgDfEdit, CfgDxEdit, CfgDyEdit, CfgDzEdit,
                              CfgDaLabel, CfgDfLabel, CfgDxLabel, CfgDyLabel, CfgDzLabel};
const int kCommandButtons[] = {CfgResetUnit, CfgSetAutolocate, CfgResetNonVol, CfgTestMode};

const char* const kPpsAutoOffTip =
    "Enabling PPS Auto Off will cause PPS output to stop when there is a loss of position fix.";

// The text without its surrounding blanks, or empty when it holds anything but one number.
std::string Trimmed(const wxString& text) {
    // from_chars takes neither leading blanks nor a plus sign, so both go here: " +12 " becomes
    // "12". Whether the rest is a number is left to the caller's parse.
    std::string out = text.utf8_string();
    const size_t first = out.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    out = out.substr(first, out.find_last_not_of(" \t") - first + 1);
    if (!out.empty() && out[0] == '+') out.erase(0, 1);
    return out;
}

// Null when the id is absent or is no wxChoice. InitControls and OnRateSelected use the result
// unchecked, so the template must hold these lists.
wxChoice* List(const wxWindow* dialog, int id) { return dynamic_cast<wxChoice*>(UiFindControl(dialog, id)); }

}  // namespace

int SensorConfigDlg::ScrollRepeat = 0;

// Six digits turn 123.4567 into "123.457", 2.5 stays "2.5" without padding zeros, and 1000000
// becomes "1e+06", a form ReadNumber reads back. The digit counts used here fit the 64 characters
// with room to spare, so the result needs no test for overflow.
std::string GeneralNumber(double value, int digits) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return std::string(text, result.ptr);
}

std::string IntegerRangeMessage(int low, int high) {
    return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

std::string NumberRangeMessage(double low, double high, int digits) {
    return "Please enter a number between " + GeneralNumber(low, digits) + " and " + GeneralNumber(high, digits) + ".";
}

// Field 11 is split in two: 0 and 1 are modes of their own with the number resting at 2, while 2
// and above become mode 2 with the value as the number. The PPS code counts steps from zero, so
// code 0 is one kPpsStepMs and code 4 is five. Config and Link are kept as references and must
// outlive the dialog.
SensorConfigDlg::SensorConfigDlg(wxWindow* owner, SensorConfig& config, SensorLink& link)
    : LatDegrees(config.LatDegrees),
      LatHemisphere(config.LatHemisphere),
      LonDegrees(config.LonDegrees),
      LonHemisphere(config.LonHemisphere),
      Altitude(config.Altitude),
      DatumDF(config.DatumDF),
      DiffMode(config.DiffMode),
      DatumDX(config.DatumDX),
      DatumDY(config.DatumDY),
      DatumDZ(config.DatumDZ),
      DatumIndex(config.DatumIndex),
      Field11Mode(config.CfgField11 < 2 ? config.CfgField11 : 2),
      // A field 11 beyond the validation's range would make OK impossible: it has no control.
      Field11Number(config.CfgField11 >= 2 ? std::min<int>(config.CfgField11, kField11Max) : 2),
      FixMode(config.FixMode),
      LatMinutes(config.LatMinutes),
      LonMinutes(config.LonMinutes),
      PpsMode(config.PpsMode),
      DatumDA(config.DatumDA),
      PpsLengthMs((config.PpsLengthCode + 1) * kPpsStepMs),
      DeadReckonTime(config.DeadReckonTime),
      NmeaOutputTime(config.NmeaOutputTime),
      PhaseOutput(config.PhaseOutput),
      Nmea230Mode(config.Nmea230Mode),
      PowerSaveMode(config.PowerSaveMode),
      DgpsMode(config.DgpsMode),
      PpsAutoOff(config.PpsAutoOff),
      Cfg1Field3(config.Cfg1Field3),
      BeaconFrequency(config.BeaconFrequency),
      BeaconBitRate(config.BeaconBitRate),
      Cfg1Field6(config.Cfg1Field6),
      BaseModel(config.BaseModel),
      Cfg1Field14(config.Cfg1Field14),
      Config(config),
      Link(link) {
    CreateFromTemplate(owner, kSensorConfigDialog);
    // OnScroll uses only the direction of an arrow event, never this position. Starting at 500000
    // leaves as many steps upwards as downwards before the control reaches an end.
    for (int bar : {CfgPpsLengthScroll, CfgNmeaTimeScroll}) {
        dynamic_cast<wxSpinButton*>(Control(bar))->SetRange(0, kArrowRange);
        dynamic_cast<wxSpinButton*>(Control(bar))->SetValue(kArrowRange / 2);
    }
    // LoadControls goes first because InitControls then corrects it: it fills the DGPS and datum
    // lists and selects in them again, since Select shows nothing for an index the list does not
    // hold yet.
    LoadControls();
    InitControls();
    BindHandlers();
    CentreOnOwner(owner);
}

void SensorConfigDlg::InitControls() {
    // Off unless the model is one of 0 to 3, for which the branch below turns it on again.
    EnableControl(CfgPpsAutoOff, false);
    wxChoice* dgps = List(this, CfgDgpsList);
    dgps->Append("None");
    dgps->Append("WAAS Only");
    if (BaseModel != 2 && BaseModel != 3) {
        dgps->Append("RTCM Only");
        dgps->Append("Automatic");
    }
    // A mode outside 0 to 3 shows as entry 1, which OK then takes. Where the list is too short for
    // a valid mode, Select leaves no entry chosen and TryOk keeps DgpsMode as it was.
    Select(CfgDgpsList, Config.DgpsMode >= 0 && Config.DgpsMode <= 3 ? Config.DgpsMode : 1);

    wxChoice* rates = List(this, CfgRateList);
    if (BaseModel >= 0 && BaseModel <= 3) {
        if (BaseModel != 1) {
            // The remaining entries move up after each deletion, so deleting index 0 four times
            // removes the first four. The template's list must hold at least that many.
            for (int i = 0; i < 4; ++i) rates->Delete(0);
        }
        rates->Append("38400");
        if (BaseModel != 1) {
            rates->Append("57600");
            rates->Append("115200");
        }
        if (BaseModel >= 2) EnableControl(CfgPowerSave, false);
        if (BaseModel == 3) {
            EnableControl(CfgNmeaTimeEdit, false);
            EnableControl(CfgNmeaTimeScroll, false);
        }
        SetChecked(CfgPps, PpsMode != 0);
        for (int id : {CfgPps, CfgPpsLengthEdit, CfgPpsLengthLabel, CfgPpsLengthScroll, CfgPhaseOutput, CfgDiffLabel,
                       CfgDiffList}) {
            EnableControl(id, true);
        }
        if (BaseModel <= 1) EnableControl(CfgPowerSave, true);
        Control(CfgPpsAutoOff)->SetToolTip(kPpsAutoOffTip);
        EnableControl(CfgPpsAutoOff, true);
    }

    wxChoice* datums = List(this, CfgDatumList);
    for (int i = 0; i < DATUM_COUNT; ++i) datums->Append(DatumName(i));
    Select(CfgDatumList, DatumIndex);

    // Searched by text, and only after the list has its final entries, because the deletions above
    // shift the indices. A rate the list lacks leaves it without a selection.
    rates->SetSelection(FindPrefixFromSecond(CfgRateList, SensorConfig::BaudCodeToText(Config.BaudCode)));

    EnableDatumEdits(DatumIndex == USER_DATUM_INDEX);
    // The connection is asked about once, while the dialog is being built.
    for (int id : kCommandButtons) EnableControl(id, Link.IsConnected());
}

// Writes every exchanged control from the members, so whatever was typed but not yet read by TryOk
// gives way to the member's value. A nonzero hemisphere means south or west, matching what TryOk
// stores. OnDatumSelected calls this again to show the replaced datum values.
void SensorConfigDlg::LoadControls() {
    SetText(CfgLatDegrees, std::to_string(LatDegrees));
    SetChecked(LatHemisphere ? CfgLatSouth : CfgLatNorth, true);
    SetText(CfgLonDegrees, std::to_string(LonDegrees));
    SetChecked(LonHemisphere ? CfgLonWest : CfgLonEast, true);
    SetText(CfgAltitude, GeneralNumber(Altitude, kFloatDigits));
    SetText(CfgDfEdit, GeneralNumber(DatumDF, kDoubleDigits));
    Select(CfgDiffList, DiffMode);
    SetText(CfgDxEdit, GeneralNumber(DatumDX, kFloatDigits));
    SetText(CfgDyEdit, GeneralNumber(DatumDY, kFloatDigits));
    SetText(CfgDzEdit, GeneralNumber(DatumDZ, kFloatDigits));
    Select(CfgDatumList, DatumIndex);
    Select(CfgFixMode, FixMode);
    SetText(CfgLatMinutes, GeneralNumber(LatMinutes, kFloatDigits));
    SetText(CfgLonMinutes, GeneralNumber(LonMinutes, kFloatDigits));
    SetChecked(CfgPps, PpsMode != 0);
    SetText(CfgDaEdit, GeneralNumber(DatumDA, kDoubleDigits));
    SetText(CfgPpsLengthEdit, std::to_string(PpsLengthMs));
    SetText(CfgDeadReckonEdit, GeneralNumber(DeadReckonTime, kFloatDigits));
    SetText(CfgNmeaTimeEdit, std::to_string(NmeaOutputTime));
    SetChecked(CfgPhaseOutput, PhaseOutput != 0);
    SetChecked(CfgNmea230, Nmea230Mode != 0);
    SetChecked(CfgPowerSave, PowerSaveMode != 0);
    Select(CfgDgpsList, DgpsMode);
    SetChecked(CfgPpsAutoOff, PpsAutoOff != 0);
}

void SensorConfigDlg::EnableDatumEdits(bool enable) {
    for (int id : kDatumControls) EnableControl(id, enable);
}

void SensorConfigDlg::BindHandlers() {
    // Choice, check box, spin and button events travel up from the control to its parent, so the
    // dialog can catch them by id.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnDatumSelected(); }, UiWxId(CfgDatumList));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnRateSelected(); }, UiWxId(CfgRateList));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnDgpsSelected(); }, UiWxId(CfgDgpsList));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFixModeSelected(); }, UiWxId(CfgFixMode));
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPowerSaveClicked(); }, UiWxId(CfgPowerSave));
    for (int bar : {CfgPpsLengthScroll, CfgNmeaTimeScroll}) {
        Bind(wxEVT_SPIN_UP, [this, bar](wxSpinEvent&) { OnScroll(bar, +1); }, UiWxId(bar));
        Bind(wxEVT_SPIN_DOWN, [this, bar](wxSpinEvent&) { OnScroll(bar, -1); }, UiWxId(bar));
        // Only the repeats of a held arrow or key count on: a press, a
        // release and a focus change end the scrolling.
        wxWindow* arrows = Control(bar);
        // Mouse, key and focus events do not travel up to the dialog, so these are bound on the
        // arrows themselves. Skip lets the control still act on the press; without it the arrows
        // would stop working.
        const auto end = [this, bar](wxEvent& event) {
            event.Skip();
            OnScroll(bar, 0);
        };
        for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) arrows->Bind(type, end);
        arrows->Bind(wxEVT_KEY_UP, end);
        arrows->Bind(wxEVT_KILL_FOCUS, end);
        arrows->Bind(wxEVT_KEY_DOWN, [end](wxKeyEvent& event) {
            if (!event.IsAutoRepeat()) end(event);
            else event.Skip();
        });
    }
    const std::pair<int, SensorCommand> buttons[] = {{CfgResetUnit, SensorCommand::Reset},
                                                     {CfgSetAutolocate, SensorCommand::Autolocate},
                                                     {CfgResetNonVol, SensorCommand::NonVolatileReset},
                                                     {CfgTestMode, SensorCommand::TestMode}};
    for (const auto& [id, command] : buttons) {
        // The capture makes a copy under the same name because C++17 does not let a lambda capture
        // a structured binding directly.
        Bind(wxEVT_BUTTON, [this, command = command](wxCommandEvent&) { OnCommandButton(command); }, UiWxId(id));
    }
    // This runs in place of wxDialog's own OK handling, as the event is not skipped: a failed
    // TryOk leaves the dialog open for correction. Enter arrives here too, through
    // TemplateDialog's OnCharHook.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (TryOk()) EndModal(wxID_OK);
    }, wxID_OK);
}

// Stores the choice in Config and in the members together, since LoadControls shows the members
// and would otherwise bring the old datum back. The user datum keeps its current values and opens
// the edits for them. Another datum closes the edits and puts the WGS84 constants and zero shifts
// in place; TryOk reads those edits even while they are disabled, so they must hold valid numbers.
void SensorConfigDlg::OnDatumSelected() {
    const int index = Selection(CfgDatumList);
    if (index == wxNOT_FOUND) return;
    Config.DatumIndex = static_cast<int16_t>(index);
    DatumIndex = index;
    if (index == USER_DATUM_INDEX) {
        EnableDatumEdits(true);
    } else {
        EnableDatumEdits(false);
        Config.DatumDA = DatumDA = WGS84_DATUM_DA;
        Config.DatumDF = DatumDF = WGS84_DATUM_DF;
        Config.DatumDX = Config.DatumDY = Config.DatumDZ = 0.0f;
        DatumDX = DatumDY = DatumDZ = 0.0f;
    }
    // Has to follow the assignments, or the edits would show the previous datum's values.
    LoadControls();
}

// The rate has no member and TryOk does not read its list, so Config gets it here. ToLong succeeds
// only when the whole entry is a number; otherwise the code in Config stays.
void SensorConfigDlg::OnRateSelected() {
    const int index = Selection(CfgRateList);
    if (index == wxNOT_FOUND) return;
    long rate = 0;
    if (List(this, CfgRateList)->GetString(index).ToLong(&rate)) Config.BaudRateToCode(static_cast<int>(rate));
}

void SensorConfigDlg::OnPowerSaveClicked() { Config.PowerSaveMode = Checked(CfgPowerSave) ? 1 : 0; }

// A new choice drops the beacon tuning kept from the configuration. With the frequency at 0.0,
// TryOk skips its range check and the conflict with phase output; the mode itself is read there.
void SensorConfigDlg::OnDgpsSelected() {
    BeaconFrequency = 0.0f;
    BeaconBitRate = 0;
    Cfg1Field6 = 0;
}

void SensorConfigDlg::OnFixModeSelected() { EnableControl(CfgAltitude, true); }

void SensorConfigDlg::OnScroll(int bar, int step) {
    // Counts the steps of one run, in either direction, and a step of 0 ends the run.
    ScrollRepeat = step == 0 ? 0 : ScrollRepeat + 1;
    if (bar == CfgPpsLengthScroll) {
        PpsLengthMs += step * kPpsStepMs;
    } else {
        // The first four steps of a run move by 1 and the fifth and later ones by 10: from 1 the
        // values are 2, 3, 4, 5, then 15, as far as the maximum allows. The PPS length keeps its
        // fixed step.
        NmeaOutputTime += ScrollRepeat > 4 ? step * 10 : step;
    }
    // Both values are limited and both edits rewritten, whichever bar moved. Going down by 10 from
    // 6 gives -4, which is held at 1.
    PpsLengthMs = std::clamp(PpsLengthMs, kPpsMinMs, kPpsMaxMs);
    NmeaOutputTime = std::clamp(NmeaOutputTime, kNmeaTimeScrollMin, kNmeaTimeMax);
    SetText(CfgPpsLengthEdit, std::to_string(PpsLengthMs));
    SetText(CfgNmeaTimeEdit, std::to_string(NmeaOutputTime));
}

void SensorConfigDlg::OnCommandButton(SensorCommand command) { Link.OnSensorCommand(command); }

// The focus moves only after the box is closed, so that the user lands in the field to correct.
void SensorConfigDlg::Reject(const std::string& text, int control) {
    UiMessageBox(this, wxString::FromUTF8(text), GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
    if (wxWindow* window = Control(control)) window->SetFocus();
}

// Leaves *value untouched unless the text passes. Parsing must use up the whole text, so "12.5"
// stops at the dot and is no integer. A number too long even for long long is still consumed to
// its end, and so gets the range message rather than the other one.
bool SensorConfigDlg::ReadInt(int control, ValueRange range, int* value) {
    const int low = static_cast<int>(range.low);
    const int high = static_cast<int>(range.high);
    const std::string text = Trimmed(Text(control));
    long long number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || result.ec == std::errc::invalid_argument || result.ptr != text.data() + text.size()) {
        Reject("Please enter an integer.", control);
        return false;
    }
    if (result.ec == std::errc::result_out_of_range || number < low || number > high) {
        Reject(IntegerRangeMessage(low, high), control);
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// Shared by ReadFloat and ReadDouble, with digits choosing both the precision of the comparison
// and that of the bounds in the message. *value is written only on success.
bool SensorConfigDlg::ReadNumber(int control, double low, double high, int digits, double* value) {
    const std::string text = Trimmed(Text(control));
    double number = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || result.ec == std::errc::invalid_argument || result.ptr != text.data() + text.size()) {
        Reject("Please enter a number.", control);
        return false;
    }
    // A single-precision field compares as single precision, so that its own bounds pass.
    const bool single = digits == kFloatDigits;
    const double compared = single ? static_cast<double>(static_cast<float>(number)) : number;
    const double lowBound = single ? static_cast<double>(static_cast<float>(low)) : low;
    const double highBound = single ? static_cast<double>(static_cast<float>(high)) : high;
    // The error code is needed because an overflow leaves number at 0.0, which could lie within
    // the range. from_chars also accepts "inf" and "nan", and a NaN would slip through both
    // comparisons, hence isfinite.
    if (result.ec == std::errc::result_out_of_range || !std::isfinite(compared) || compared < lowBound ||
        compared > highBound) {
        Reject(NumberRangeMessage(low, high, digits), control);
        return false;
    }
    *value = number;
    return true;
}

bool SensorConfigDlg::ReadDouble(int control, ValueRange range, double* value) {
    return ReadNumber(control, range.low, range.high, kDoubleDigits, value);
}

bool SensorConfigDlg::ReadFloat(int control, ValueRange range, float* value) {
    double number = 0.0;
    if (!ReadNumber(control, range.low, range.high, kFloatDigits, &number)) return false;
    *value = static_cast<float>(number);
    return true;
}

// Stops at the first failure with a message. Members read before that keep their new values, while
// Config is not written, so a failed OK can simply be tried again.
bool SensorConfigDlg::TryOk() {
    // Read ahead of the other controls because the conflict check below depends on it.
    PhaseOutput = Checked(CfgPhaseOutput) ? 1 : 0;
    if (std::find(std::begin(BEACON_BIT_RATES), std::end(BEACON_BIT_RATES), BeaconBitRate) ==
        std::end(BEACON_BIT_RATES)) {
        UiMessageBox(this, "Please enter a valid Beacon Bit\nRate of 0, 25, 50, 100, or 200.", GPSTUNE_APP_TITLE,
                     wxOK | wxICON_EXCLAMATION);
        return false;
    }
    // 0.0 stands for no beacon tuning and is exempt from the range.
    if (BeaconFrequency != 0.0f && !BEACON_FREQUENCY_RANGE.Holds(BeaconFrequency)) {
        UiMessageBox(this, "Please enter a valid 0.5 kHz Beacon Frequency\n   of 0.0 or between 283.5 and 325.0 kHz.",
                     GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    if (PhaseOutput != 0 && BeaconFrequency != 0.0f) {
        UiMessageBox(this,
                     "Can't have Phase Output Data and Beacon Tuning\nactive at the same time.  Please turn off "
                     "Phase\n     Output or set Beacon Frequency to 0.0.\n",
                     GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
        return false;
    }

    // The lower bound of the dead reckoning time depends on the model: model 3 has its own, the
    // others start at 1.
    const double drLow = BaseModel == 3 ? DEAD_RECKON_MIN : 1.0;
    if (!ReadInt(CfgLatDegrees, LAT_DEGREES_RANGE, &LatDegrees)) return false;
    LatHemisphere = Checked(CfgLatSouth) ? 1 : 0;
    if (!ReadInt(CfgLonDegrees, LON_DEGREES_RANGE, &LonDegrees)) return false;
    LonHemisphere = Checked(CfgLonWest) ? 1 : 0;
    if (!ReadFloat(CfgAltitude, ALTITUDE_RANGE, &Altitude)) return false;
    if (!ReadDouble(CfgDfEdit, DATUM_DF_RANGE, &DatumDF)) return false;
    // A list without a selection keeps the member's value, as with the fix and DGPS modes below.
    if (Selection(CfgDiffList) != wxNOT_FOUND) DiffMode = Selection(CfgDiffList);
    if (!ReadFloat(CfgDxEdit, DATUM_SHIFT_RANGE, &DatumDX)) return false;
    if (!ReadFloat(CfgDyEdit, DATUM_SHIFT_RANGE, &DatumDY)) return false;
    if (!ReadFloat(CfgDzEdit, DATUM_SHIFT_RANGE, &DatumDZ)) return false;
    // A datum outside the table (from a file) shows no selection: OK stores the default datum.
    DatumIndex = Selection(CfgDatumList) != wxNOT_FOUND ? Selection(CfgDatumList) : DEFAULT_DATUM_INDEX;
    // The constructor already keeps the number within these bounds, so this fails only if the
    // public member was changed since. It has no control, so the datum list gets the focus.
    if (Field11Number < 2 || Field11Number > kField11Max) {
        Reject(IntegerRangeMessage(2, kField11Max), CfgDatumList);
        return false;
    }
    if (Selection(CfgFixMode) != wxNOT_FOUND) FixMode = Selection(CfgFixMode);
    if (!ReadFloat(CfgLatMinutes, MINUTES_RANGE, &LatMinutes)) return false;
    if (!ReadFloat(CfgLonMinutes, MINUTES_RANGE, &LonMinutes)) return false;
    PpsMode = Checked(CfgPps) ? 1 : 0;
    if (!ReadDouble(CfgDaEdit, DATUM_DA_RANGE, &DatumDA)) return false;
    if (!ReadInt(CfgPpsLengthEdit, PPS_LENGTH_MS_RANGE, &PpsLengthMs)) return false;
    if (!ReadFloat(CfgDeadReckonEdit, {drLow, DEAD_RECKON_MAX}, &DeadReckonTime)) return false;
    if (!ReadInt(CfgNmeaTimeEdit, NMEA_OUTPUT_TIME_RANGE, &NmeaOutputTime)) return false;
    Nmea230Mode = Checked(CfgNmea230) ? 1 : 0;
    PowerSaveMode = Checked(CfgPowerSave) ? 1 : 0;
    if (Selection(CfgDgpsList) != wxNOT_FOUND) DgpsMode = Selection(CfgDgpsList);
    PpsAutoOff = Checked(CfgPpsAutoOff) ? 1 : 0;
    return true;
}
