// In-process tests of a program on the simulated board: the board attached as
// KVRSIM0 and published as QnKvrXtn0 in a private registry store, the clock
// pinned to 2010-08-30 14:05:09.250 UTC with instant sleeps, the recorder
// answering every box and program start, and standard error captured: every
// box a test shows must also be on it (checked at the test's end, after which
// the text is passed on).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/board_device.h"
#include "platform/registry.h"
#include "platform/ui/ui_app.h"
#include "sim/board_commands.h"
#include "sim/board_model.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_support.h"

inline const char kBoardParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

class BoardProgramTest : public ::testing::Test {
protected:
    BoardProgramTest() : zone("UTC"), firmware(BoardCommandsConfig{}), model(&firmware, &firmware), clock(1283177109, 250) {}

    void SetUp() override {
        testing::internal::CaptureStderr();
        setenv("KVRXTN_REGISTRY", "program.registry", 1);
        setenv("KVRXTN_RUNTIME", "runtime", 1);
        PlatformDeviceAttach("KVRSIM0", &model);
        ASSERT_EQ(PlatformRegSetString(kBoardParametersKey, "QnKvrXtn0", "\\??\\KVRSIM0"), 0);
    }
    void TearDown() override {
        ExpectBoxesOnStderr();
        EndProgram();
        UiTestPump();
        if (UiQuitPosted()) wxTheApp->OnRun();  // takes the request at once
        PlatformDeviceDetach("KVRSIM0");
    }
    // Destroys the program's main window, if there is one.
    virtual void EndProgram() = 0;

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

    ScopedTimeZone zone;
    UiRecorder recorder;
    BoardCommands firmware;
    BoardModel model;
    FakeClock clock;

private:
    void ExpectBoxesOnStderr() {
        const std::string errors = testing::internal::GetCapturedStderr();
        fputs(errors.c_str(), stderr);
        for (const UiRecorder::Box& box : recorder.boxes) {
            EXPECT_NE(errors.find(box.text.utf8_string()), std::string::npos) << "not on stderr: " << box.text;
        }
    }
};
