// Trimwin's modal dialog: pick a channel, edit its title, units, places and
// digits, enter the known values A and B, measure the counts of each, see the
// format example and save the calibration file; its help text opens in the
// configured editor.
//
// The fields of the channel shown are moved into the engine's records when
// the channel changes and at Save (ExchangeChannel). A measurement blocks the
// dialog while it runs; clicks made meanwhile are dropped.
#pragma once

#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/string.h>

#include "VMX/ui/vmx_host.h"

constexpr int TRIMWIN_TEXT_SIZE = 256;

class CTrmDlg : public wxDialog {
public:
    CTrmDlg() = default;
    ~CTrmDlg() override;

    // Makes the window from dialog 201, without a parent (shown on the task
    // bar), and sets it up as OnInitDialog does; not yet shown.
    bool Create();
    // Ends the dialog (its modal loop, when it runs one).
    void End();

    // Handlers of the buttons, as the user clicks them.
    void OnMeasureA();
    void OnMeasureB();
    void OnSave();
    void OnExit();
    void OnHelp();

    int CurrentChannel = 0;
    int ValuesChanged = 0;
    VmxOpener HelpProcess;
    wxIcon Icon;

private:
    void FitControls();
    void BindHandlers();
    void OnInitDialog();
    void OnButton(wxCommandEvent& event);
    void OnTextChange(wxCommandEvent& event);
    void OnPlacesDigitsChange(wxCommandEvent& event);
    void OnChannelChange(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    // Moves the fields of CurrentChannel into the records (read) or out of them.
    void ExchangeChannel(bool read);
    void ReadChannel();
    void ShowChannel();
    // Format example and status line from the places and digits fields.
    void ShowFormatExample();
    // A measurement of input A or B; refused while its value field holds no finite number.
    void Measure(int which);
    // Whether the value field holds a finite number.
    bool HoldsValue(int id) const;
    // Why Voltwin could not read the file that Save would write (a setting out
    // of its range, or a text the file cannot carry), or "" when it could.
    wxString UnreadableSetting() const;
    void SetStatus(const wxString& text);
    void Focus(int id);
    wxString FieldText(int id) const;
    void SetFieldText(int id, const wxString& text);
};
