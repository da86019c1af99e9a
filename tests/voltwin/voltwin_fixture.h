// Voltwin in-process on the simulated board (board_program_fixture.h). The
// reading font file is there (a DejaVu face under its name), so that start-up
// shows no font box unless a test removes it.
#pragma once

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <string>

#include "VMX/ui/voltwin_resources.h"
#include "VMX/vmx_engine.h"
#include "VMX/voltwin/voltwin_app.h"
#include "VMX/voltwin/voltwin_data_font.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "platform/ui/ui_ids.h"
#include "tests/support/test_files.h"
#include "tests/voltwin/board_program_fixture.h"

inline const char kVoltwinFontSource[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

class VoltwinTest : public BoardProgramTest {
protected:
    void SetUp() override {
        BoardProgramTest::SetUp();
        WriteWholeFile(VOLTWIN_FONT_FILE, ReadWholeFile(kVoltwinFontSource));
    }
    void EndProgram() override {
        if (CVmxApp::m_pMainDlg != nullptr) CVmxApp::m_pMainDlg->Destroy();
    }

    // Starts the program with this command line; the main dialog, or null when it ended.
    CVmxDlg* Start(const std::string& commandLine = "") {
        CVmxApp::StartUp(wxString::FromUTF8(commandLine));
        dialog = CVmxApp::m_pMainDlg;
        return dialog;
    }
    // Starts with a settings file of this text (defaults for the rest).
    CVmxDlg* StartWith(const std::string& settings) {
        WriteWholeFile("test.ini", settings);
        return Start("test.ini");
    }

    // A menu command or key, as the user gives it.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, UiWxId(id));
        event.SetEventObject(dialog);
        dialog->ProcessWindowEvent(event);
    }
    // Whether the menu shows the command enabled.
    bool MenuEnabled(int id) {
        dialog->GetMenuBar()->UpdateMenus();
        return dialog->GetMenuBar()->IsEnabled(UiWxId(id));
    }
    wxString Text(int id) const { return dialog->Control(id)->GetLabel(); }
    wxString Pane(int pane) const { return dialog->GetStatusBar()->GetStatusText(pane); }

    CVmxDlg* dialog = nullptr;
};
