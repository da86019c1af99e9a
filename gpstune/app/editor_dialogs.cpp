/*
 * Shows the editor's small dialogs and turns the state of their controls into public members. Each
 * constructor creates the controls from a template before it touches them, sets their starting
 * state and places the window last. On OK, wx calls TransferDataFromWindow, which copies the
 * controls into the members; the caller reads these once ShowModal has returned wxID_OK. The
 * configuration itself is not written here, so cancelling leaves it as it was.
 */
#include "gpstune/app/editor_dialogs.h"

#include <wx/choice.h>

#include "gpstune/app/gpstune_resources.h"
#include "platform/ui/ui_ids.h"

namespace {

// Indexes into SentenceCheckIds of the two boxes that are shown but cannot be clicked.
constexpr int kLcgll = 5;
constexpr int kLcvtg = 6;
constexpr const char* kAddedRates[] = {"38400", "57600", "115200"};

}  // namespace

AboutDlg::AboutDlg(wxWindow* parent) {
    const wxIcon icon(kGpstuneIcon);
    CreateFromTemplate(parent, kAboutDialog, &icon);
    SetText(AboutVersionText, GPSTUNE_ABOUT_VERSION);
    SetText(AboutNoticeText, GPSTUNE_ABOUT_NOTICE);
    Centre();
}

ResetSelectionDlg::ResetSelectionDlg(wxWindow* owner) {
    CreateFromTemplate(owner, kResetSelectionDialog);
    // Matches the initial Choice of 0.
    SetChecked(ResetGpsRadio, true);
    CentreOnOwner(owner);
}

bool ResetSelectionDlg::TransferDataFromWindow() {
    Choice = Checked(ResetLoranRadio) ? 1 : 0;
    return true;
}

SentenceSelectDlg::SentenceSelectDlg(wxWindow* owner, const int16_t (&enabled)[SENTENCE_COUNT], int model)
    : Model(model) {
    // A copy of its own, which ShowMembers reads once the controls exist.
    for (int i = 0; i < SENTENCE_COUNT; ++i) Enabled[i] = enabled[i];
    CreateFromTemplate(owner, kSentenceSelectDialog);
    ShowMembers();
    // Disabling stops clicks only: a preset can still change these two boxes, and they are read
    // back on OK like the others.
    EnableControl(SentenceCheckIds[kLcgll], false);
    EnableControl(SentenceCheckIds[kLcvtg], false);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, UiWxId(SelResetButton));
    CentreOnOwner(owner);
}

void SentenceSelectDlg::OnReset() {
    ResetSelectionDlg reset(this);
    if (reset.ShowModal() == wxID_OK) ApplyPreset(reset.Choice);
}

void SentenceSelectDlg::ApplyPreset(int choice) {
    // The presets are methods of SensorConfig, so a temporary one works them out and only its
    // sentence enables are taken. Any choice but 0 gives the Loran preset.
    SensorConfig scratch;
    if (choice == 0) {
        scratch.SetGpsSentencePreset(Model);
    } else {
        scratch.SetLoranSentencePreset();
    }
    for (int i = 0; i < SENTENCE_COUNT; ++i) Enabled[i] = scratch.SentenceEnabled[i];
    ShowMembers();
}

void SentenceSelectDlg::ShowMembers() {
    for (int i = 0; i < SENTENCE_COUNT; ++i) SetChecked(SentenceCheckIds[i], Enabled[i] != 0);
}

bool SentenceSelectDlg::TransferDataFromWindow() {
    // Enables come back as 1 or 0, whatever nonzero value was passed in.
    for (int i = 0; i < SENTENCE_COUNT; ++i) Enabled[i] = Checked(SentenceCheckIds[i]) ? 1 : 0;
    return true;
}

CommSetupDlg::CommSetupDlg(wxWindow* owner, int comPort, int manualSelect, int manualCode)
    : PortText("COM" + std::to_string(comPort)), ManualSelect(manualSelect), ManualCode(manualCode) {
    CreateFromTemplate(owner, kCommSetupDialog);
    auto* ports = dynamic_cast<wxChoice*>(Control(CommPortList));
    auto* rates = dynamic_cast<wxChoice*>(Control(CommRateList));
    for (unsigned i = 0; i < ports->GetCount(); ++i) {
        // Stops at the first entry that begins with the port text, so in an ascending list COM1 is
        // not displaced by a later COM10.
        if (ports->GetString(i).StartsWith(PortText)) {
            ports->SetSelection(static_cast<int>(i));
            break;
        }
    }
    // Added before the current rate is looked up, so that these three can be found and selected
    // too.
    for (const char* rate : kAddedRates) rates->Append(rate);
    SetChecked(ManualSelect == 1 ? CommManualRadio : CommAutoRadio, true);
    if (ManualSelect == 1) {
        rates->SetSelection(FindPrefixFromSecond(CommRateList, SensorConfig::BaudCodeToText(ManualCode)));
    }
    ShowControl(CommRateList, ManualSelect == 1);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnBaudMode(false); }, UiWxId(CommAutoRadio));
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnBaudMode(true); }, UiWxId(CommManualRadio));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnRateSelected(); }, UiWxId(CommRateList));
    CentreOnOwner(owner);
}

// Switching to Auto hides the list but leaves ManualCode alone, so the caller still gets the last
// manual rate.
void CommSetupDlg::OnBaudMode(bool manual) {
    ManualSelect = manual ? 1 : 0;
    ShowControl(CommRateList, manual);
}

// The only place ManualCode changes; if no rate is picked, the code given to the constructor is
// handed back.
void CommSetupDlg::OnRateSelected() {
    const int index = Selection(CommRateList);
    if (index == wxNOT_FOUND) return;
    auto* rates = dynamic_cast<wxChoice*>(Control(CommRateList));
    ManualCode = SensorConfig::BaudTextToCode(rates->GetString(index).utf8_string());
}

bool CommSetupDlg::TransferDataFromWindow() {
    const int index = Selection(CommPortList);
    // PortNumberOfText turns the empty text into 0, which CommSetup takes as keeping the present
    // port.
    PortText = index == wxNOT_FOUND ? std::string()
                                    : dynamic_cast<wxChoice*>(Control(CommPortList))->GetString(index).utf8_string();
    ManualSelect = Checked(CommManualRadio) ? 1 : 0;
    return true;
}

int PortNumberOfText(const std::string& text) {
    // The length limit leaves one to three digits, so the number cannot pass 999 or overflow.
    // COM12 gives 1, then 1 * 10 + 2 = 12; COM0 and COM256 fail the final range check and give 0.
    if (text.size() < 4 || text.size() > 6 || text.compare(0, 3, "COM") != 0) return 0;
    int number = 0;
    for (size_t i = 3; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        number = number * 10 + (text[i] - '0');
    }
    return number >= 1 && number <= 255 ? number : 0;
}

BaseModelDlg::BaseModelDlg(wxWindow* parent) {
    CreateFromTemplate(parent, kBaseModelDialog);
    SetChecked(BaseModel0, true);
    Centre();
}

bool BaseModelDlg::TransferDataFromWindow() {
    // The position in this array is the model number, so the order matters. With no button
    // selected, Model keeps its 0.
    const int buttons[] = {BaseModel0, BaseModel1, BaseModel2, BaseModel3};
    for (int model = 0; model < 4; ++model) {
        if (Checked(buttons[model])) {
            Model = model;
            break;
        }
    }
    return true;
}
