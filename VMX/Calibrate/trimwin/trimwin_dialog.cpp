/*
 * Shows one channel's settings and calibration points as text fields, and turns edits and
 * measurements into a saved file. The records in gVmxSettings and gTrmState hold the channels,
 * while the fields hold just CurrentChannel, so ExchangeChannel has to run before that index
 * changes and before a save computes anything. Create builds the controls, binds the handlers and
 * then fills the fields. OnSave checks fields and records, has TrmCompute derive slopes and
 * offsets, and lets TrmWrite write them. ValuesChanged notes edits since the last save and decides
 * whether OnExit asks about them.
 */
#include "VMX/Calibrate/trimwin/trimwin_dialog.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VMX/Calibrate/trimwin/trimwin_app.h"
#include "VMX/Calibrate/trimwin/trimwin_number_text.h"
#include "VMX/Calibrate/trimwin/trimwin_resources.h"
#include "VMX/Calibrate/trm_engine.h"
#include "VMX/ui/vmx_host.h"
#include "VMX/vmx_engine.h"
#include "VMX/vmx_readings.h"
#include "VMX/vmx_settings.h"
#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_hooks.h"
#include "platform/ui/ui_ids.h"
#include "platform/ui/ui_label.h"
#include "support/iniparse/qnparm.h"

namespace {

constexpr char kHelpText[] = "\\QN\\KVRXTN\\VMX\\Calibrate\\TrmHelp.txt";
constexpr char kIdleStatus[] = " Status messages display here.";
constexpr int kMaxFieldText = TRIMWIN_TEXT_SIZE - 1;
// Lower bound of the font search in FitControls, itself not tried: a start at 10 points sets 10,
// 9, 8 and at last 7.
constexpr int kSmallestIntroPoints = 6;
constexpr char kWidestChannel[] = "00";

struct Input {
    const char* letter;
    int valueId;
    int countsId;
    int buttonId;
};

// Indexed by TRM_INPUT_A (0) and TRM_INPUT_B (1) in Measure, so the order of the rows must follow
// these constants.
const Input kInputs[] = {
    {"A", TrimwinValueACtl, TrimwinCountsACtl, TrimwinMeasureABtn},
    {"B", TrimwinValueBCtl, TrimwinCountsBCtl, TrimwinMeasureBBtn},
};

// The text into a field of the records: UTF-8, cut to 255 bytes at a character's start.
void CopyText(const wxString& text, char* field) {
    std::string bytes = text.utf8_string();
    if (bytes.size() > static_cast<size_t>(kMaxFieldText)) {
        // If a two-byte character fills bytes 254 and 255, the byte at 255 is a continuation byte,
        // so the cut moves back to 254 and the whole character is dropped.
        size_t cut = kMaxFieldText;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
        bytes.resize(cut);
    }
    memcpy(field, bytes.c_str(), bytes.size() + 1);
}

// Leaves the record as it was when the text is no int, so an emptied field does not put a zero in
// the settings.
void ReadInt(const wxString& text, int* field) {
    int value = 0;
    if (TrimwinParseInt(text, &value)) *field = value;
}

void ReadValue(const wxString& text, double* field) {
    double value = 0.0;
    if (TrimwinParseValue(text, &value)) *field = value;
}

}  // namespace

CTrmDlg::~CTrmDlg() {
    if (CTrmApp::m_pMainDlg == this) CTrmApp::m_pMainDlg = nullptr;
}

bool CTrmDlg::Create() {
    const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxDIALOG_NO_PARENT;
    if (!wxDialog::Create(nullptr, UiWxId(kTrimwinDialog.id), wxString::FromUTF8(kTrimwinDialog.caption),
                          wxDefaultPosition, wxDefaultSize, style)) {
        return false;
    }
    Icon = wxIcon(kTrimwinIcon);
    SetIcon(Icon);
    const UiBaseUnits units = UiMeasureBaseUnits(UiDialogFont(kTrimwinDialog));
    if (!UiBuildControls(this, kTrimwinDialog, units, &Icon)) return false;
    SetClientSize(UiDialogClientSize(kTrimwinDialog, units));
    for (int id : {TrimwinTitleCtl, TrimwinUnitsCtl}) {
        static_cast<wxTextCtrl*>(UiFindControl(this, id))->SetMaxLength(kMaxFieldText);
    }
    FitControls();
    BindHandlers();
    OnInitDialog();
    Centre();
    return true;
}

// The free font is wider than the one the template was laid out for: the
// introduction gets a smaller font until its lines fit, and the channel box
// room for its number beside the drop-down button.
void CTrmDlg::FitControls() {
    auto* intro = static_cast<UiLabel*>(UiFindControl(this, TrimwinIntroCtl));
    wxFont font = intro->GetFont();
    // Each round sets a size and measures it: wrapped lines times character height must fit the
    // label's height. If none fits, the last size tried stays set.
    for (int points = font.GetPointSize(); points > kSmallestIntroPoints; --points) {
        font.SetPointSize(points);
        intro->SetFont(font);
        const int lines = static_cast<int>(intro->WrappedText(intro->GetClientSize().x).Freq('\n')) + 1;
        if (lines * intro->GetCharHeight() <= intro->GetClientSize().y) break;
    }
    auto* channel = static_cast<wxComboBox*>(UiFindControl(this, TrimwinChannelCtl));
    const wxSize fitting = channel->GetSizeFromTextSize(channel->GetTextExtent(kWidestChannel).x);
    if (fitting.x > channel->GetSize().x) channel->SetSize(fitting.x, -1);
}

void CTrmDlg::End() { EndDialog(wxID_CANCEL); }

void CTrmDlg::BindHandlers() {
    for (int id : {TrimwinMeasureABtn, TrimwinMeasureBBtn, TrimwinSaveBtn, TrimwinExitBtn, TrimwinHelpBtn}) {
        Bind(wxEVT_BUTTON, &CTrmDlg::OnButton, this, UiWxId(id));
    }
    for (int id : {TrimwinTitleCtl, TrimwinUnitsCtl, TrimwinValueACtl, TrimwinValueBCtl}) {
        Bind(wxEVT_TEXT, &CTrmDlg::OnTextChange, this, UiWxId(id));
    }
    Bind(wxEVT_TEXT, &CTrmDlg::OnPlacesDigitsChange, this, UiWxId(TrimwinPlacesCtl));
    Bind(wxEVT_TEXT, &CTrmDlg::OnPlacesDigitsChange, this, UiWxId(TrimwinDigitsCtl));
    Bind(wxEVT_COMBOBOX, &CTrmDlg::OnChannelChange, this, UiWxId(TrimwinChannelCtl));
    Bind(wxEVT_CHAR_HOOK, &CTrmDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CTrmDlg::OnClose, this);
}

// ExchangeChannel also writes the status line through ShowFormatExample, so the idle text is set
// after it. TrmCompute runs here so that slopes and offsets agree with the points in gTrmState
// before any edit.
void CTrmDlg::OnInitDialog() {
    CurrentChannel = 0;
    ShowChannel();
    ExchangeChannel(false);
    SetStatus(kIdleStatus);
    TrmCompute();
    ValuesChanged = 0;
    HelpProcess = nullptr;
}

// ---- Handlers ----

void CTrmDlg::OnButton(wxCommandEvent& event) {
    switch (UiLogicalId(event.GetId())) {
        case TrimwinMeasureABtn:
            OnMeasureA();
            break;
        case TrimwinMeasureBBtn:
            OnMeasureB();
            break;
        case TrimwinSaveBtn:
            OnSave();
            break;
        case TrimwinExitBtn:
            OnExit();
            break;
        case TrimwinHelpBtn:
            OnHelp();
            break;
    }
}

void CTrmDlg::OnTextChange(wxCommandEvent&) { ValuesChanged = 1; }

void CTrmDlg::OnPlacesDigitsChange(wxCommandEvent&) {
    ShowFormatExample();
    ValuesChanged = 1;
}

// The old channel's fields must be stored while CurrentChannel still names it. Reading the new
// number first would put, say, channel 0's title into channel 2's record.
void CTrmDlg::OnChannelChange(wxCommandEvent&) {
    ExchangeChannel(true);
    ReadChannel();
    ExchangeChannel(false);
    ValuesChanged = 1;
}

// Esc and the close box end the dialog at once: no save question, no editor
// check. F1 is Help.
void CTrmDlg::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        End();
    } else if (event.GetKeyCode() == WXK_F1) {
        OnHelp();
    } else {
        event.Skip();
    }
}

void CTrmDlg::OnClose(wxCloseEvent&) { End(); }

void CTrmDlg::OnMeasureA() { Measure(TRM_INPUT_A); }

void CTrmDlg::OnMeasureB() { Measure(TRM_INPUT_B); }

void CTrmDlg::OnSave() {
    Focus(TrimwinSaveBtn);
    ExchangeChannel(true);
    for (const Input& input : kInputs) {
        // An unreadable field leaves the old number in the record, so saving without this test
        // would silently write a value other than the one shown.
        if (!HoldsValue(input.valueId)) {
            SetStatus(wxString::Format(" Not saved: Value %s of channel %d is not a number.", input.letter,
                                       CurrentChannel));
            return;
        }
    }
    const wxString unreadable = UnreadableSetting();
    if (!unreadable.empty()) {
        SetStatus(" Not saved: " + unreadable);
        return;
    }
    TrmCompute();
    // TrmWrite has already sent its own message on failure, and ValuesChanged stays as it was, so
    // OnExit can still ask.
    if (!TrmWrite()) return;
    SetStatus(wxString::Format(" Saved results in file %s.", VmxHostText(gTrmState.SaveName)));
    ValuesChanged = 0;
}

// Goes through two questions, the help editor first and then unsaved changes, and closes with
// wxID_OK only when neither holds it back. A failed query of the editor is reported but does not
// stop the exit.
void CTrmDlg::OnExit() {
    const int running = VmxHostOpenerRunning(HelpProcess);
    if (running < 0) {
        UiMessageBox(this, "Editor failed to get exit code\n", TRIMWIN_PROGRAM_NAME, wxOK);
    } else if (running == 1 &&
               UiMessageBox(this, "TrmHelp.txt is still running.   \n\nDo you want to Exit TRM anyway?\n",
                            TRIMWIN_PROGRAM_NAME, wxYES_NO) != wxYES) {
        Focus(TrimwinExitBtn);
        return;
    }
    if (ValuesChanged == 1) {
        const int answer = UiMessageBox(
            this, "Values have been changed.\nDo you want to save them in a new .ini file before exiting?\n",
            TRIMWIN_PROGRAM_NAME, wxYES_NO | wxCANCEL);
        if (answer == wxCANCEL) {
            Focus(TrimwinSaveBtn);
            return;
        }
        // Yes saves but keeps the dialog open, so the status line can show how the save went.
        // After a success ValuesChanged is 0 and the next Exit closes without this question,
        // unless something is edited in between.
        if (answer == wxYES) {
            OnSave();
            Focus(TrimwinExitBtn);
            return;
        }
    }
    EndDialog(wxID_OK);
}

void CTrmDlg::OnHelp() {
    Focus(TrimwinHelpBtn);
    if (VmxHostOpenHelp(gVmxSettings.EditorName, kHelpText, &HelpProcess) == -1) {
        UiMessageBox(this, "TrmHelp.txt is still running.  Please use existing version\nor close it down and try again.\n",
                     TRIMWIN_PROGRAM_NAME, wxOK);
    }
}

// ---- Fields ----

void CTrmDlg::ExchangeChannel(bool read) {
    VmxChannel& channel = gVmxSettings.Channel[CurrentChannel];
    TrmState& t = gTrmState;
    const int c = CurrentChannel;
    if (read) {
        CopyText(FieldText(TrimwinTitleCtl), channel.ChannelTitle);
        CopyText(FieldText(TrimwinUnitsCtl), channel.ChannelUnits);
        ReadInt(FieldText(TrimwinPlacesCtl), &channel.ChannelPlaces);
        ReadInt(FieldText(TrimwinDigitsCtl), &channel.ChannelDigits);
        ReadValue(FieldText(TrimwinValueACtl), &t.ValueA[c]);
        ReadInt(FieldText(TrimwinCountsACtl), &t.CountsA[c]);
        ReadValue(FieldText(TrimwinValueBCtl), &t.ValueB[c]);
        ReadInt(FieldText(TrimwinCountsBCtl), &t.CountsB[c]);
        return;
    }
    SetFieldText(TrimwinTitleCtl, VmxHostText(channel.ChannelTitle));
    SetFieldText(TrimwinUnitsCtl, VmxHostText(channel.ChannelUnits));
    SetFieldText(TrimwinPlacesCtl, wxString::Format("%d", channel.ChannelPlaces));
    SetFieldText(TrimwinDigitsCtl, wxString::Format("%d", channel.ChannelDigits));
    SetFieldText(TrimwinValueACtl, TrimwinValueText(t.ValueA[c]));
    SetFieldText(TrimwinCountsACtl, wxString::Format("%d", t.CountsA[c]));
    SetFieldText(TrimwinValueBCtl, TrimwinValueText(t.ValueB[c]));
    SetFieldText(TrimwinCountsBCtl, wxString::Format("%d", t.CountsB[c]));
    // SetFieldText raises no change event, so OnPlacesDigitsChange does not run and the example
    // has to be refreshed here.
    ShowFormatExample();
}

// The list's selection, else a channel number typed in the box; otherwise CurrentChannel stays.
void CTrmDlg::ReadChannel() {
    auto* list = static_cast<wxComboBox*>(UiFindControl(this, TrimwinChannelCtl));
    int channel = list->GetSelection();
    if (channel == wxNOT_FOUND && !TrimwinParseInt(list->GetValue(), &channel)) return;
    // The list offers 0 to 3 whatever the settings say, so a choice counts only if that channel is
    // in use. This keeps CurrentChannel a valid index for the records.
    if (channel >= 0 && channel < VmxChannelsInUse()) CurrentChannel = channel;
}

void CTrmDlg::ShowChannel() {
    static_cast<wxComboBox*>(UiFindControl(this, TrimwinChannelCtl))->SetSelection(CurrentChannel);
}

void CTrmDlg::ShowFormatExample() {
    int places = 0;
    int digits = 0;
    char example[TRIMWIN_TEXT_SIZE] = "";
    const bool numbers = TrimwinParseInt(FieldText(TrimwinPlacesCtl), &places) &&
                         TrimwinParseInt(FieldText(TrimwinDigitsCtl), &digits);
    // If either field lacks a number, both arguments become -1. For a valid pair such as 6 and 2
    // the example reads 654.12; for a refused pair the size passed leaves room for the word
    // Invalid.
    const int valid = TrmFormatExample(numbers ? places : -1, numbers ? digits : -1, example, kMaxFieldText);
    SetFieldText(TrimwinFormatCtl, example);
    SetStatus(valid ? kIdleStatus : " Invalid places or digits entered.");
}

// Stores the typed value, measures its count and computes the line again. On failure the new value
// stays in the record, but the counts there and in the field are unchanged.
void CTrmDlg::Measure(int which) {
    const Input& input = kInputs[which];
    Focus(input.buttonId);
    if (!HoldsValue(input.valueId)) {
        SetStatus(wxString::Format(" Not measured: Value %s of channel %d is not a number.", input.letter,
                                   CurrentChannel));
        return;
    }
    SetStatus(wxString::Format(" Measuring counts for value %s.  Please wait...", input.letter));
    double* value = which == TRM_INPUT_A ? &gTrmState.ValueA[CurrentChannel] : &gTrmState.ValueB[CurrentChannel];
    ReadValue(FieldText(input.valueId), value);
    int measured = 0;
    {
        wxWindowDisabler disabled;  // clicks made while the measurement blocks are dropped below
        measured = TrmMeasure(CurrentChannel, which);
        // Queued clicks must be handled while the windows are still disabled; after this block
        // they would press buttons. The argument true makes a nested call return quietly instead
        // of raising an error.
        wxTheApp->Yield(true);
    }
    Focus(input.buttonId);  // disabling took it away
    if (!measured) {
        SetStatus(wxString::Format(" Measurement failed for value %s.", input.letter));
        return;
    }
    const int* counts = which == TRM_INPUT_A ? gTrmState.CountsA : gTrmState.CountsB;
    // The field must follow the record, because the next ExchangeChannel(true) reads the count
    // back from it.
    SetFieldText(input.countsId, wxString::Format("%d", counts[CurrentChannel]));
    // Takes the other input's value from its record, which may be behind its field; OnSave stores
    // the fields and computes again.
    TrmCompute();
    SetStatus(wxString::Format(" Measurement complete for value %s.", input.letter));
    ValuesChanged = 1;
}

bool CTrmDlg::HoldsValue(int id) const {
    double value = 0.0;
    return TrimwinParseValue(FieldText(id), &value);
}

// Places and digits of the channel shown are taken from their fields (a field
// without a number is out of range), those of the other channels from the records.
wxString CTrmDlg::UnreadableSetting() const {
    struct Limit {
        const char* label;
        int fieldId;
        int VmxChannel::*field;
        VmxRange range;
    };
    const Limit limits[] = {
        {"Places", TrimwinPlacesCtl, &VmxChannel::ChannelPlaces, VMX_PLACES_RANGE},
        {"Digits", TrimwinDigitsCtl, &VmxChannel::ChannelDigits, VMX_DIGITS_RANGE},
    };
    for (int c = 0; c < VmxChannelsInUse(); ++c) {
        const VmxChannel& channel = gVmxSettings.Channel[c];
        for (const Limit& limit : limits) {
            int value = channel.*limit.field;
            // For other channels the first operand is true and the record's number stands. For the
            // channel shown, a failed parse leaves the old number in value, so the range test
            // alone would accept an empty field.
            const bool number = c != CurrentChannel || TrimwinParseInt(FieldText(limit.fieldId), &value);
            if (!number || !limit.range.Holds(value)) {
                return wxString::Format("%s of channel %d must be %d to %d.", limit.label, c, limit.range.low,
                                        limit.range.high);
            }
        }
        for (const char* text : {channel.ChannelTitle, channel.ChannelUnits}) {
            if (strchr(text, '"') != nullptr)
                return wxString::Format("a title or units text of channel %d holds a double quote.", c);
            if (strchr(text, '\n') != nullptr)
                return wxString::Format("a title or units text of channel %d holds a line end.", c);
        }
    }
    if (!IniIsWord(gVmxSettings.AtodDriverName))
        return wxString::Format("AtodDriverName \"%s\" is not a word.", VmxHostText(gVmxSettings.AtodDriverName));
    return wxString();
}

// The status line, painted at once (a measurement blocks the dialog right after).
void CTrmDlg::SetStatus(const wxString& text) {
    wxWindow* status = UiFindControl(this, TrimwinStatusCtl);
    // Escaping makes an ampersand in a file name appear as itself and not as an access key.
    status->SetLabel(wxControl::EscapeMnemonics(text));
    status->Update();
}

void CTrmDlg::Focus(int id) { UiFindControl(this, id)->SetFocus(); }

wxString CTrmDlg::FieldText(int id) const {
    // wxTextEntry is a base beside wxWindow, so this needs a cross cast. A control without text
    // entry gives an empty string.
    const auto* control = dynamic_cast<const wxTextEntry*>(UiFindControl(this, id));
    return control != nullptr ? control->GetValue() : wxString();
}

// Without a text-change notification: the handlers that follow a fill run explicitly.
void CTrmDlg::SetFieldText(int id, const wxString& text) {
    if (auto* control = dynamic_cast<wxTextEntry*>(UiFindControl(this, id))) control->ChangeValue(text);
}
