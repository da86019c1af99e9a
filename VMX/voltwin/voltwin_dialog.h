// Voltwin's main dialog: the readings of each channel in use, the sample
// number, two status lines and a status bar with menu prompts and the time of
// the last read; its menu commands run, stop, open, edit and re-read the
// settings and open the help texts and the manual.
//
// A message with quit 1 destroys the dialog while a handler is still running;
// from then on (Gone()) the handler returns at once and touches neither the
// dialog nor the board again.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "VMX/ui/vmx_host.h"
#include "platform/ui/ui_dialog_frame.h"

constexpr int VOLTWIN_ROWS = 8;
constexpr int VOLTWIN_TEXT_SIZE = 256;

class CDlgStatusBar;

class CVmxDlg : public UiDialogFrame {
public:
    CVmxDlg();
    ~CVmxDlg() override;

    // Makes the window from dialog 100, without a parent, sets it up and shows it.
    bool Create();
    // Stops acquiring, ends the program and destroys the window (later, at idle).
    bool Destroy() override;
    bool Gone() const { return m_bGone; }

    // Commands, as the menu and the keys run them.
    void OnRun();
    void OnStop();
    void OnExit();
    void OnOpenIni();
    void OnEditIni();
    void OnRefreshIni();
    void OnHelpText();
    void OnIniSyntaxHelp();
    void OnUserManual();
    void OnAbout();
    // One acquisition step: what the timer runs.
    void OnTimer();

    // Whether a command may run now: Run and Refresh only while stopped,
    // Stop only while running, every other command always.
    static bool CommandEnabled(int commandId);
    // Whether the next read is scheduled.
    bool TimerArmed() const { return m_timer.IsRunning(); }

private:
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

    void SetUpRows();
    void SetUpDataFont();
    void BindCommands();
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnTimerEvent(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPaintPanel(wxPaintEvent& event);

    // Display.
    void ShowReadings();
    void ShowTitlesAndUnits();
    void ShowStatusLines();
    void ShowWindowTitle();
    void SetControlText(int id, const wxString& text);

    // Run.
    bool ArmTimer(int milliseconds);
    void AbandonRun();

    // Editors, help texts and the manual.
    void OpenHelpFile(const char* windowsPath);
    void ShowStillRunning();
    bool EditorMayExit(const VmxOpener& opener);

    wxString m_strTitle;
    int m_nTitleId[VOLTWIN_ROWS];
    int m_nUnitsId[VOLTWIN_ROWS];
    int m_nDataId[VOLTWIN_ROWS];
    int m_nSampleId;
    wxFont m_dataFont;
    wxColour m_crText;
    wxColour m_crBk;
    int m_nFontsAdded = 0;
    char m_szFontPath[VOLTWIN_TEXT_SIZE] = "";
    char m_szFontFace[VOLTWIN_TEXT_SIZE] = "";
    CDlgStatusBar* m_pStatusBar = nullptr;
    int m_nLineWidth = 0;
    VmxOpener m_hHelpProcess;
    VmxOpener m_hIniEditorProcess;
    wxTimer m_timer;
    int m_nEmptyReads = 0;  // reads in a row without samples
    bool m_bGone = false;
};
