// Trimwin in-process on the simulated board (board_program_fixture.h). The
// dialog is shown modeless, so that tests click its buttons and read its
// fields; ending it hides it.
#pragma once

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <string>

#include "VMX/Calibrate/trimwin/trimwin_app.h"
#include "VMX/Calibrate/trimwin/trimwin_dialog.h"
#include "VMX/Calibrate/trimwin/trimwin_resources.h"
#include "VMX/Calibrate/trm_engine.h"
#include "VMX/vmx_engine.h"
#include "platform/ui/ui_app.h"
#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_ids.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_support.h"
#include "tests/voltwin/board_program_fixture.h"

// Drives the dialog as the user does: fields, buttons, the channel list, keys.
class TrimwinDriver {
public:
    wxWindow* Control(int id) const { return UiFindControl(dialog, id); }
    wxString Field(int id) const { return dynamic_cast<wxTextEntry*>(Control(id))->GetValue(); }
    // Types text into a field as the user does: a text-change notification follows.
    void Type(int id, const wxString& text) { dynamic_cast<wxTextEntry*>(Control(id))->SetValue(text); }
    wxString Status() const { return Control(TrimwinStatusCtl)->GetLabel(); }
    // Clicks a button.
    void Click(int id) {
        wxCommandEvent event(wxEVT_BUTTON, UiWxId(id));
        event.SetEventObject(Control(id));
        dialog->ProcessWindowEvent(event);
    }
    wxComboBox* ChannelList() const { return static_cast<wxComboBox*>(Control(TrimwinChannelCtl)); }
    // Picks a channel from the list.
    void PickChannel(int channel) {
        ChannelList()->SetSelection(channel);
        SelectionChange();
    }
    // The list's selection-change notification, for whatever the list holds now.
    void SelectionChange() {
        wxCommandEvent event(wxEVT_COMBOBOX, ChannelList()->GetId());
        event.SetInt(ChannelList()->GetSelection());
        event.SetEventObject(ChannelList());
        dialog->ProcessWindowEvent(event);
    }
    void Key(int keyCode) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = keyCode;
        event.SetEventObject(dialog);
        dialog->ProcessWindowEvent(event);
    }
    // Whether the dialog has ended.
    bool Ended() const { return !dialog->IsShown(); }

    CTrmDlg* dialog = nullptr;
};

class TrimwinTest : public BoardProgramTest, public TrimwinDriver {
protected:
    void EndProgram() override {
        if (CTrmApp::m_pMainDlg != nullptr) CTrmApp::m_pMainDlg->Destroy();
    }

    // Starts the program with this command line; the dialog (shown), or null when the program ends.
    CTrmDlg* Start(const std::string& commandLine = "") {
        dialog = CTrmApp::StartUp(wxString::FromUTF8(commandLine));
        if (dialog != nullptr) dialog->Show();
        return dialog;
    }
    // Starts with a settings file of this text (defaults for the rest).
    CTrmDlg* StartWith(const std::string& settings) {
        WriteWholeFile("test.ini", settings);
        return Start("test.ini");
    }
};
