// Trimwin in-process: the simulated board attached as KVRSIM0 and published
// as QnKvrXtn0 in a private registry store, the clock pinned with instant
// sleeps, and the recorder answering every box and program start. The dialog
// is shown modeless, so that tests click its buttons and read its fields;
// ending it hides it. Every box a test shows must also be on standard error
// (checked at the test's end).
#pragma once

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VMX/Calibrate/trimwin/trimwin_app.h"
#include "VMX/Calibrate/trimwin/trimwin_dialog.h"
#include "VMX/Calibrate/trimwin/trimwin_resources.h"
#include "VMX/Calibrate/trm_engine.h"
#include "VMX/vmx_engine.h"
#include "platform/board_device.h"
#include "platform/registry.h"
#include "platform/ui/ui_app.h"
#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_ids.h"
#include "sim/board_commands.h"
#include "sim/board_model.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_support.h"

inline const char kTrimwinParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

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
    // Picks a channel from the list.
    void PickChannel(int channel) {
        auto* list = static_cast<wxComboBox*>(Control(TrimwinChannelCtl));
        list->SetSelection(channel);
        wxCommandEvent event(wxEVT_COMBOBOX, list->GetId());
        event.SetInt(channel);
        event.SetEventObject(list);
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

class TrimwinTest : public ::testing::Test, public TrimwinDriver {
protected:
    // 2010-08-30 14:05:09.250 UTC.
    TrimwinTest() : zone("UTC"), firmware(BoardCommandsConfig{}), model(&firmware, &firmware), clock(1283177109, 250) {}

    void SetUp() override {
        testing::internal::CaptureStderr();
        setenv("KVRXTN_REGISTRY", "trimwin.registry", 1);
        setenv("KVRXTN_RUNTIME", "runtime", 1);
        PlatformDeviceAttach("KVRSIM0", &model);
        ASSERT_EQ(PlatformRegSetString(kTrimwinParametersKey, "QnKvrXtn0", "\\??\\KVRSIM0"), 0);
    }
    void TearDown() override {
        ExpectBoxesOnStderr();
        if (CTrmApp::m_pMainDlg != nullptr) CTrmApp::m_pMainDlg->Destroy();
        UiTestPump();
        if (UiQuitPosted()) wxTheApp->OnRun();  // takes the request at once
        PlatformDeviceDetach("KVRSIM0");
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

    // The exit code of a pending quit request, or -1 when none is pending.
    static int QuitCode() {
        int code = -1;
        UiQuitPosted(&code);
        return code;
    }
    // Every chip input of every sample from now on.
    void SetInputs(int32_t a, int32_t b, int32_t c, int32_t d) {
        const int32_t inputs[8] = {a, b, c, d, 0, 0, 0, 0};
        firmware.SetInputs(inputs);
    }
    std::string LastBox() const { return recorder.boxes.empty() ? "" : recorder.boxes.back().text.ToStdString(); }

    // Every box shown is also on standard error (which is passed on after the check).
    void ExpectBoxesOnStderr() {
        const std::string errors = testing::internal::GetCapturedStderr();
        fputs(errors.c_str(), stderr);
        for (const UiRecorder::Box& box : recorder.boxes) {
            EXPECT_NE(errors.find(box.text.utf8_string()), std::string::npos) << "not on stderr: " << box.text;
        }
    }

    ScopedTimeZone zone;
    UiRecorder recorder;
    BoardCommands firmware;
    BoardModel model;
    FakeClock clock;
};
