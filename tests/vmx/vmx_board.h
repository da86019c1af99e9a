// The voltmeter engine on the simulated board in-process: the board published
// as QnKvrXtn0 in a private registry store, a pinned clock with instant sleeps,
// and a packet source that logs what each read asks for and can hand out
// crafted packets in place of the board's stream.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_output.h"
#include "VMX/vmx_readings.h"
#include "platform/board_device.h"
#include "platform/registry.h"
#include "sim/board_commands.h"
#include "sim/board_model.h"
#include "sim/packet_encoder.h"
#include "tests/support/fake_clock.h"
#include "tests/vmx/vmx_fixture.h"

// The board's stream, or crafted packets once any were pushed.
class LoggingSource : public PacketSource {
public:
    explicit LoggingSource(PacketSource* stream) : stream_(stream) {}

    size_t NextPackets(uint8_t* out, size_t count) override {
        asked.push_back(count);
        if (!crafted_) return stream_->NextPackets(out, count);
        size_t given = 0;
        for (; given < count && !packets_.empty(); ++given) {
            std::copy(packets_.front().begin(), packets_.front().end(), out + given * kBoardPacketSize);
            packets_.pop_front();
        }
        return given;
    }

    // A data packet of two samples whose chip 0 carries value and value + 1, the others 0.
    void PushData(int firstSanity, int32_t value) {
        SimSample first{};
        SimSample second{};
        first.chip[0] = value;
        second.chip[0] = value + 1;
        std::array<uint8_t, kBoardPacketSize> packet{};
        SimEncodeDataPacket(first, second, firstSanity, packet.data());
        packets_.push_back(packet);
        crafted_ = true;
    }
    // From now on only crafted packets, none waiting.
    void Craft() { crafted_ = true; }
    size_t Pending() const { return packets_.size(); }

    std::vector<size_t> asked;  // packets asked for by each read of the board

private:
    PacketSource* stream_;
    bool crafted_ = false;
    std::deque<std::array<uint8_t, kBoardPacketSize>> packets_;
};

inline const char kVmxParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

class VmxBoardTest : public ::testing::Test {
protected:
    // 2010-08-30 14:05:09.250 UTC.
    VmxBoardTest() : firmware(BoardCommandsConfig{}), source(&firmware), model(&source, &firmware), clock(1283177109, 250) {}

    void SetUp() override {
        // Absolute, so that tests may change folders.
        setenv("KVRXTN_REGISTRY", (std::filesystem::current_path() / "vmx.registry").c_str(), 1);
        setenv("KVRXTN_RUNTIME", "runtime-not-used", 1);
        PlatformDeviceAttach("KVRSIM0", &model);
        ASSERT_EQ(PlatformRegSetString(kVmxParametersKey, "QnKvrXtn0", "\\??\\KVRSIM0"), 0);
        gVmxState.BoardHandle = QN_INVALID_HANDLE;
    }
    void TearDown() override {
        VmxAtodClose();
        PlatformDeviceDetach("KVRSIM0");
    }

    // VmxInit with a settings file of the given text (defaults for the rest).
    void Init(const std::string& settings = "") {
        WriteWholeFile("test.ini", settings);
        ASSERT_EQ(VmxInit(RecordVmxMessage, "test.ini", "VmxTest"), 1) << (IniReports().empty() ? "" : IniReports()[0]);
    }
    void OpenAndStart() {
        ASSERT_EQ(VmxAtodOpen(), 1) << (VmxMessages().empty() ? "" : VmxMessages().back().text);
        ASSERT_EQ(VmxAtodStart(), 1);
    }
    // LED states sent since the last call: 1 both on, 0 both off, -1 mixed.
    std::vector<int> TakeLeds() {
        std::vector<int> leds;
        const std::vector<uint8_t>& outputs = firmware.Outputs();
        for (size_t i = ledsSeen_; i < outputs.size(); ++i) {
            const int bits = outputs[i] & 0x30;
            leds.push_back(bits == 0x30 ? 1 : bits == 0 ? 0 : -1);
        }
        ledsSeen_ = outputs.size();
        return leds;
    }

    VmxRecorder recorder;
    BoardCommands firmware;
    LoggingSource source;
    BoardModel model;
    FakeClock clock;

private:
    size_t ledsSeen_ = 0;
};
