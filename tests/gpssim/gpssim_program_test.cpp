// The simulator program through its pseudo-terminal, as the editor meets it:
// published in the registry store, echoes at its rate, garbage at another,
// its console, its log, a hang-up, and nothing left behind at its end.
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/win_error.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

// Starts the real program as a child process and meets it from two sides: its console through
// ChildProcess, and its port through PlatformSerialPort. Both processes find the port by name in
// one registry file, whose path SetUp puts into the environment before the child starts. The
// child's first line must be read before the port is opened, since it tells that the port is being
// served. Loops that wait on the other process are bounded, so a fault ends in a failed check and
// not in a hang.
constexpr int kBoundMs = 5000;  // a hang guard only

// What the port delivers until text holds `until` (and at least minBytes) or the bound passes.
std::string ReadUntil(PlatformSerialPort& port, const std::string& until, size_t minBytes = 0) {
    std::string text;
    const int64_t deadline = PlatformMonotonicMs() + kBoundMs;
    // An empty `until` is found at once, so minBytes alone then decides when to stop. The text may
    // run past `until`, and those bytes are gone for the next call. At the bound the partial text
    // is returned, so callers must check it.
    while ((text.find(until) == std::string::npos || text.size() < minBytes) && PlatformMonotonicMs() < deadline) {
        // The short wait lets the loop look at the deadline again even when nothing arrives.
        if (port.Wait(50) != PlatformSerialPort::WaitResult::Readable) continue;
        uint8_t buffer[512];
        size_t got = 0;
        if (port.Read(buffer, sizeof buffer, &got) != 0) break;
        text.append(reinterpret_cast<char*>(buffer), got);
    }
    return text;
}

int WriteText(PlatformSerialPort& port, const std::string& text) {
    size_t written = 0;
    return port.Write(text.data(), text.size(), 1000, &written);
}

class GpssimProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = (std::filesystem::current_path() / "registry").string();
        setenv("KVRXTN_REGISTRY", registry.c_str(), 1);
    }
    std::string registry;
};

TEST_F(GpssimProgramTest, ServesThePortUntilItEnds) {
    ChildProcess sim(GPSSIM_PATH, {"--port", "COM7", "--log", "sensor.log", "--period", "50"});
    const std::string serving = sim.ReadLine();
    ASSERT_EQ(serving.rfind("gpssim: COM7 is /dev/pts/", 0), 0u) << serving;
    PlatformSerialPort port;
    ASSERT_EQ(port.Open("COM7", 4800), 0);
    ASSERT_EQ(WriteText(port, "$PVDRO,,\r\n"), 0);
    EXPECT_NE(ReadUntil(port, "$PVDRO,,\r\n").find("$PVDRO,,\r\n"), std::string::npos) << "the echo";
    EXPECT_NE(ReadUntil(port, "$GPRMC").find("$GPRMC,123519"), std::string::npos) << "periodic output";

    // At another rate: the probe is noise, and the sensor sounds like garbage.
    ASSERT_EQ(port.SetBaudRate(9600), 0);
    // Readable sentences may already be waiting from the time at 4800; left in place, they would
    // bring $ into the garbage checked below.
    port.Flush();
    ASSERT_EQ(WriteText(port, "$PVDRO,,\r\n"), 0);
    const std::string garbage = ReadUntil(port, "", 100);
    EXPECT_FALSE(garbage.empty());
    EXPECT_EQ(garbage.find_first_of("$\n"), std::string::npos);
    // The ten bytes of the probe, sent at 9600 to a sensor at 4800, are counted as noise.
    EXPECT_NE(sim.Command("state").find(" noise=10 "), std::string::npos);

    // The console moves the sensor to 9600: it answers there.
    EXPECT_EQ(sim.Command("rate 9600"), "ok");
    ASSERT_EQ(WriteText(port, "$PVDRCX\r\n"), 0);
    EXPECT_NE(ReadUntil(port, "$PVDRC,").find("$PVDRC,A,300.0,100,"), std::string::npos);
    port.Close();

    // A termination signal still leads to an orderly end with status 0, in which the registry
    // value is removed.
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
    EXPECT_EQ(ReadWholeFile(registry).find("COM7"), std::string::npos) << "registry value removed";
    const std::string log = ReadWholeFile("sensor.log");
    // The log holds escaped line ends, and the echo stands directly below the sentence it answers.
    EXPECT_NE(log.find("rx $PVDRO,,\\r\\n\ntx $PVDRO,,\\r\\n\n"), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("rx $PVDRCX\\r\\n\ntx $PVDRC,"), std::string::npos);
}

TEST_F(GpssimProgramTest, HangUpEndsTheEditorsPort) {
    ChildProcess sim(GPSSIM_PATH, {"--port", "COM2", "--log", "-", "--rate", "115200"});
    ASSERT_EQ(sim.ReadLine().rfind("gpssim: COM2 is ", 0), 0u);
    PlatformSerialPort port;
    ASSERT_EQ(port.Open("COM2", 115200), 0);
    EXPECT_EQ(sim.Command("hang-up"), "ok");
    PlatformSerialPort::WaitResult result = PlatformSerialPort::WaitResult::TimedOut;
    // A hundred waits of 50 ms bound this to about five seconds; anything but a timeout ends it.
    for (int i = 0; i < 100 && result == PlatformSerialPort::WaitResult::TimedOut; ++i) result = port.Wait(50);
    uint8_t buffer[512];
    size_t got = 0;
    int error = 0;
    // Bytes sent before the hang-up are still delivered, so reading goes on until the error
    // appears.
    for (int i = 0; i < 100 && (error = port.Read(buffer, sizeof buffer, &got)) == 0; ++i) port.Wait(50);
    EXPECT_EQ(error, PLATFORM_ERROR_DEVICE_NOT_CONNECTED) << "what was sent before is read first";
    port.Close();
    const int64_t deadline = PlatformMonotonicMs() + kBoundMs;
    // The other process removes the value in its own time, so the file is polled.
    while (ReadWholeFile(registry).find("COM2") != std::string::npos && PlatformMonotonicMs() < deadline) {
        PlatformSleepMs(5);
    }
    EXPECT_EQ(ReadWholeFile(registry).find("COM2"), std::string::npos) << "the port is gone";
    // Only the port is gone after a hang-up; the program still answers its console and ends with
    // status 0.
    EXPECT_EQ(sim.Command("quit"), "ok");
    EXPECT_EQ(sim.Stop(0), 0);
}

TEST_F(GpssimProgramTest, HelpAndRefusedOptions) {
    ChildProcess help(GPSSIM_PATH, {"--help"});
    EXPECT_EQ(help.ReadLine(), "Usage: gpssim [OPTION]...");
    EXPECT_EQ(help.Stop(0), 0);
    // A value outside the table, an unknown option and a missing value all end with status 2,
    // while a port name that is refused gives 1.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--rate", "14400"},
                                                    std::vector<std::string>{"--bogus"},
                                                    std::vector<std::string>{"--drop-echoes"}}) {
        ChildProcess refused(GPSSIM_PATH, options);
        EXPECT_EQ(refused.Stop(0), 2) << options[0];
    }
    ChildProcess badPort(GPSSIM_PATH, {"--port", "LPT1"});
    EXPECT_EQ(badPort.Stop(0), 1);
}

}  // namespace
