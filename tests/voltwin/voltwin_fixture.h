// Voltwin in-process: the simulated board attached as KVRSIM0 and published
// as QnKvrXtn0 in a private registry store, the clock pinned with instant
// sleeps, and the recorder answering every box, file dialog and program start.
// The reading font file is there (a DejaVu face under its name), so that
// start-up shows no font box unless a test removes it. Every box a test
// shows must also be on standard error (checked at the test's end).
#pragma once

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VMX/ui/voltwin_resources.h"
#include "VMX/vmx_engine.h"
#include "VMX/voltwin/voltwin_app.h"
#include "VMX/voltwin/voltwin_data_font.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "platform/board_device.h"
#include "platform/registry.h"
#include "platform/ui/ui_app.h"
#include "platform/ui/ui_ids.h"
#include "sim/board_commands.h"
#include "sim/board_model.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_support.h"

inline const char kVoltwinParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";
inline const char kVoltwinFontSource[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

class VoltwinTest : public ::testing::Test {
protected:
    // 2010-08-30 14:05:09.250 UTC.
    VoltwinTest() : zone("UTC"), firmware(BoardCommandsConfig{}), model(&firmware, &firmware), clock(1283177109, 250) {}

    void SetUp() override {
        testing::internal::CaptureStderr();
        setenv("KVRXTN_REGISTRY", "voltwin.registry", 1);
        setenv("KVRXTN_RUNTIME", "runtime", 1);
        PlatformDeviceAttach("KVRSIM0", &model);
        ASSERT_EQ(PlatformRegSetString(kVoltwinParametersKey, "QnKvrXtn0", "\\??\\KVRSIM0"), 0);
        WriteWholeFile(VOLTWIN_FONT_FILE, ReadWholeFile(kVoltwinFontSource));
    }
    void TearDown() override {
        ExpectBoxesOnStderr();
        if (CVmxApp::m_pMainDlg != nullptr) CVmxApp::m_pMainDlg->Destroy();
        UiTestPump();
        if (UiQuitPosted()) wxTheApp->OnRun();  // takes the request at once
        PlatformDeviceDetach("KVRSIM0");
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
    // Text of the last message box, or "" when none was shown.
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
    CVmxDlg* dialog = nullptr;
};
