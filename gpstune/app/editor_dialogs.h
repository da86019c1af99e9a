// The editor's small modal dialogs: About, the sentence selections with the
// reset choice, Comm Setup and the base model asked at start-up. Each takes
// its values as members and hands them back; the frame stores them.
#pragma once

#include <string>

#include "gpstune/app/template_dialog.h"
#include "gpstune/core/sensor_config.h"

class AboutDlg : public TemplateDialog {
public:
    explicit AboutDlg(wxWindow* parent);
};

class ResetSelectionDlg : public TemplateDialog {
public:
    explicit ResetSelectionDlg(wxWindow* owner);
    // 0 GPS specific, 1 Loran specific; read back when the dialog ends with OK.
    int Choice = 0;

private:
    bool TransferDataFromWindow() override;
};

class SentenceSelectDlg : public TemplateDialog {
public:
    // Shows enabled (the configuration's 14 sentence enables); model picks the GPS preset.
    SentenceSelectDlg(wxWindow* owner, const int16_t (&enabled)[SENTENCE_COUNT], int model);
    // "Reset...": the reset choice, and its preset in the boxes after OK.
    void OnReset();
    // Fills the boxes with the preset of a reset choice (0 GPS, 1 Loran).
    void ApplyPreset(int choice);

    int Enabled[SENTENCE_COUNT];  // read back from the boxes on OK

private:
    bool TransferDataFromWindow() override;
    void ShowMembers();
    int Model;
};

class CommSetupDlg : public TemplateDialog {
public:
    CommSetupDlg(wxWindow* owner, int comPort, int manualSelect, int manualCode);
    // Auto and Manual as clicked.
    void OnBaudMode(bool manual);
    // A new selection in the rate list.
    void OnRateSelected();

    std::string PortText;  // read back on OK: the selected port, empty when none is
    int ManualSelect;
    int ManualCode;

private:
    bool TransferDataFromWindow() override;
};

// The port number of a port text: "COM" followed by 1 to 3 digits, 1..255; 0 for any other text.
int PortNumberOfText(const std::string& text);

class BaseModelDlg : public TemplateDialog {
public:
    explicit BaseModelDlg(wxWindow* parent);
    // 0..3 from the first selected button, read back on OK.
    int Model = 0;

private:
    bool TransferDataFromWindow() override;
};
