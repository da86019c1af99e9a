// The simulated board with its firmware attached in-process and published as
// QnKvrXtn0 in a private registry store, under a pinned clock whose sleeps are
// instant and logged.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_firmware.h"
#include "acq/qnkvrxtn_open.h"
#include "platform/board_device.h"
#include "platform/registry.h"
#include "sim/board_commands.h"
#include "sim/board_model.h"
#include "tests/support/fake_clock.h"

inline const char kSimParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

class SimBoardTest : public ::testing::Test {
protected:
    SimBoardTest() : firmware(BoardCommandsConfig{}), model(&firmware, &firmware), clock(1718000000, 250) {}

    void SetUp() override {
        const std::string registry =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".registry";
        remove(registry.c_str());
        setenv("KVRXTN_REGISTRY", registry.c_str(), 1);
        setenv("KVRXTN_RUNTIME", "runtime-not-used", 1);
        PlatformDeviceAttach("KVRSIM0", &model);
        ASSERT_EQ(PlatformRegSetString(kSimParametersKey, "QnKvrXtn0", "\\??\\KVRSIM0"), 0);
    }
    void TearDown() override {
        if (handle != QN_INVALID_HANDLE) QnKvrXtnCloseHandle(handle);
        PlatformDeviceDetach("KVRSIM0");
    }

    // Opens the device and lets the downloaded firmware run.
    void OpenRunning() {
        handle = QnKvrXtnDeviceOpen("QnKvrXtn0", nullptr);
        ASSERT_NE(handle, QN_INVALID_HANDLE);
        ASSERT_EQ(QnKvrXtnDownload(handle, QnKvrXtnFirmware), 1) << QnKvrXtnLastMsg;
        ASSERT_EQ(QnKvrXtnCpuHold(handle, 0), 1);
        firmware.ClearBlocks();
    }

    // The command blocks the board received since the last call, as hexadecimal text.
    std::vector<std::string> TakeBlocks() {
        std::vector<std::string> blocks;
        for (const std::vector<uint8_t>& block : firmware.Blocks()) {
            std::string text;
            for (uint8_t b : block) {
                char hex[4];
                snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ", b);
                text += hex;
            }
            blocks.push_back(text);
        }
        firmware.ClearBlocks();
        return blocks;
    }

    BoardCommands firmware;
    BoardModel model;
    FakeClock clock;
    int handle = QN_INVALID_HANDLE;
};
