// The serial layer on pseudo-terminals: name resolution, exclusive raw open,
// reads, bounded writes, waits ended by data, a wake or a hang-up.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "platform/win_error.h"
#include "tests/support/test_files.h"

namespace {

// Gives each test a fresh pseudo-terminal: the port under test opens the slave by name, and the
// test plays the device at the other end through master. The test keeps its own slave descriptor,
// through which it can read the terminal's settings.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An absolute path, so the store is found whatever the working directory is later.
        setenv("KVRXTN_REGISTRY", (std::filesystem::current_path() / "registry").c_str(), 1);
        unsetenv("KVRXTN_COM3");
        ASSERT_EQ(openpty(&master, &slave, slaveName, nullptr, nullptr), 0);
        // Lets ReadMaster return an empty string when nothing has arrived, where a blocking read
        // would hang the test.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    void TearDown() override {
        unsetenv("KVRXTN_COM3");
        // A test that hangs up closes master itself and sets it to -1. Closing the number twice
        // could hit a descriptor opened since.
        if (master >= 0) close(master);
        close(slave);
    }
    void PublishAsCom3() { ASSERT_EQ(PlatformRegSetString("HARDWARE\\DEVICEMAP\\SERIALCOMM", "COM3", slaveName), 0); }
    std::string ReadMaster() {
        char buffer[256];
        const ssize_t n = read(master, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
    }

    int master = -1;
    int slave = -1;
    char slaveName[256] = {};
};

TEST_F(SerialPortTest, NamesResolveThroughEnvironmentRegistryOrDefault) {
    std::string path;
    // The sources are added from the weakest to the strongest, so each result shows that the new
    // one wins. The default device number is one below the COM number: COM3 is ttyS2 and COM12 is
    // ttyS11.
    EXPECT_EQ(PlatformSerialDevicePath("COM3", &path), 0);
    EXPECT_EQ(path, "/dev/ttyS2") << "neither variable nor registry value";
    PublishAsCom3();
    EXPECT_EQ(PlatformSerialDevicePath("com3", &path), 0);
    EXPECT_EQ(path, slaveName) << "registry value";
    setenv("KVRXTN_COM3", "/dev/ttyUSB7", 1);
    EXPECT_EQ(PlatformSerialDevicePath("COM3", &path), 0);
    EXPECT_EQ(path, "/dev/ttyUSB7") << "the variable comes first";
    EXPECT_EQ(PlatformSerialDevicePath("COM12", &path), 0);
    EXPECT_EQ(path, "/dev/ttyS11");
    // The number must start at 1, without a leading zero or trailing text, and a device path is
    // not accepted in place of a name.
    for (const char* bad : {"COM0", "COM", "COM1x", "LPT1", "COM01", "/dev/ttyS0", "COM9999999"}) {
        EXPECT_EQ(PlatformSerialDevicePath(bad, &path), PLATFORM_ERROR_INVALID_NAME) << bad;
    }
}

TEST_F(SerialPortTest, OpenSetsRawModeAtEachRateAndIsExclusive) {
    PublishAsCom3();
    for (int rate : {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) {
        // Lives for one turn of the loop. The next rate can open the same device only because the
        // destructor has given up the exclusive hold.
        PlatformSerialPort port;
        ASSERT_EQ(port.Open("COM3", rate), 0) << rate;
        // Terminal settings belong to the device and not to a descriptor, so the rate set through
        // the port can be read from slave.
        EXPECT_EQ(PlatformSerialTerminalRate(slave), rate);
        PlatformSerialPort second;
        EXPECT_EQ(second.Open("COM3", rate), PLATFORM_ERROR_ACCESS_DENIED) << "second open at " << rate;
        EXPECT_FALSE(second.IsOpen());
    }
    // Nothing is translated: CR, LF, XON/XOFF and 0xFF pass both ways.
    PlatformSerialPort port;
    ASSERT_EQ(port.Open("COM3", 4800), 0);
    // The explicit length keeps the zero byte in the string, which would otherwise end there.
    const std::string bytes("\r\n\x11\x13\xff\x00$", 7);
    size_t written = 0;
    ASSERT_EQ(port.Write(bytes.data(), bytes.size(), 1000, &written), 0);
    EXPECT_EQ(ReadMaster(), bytes);
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), 7);
    ASSERT_EQ(port.Wait(5000), PlatformSerialPort::WaitResult::Readable);
    uint8_t in[16];
    size_t got = 0;
    ASSERT_EQ(port.Read(in, sizeof in, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(in), got), bytes);
}

TEST_F(SerialPortTest, FailedOpensLeaveThePortClosedWithTheFirstError) {
    struct Case {
        const char* legend;
        const char* device;  // KVRXTN_COM3
        int rate;
        int error;
    };
    WriteWholeFile("plain", "not a terminal");
    // Owns the text that the cases point to, so it must live as long as they do.
    const std::string pty = slaveName;
    const Case cases[] = {
        {"missing device", "/nonexistent/ttyX", 4800, PLATFORM_ERROR_FILE_NOT_FOUND},
        {"not a terminal", "plain", 4800, PLATFORM_ERROR_INVALID_PARAMETER},
        {"rate outside the ten", pty.c_str(), 28800, PLATFORM_ERROR_INVALID_PARAMETER},
        {"rate zero", pty.c_str(), 0, PLATFORM_ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        setenv("KVRXTN_COM3", c.device, 1);
        PlatformSerialPort port;
        EXPECT_EQ(port.Open("COM3", c.rate), c.error) << c.legend;
        EXPECT_FALSE(port.IsOpen()) << c.legend;
    }
    PlatformSerialPort port;
    setenv("KVRXTN_COM3", slaveName, 1);
    ASSERT_EQ(port.Open("COM3", 9600), 0);
    // The rate has to be checked before the terminal is touched, so that a refusal leaves a
    // working port at 9600.
    EXPECT_EQ(port.SetBaudRate(14400), PLATFORM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(PlatformSerialTerminalRate(slave), 9600) << "a refused rate changes nothing";
}

TEST_F(SerialPortTest, WaitEndsOnWakeTimeoutAndHangUp) {
    PublishAsCom3();
    PlatformSerialPort port;
    ASSERT_EQ(port.Open("COM3", 115200), 0);
    EXPECT_EQ(port.Wait(20), PlatformSerialPort::WaitResult::TimedOut);
    std::thread waker([&port] { port.Wake(); });
    // Has no timeout, yet cannot miss the wake: it ends whether the other thread calls Wake before
    // or during the wait, because a wake is remembered.
    EXPECT_EQ(port.Wait(-1), PlatformSerialPort::WaitResult::Woken);
    waker.join();
    EXPECT_EQ(port.Wait(0), PlatformSerialPort::WaitResult::Woken) << "a wake stays until cleared";
    port.ClearWake();
    EXPECT_EQ(port.Wait(0), PlatformSerialPort::WaitResult::TimedOut);

    close(master);
    master = -1;
    const auto result = port.Wait(5000);
    uint8_t in[8];
    size_t got = 0;
    // A hang-up may first show as readable, in which case the read must report the lost device.
    // Either order is accepted, and the read below must give the same error again.
    EXPECT_TRUE(result == PlatformSerialPort::WaitResult::HungUp ||
                (result == PlatformSerialPort::WaitResult::Readable &&
                 port.Read(in, sizeof in, &got) == PLATFORM_ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(port.Read(in, sizeof in, &got), PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(got, 0u);
}

TEST_F(SerialPortTest, WriteToAPeerThatStopsReadingIsBounded) {
    PublishAsCom3();
    PlatformSerialPort port;
    ASSERT_EQ(port.Open("COM3", 115200), 0);
    // One MiB is far more than a pseudo-terminal buffers, and nobody reads master, so the write
    // stalls until its 100 ms are over.
    const std::vector<char> block(1 << 20, 'x');
    size_t written = 0;
    EXPECT_EQ(port.Write(block.data(), block.size(), 100, &written), PLATFORM_ERROR_SEM_TIMEOUT);
    // A timed-out write still reports how much was taken, so the caller can tell a partial write
    // from none.
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, block.size());
    EXPECT_EQ(port.Flush(), 0);
    EXPECT_EQ(port.SetModemLines(true, true), 0) << "a pseudo-terminal has no modem lines";
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    size_t got = 0;
    uint8_t in[4];
    // A port closed by its owner gives an invalid handle, distinct from the not-connected error
    // after a hang-up.
    EXPECT_EQ(port.Read(in, sizeof in, &got), PLATFORM_ERROR_INVALID_HANDLE);
}

}  // namespace
