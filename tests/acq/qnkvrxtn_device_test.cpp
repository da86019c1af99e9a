/*
 * Runs the device layer of the library against a simulated board that is attached inside the test
 * process under a device name. Each fixture test gets its own registry store, in which a driver
 * name maps to a device path. A call therefore goes from driver name to registry value to attached
 * model. The tests arrange the store or the model first, then check the return value, the error
 * pointer and the two globals that hold the last message and the last system error. Tests without
 * the fixture cover calls that need no board.
 */
#include "acq/qnkvrxtn_device.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/board_device.h"
#include "sim/board_model.h"
#include "tests/acq/device_checks.h"

namespace {

// The simulated board attached in-process.
class InProcessBoard : public BoardUnderTest {
public:
    InProcessBoard() : model(&packets) { model.SetPortCycleWindowMs(0); }
    // Numbering starts again at 0 on each call, so QueuePackets(3) called twice queues 0, 1, 2, 0,
    // 1, 2.
    void QueuePackets(int count) override {
        uint8_t packet[kBoardPacketSize];
        for (int i = 0; i < count; ++i) {
            BoardNumberedPacket(static_cast<uint32_t>(i), packet);
            packets.Push(packet);
        }
    }
    void QueueResult(const std::vector<uint8_t>& bytes) override {
        model.QueueResult(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // This and the next three setters only store a value in the model's fault record. They send
    // nothing to the board, so the effect shows on a later call.
    void TearNextRead(int bytes) override { model.Faults().nextReadBytes = bytes; }
    void FailNextRequests(int count) override { model.Faults().failRequests = count; }
    void ReportNextCount(int count) override { model.Faults().nextReturnedCount = count; }
    void SetVanished(bool vanished) override { model.Faults().vanished = vanished; }
    bool CpuHeld() override { return model.CpuHeld(); }
    int Reads() override { return model.Reads(); }

    // Declared before the model because the model is constructed with its address. Members are
    // destroyed in reverse order, so the source also outlives the model.
    QueuePacketSource packets;
    BoardModel model;
};

// A private registry store with the board published as QnKvrXtn0, and the board attached.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the store after the running test keeps tests that share a working directory
        // apart. TearDown leaves the file behind, so a leftover from an earlier run is removed
        // before use.
        registry = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".registry";
        remove(registry.c_str());
        setenv("KVRXTN_REGISTRY", registry.c_str(), 1);
        setenv("KVRXTN_RUNTIME", "runtime-not-used", 1);
        PlatformDeviceAttach("KVRSIM0", &board.model);
        ASSERT_EQ(PlatformRegSetString(kParametersKey, "QnKvrXtn0", "\\??\\KVRSIM0"), 0);
    }
    // Detaches before the board member is destroyed, so the platform does not keep the address of
    // a dead model.
    void TearDown() override { PlatformDeviceDetach("KVRSIM0"); }

    // Replaces the whole store with one section holding the given text as it stands, so a test can
    // write raw hex values or malformed lines. Backslashes inside a quoted value must be doubled
    // in the file, and doubled again in the C++ literal.
    void WriteStore(const std::string& values) {
        WriteWholeFile(registry, std::string("[") + kParametersKey + "]\n" + values);
    }

    std::string registry;
    InProcessBoard board;
};

TEST_F(DeviceTest, InProcessBoardPassesTheDeviceChecks) { RunDeviceChecks(board, "QnKvrXtn0"); }

TEST_F(DeviceTest, RegistryLookupFailuresLeaveTheirMessage) {
    struct Case {
        const char* legend;
        std::string store;  // values under the key; empty: no store file at all
        const char* driverName;
        const char* message;
    };
    const Case cases[] = {
        {"no store, so no key", "", "QnKvrXtn0", "ERROR: Failed to open services parameter key (err=2)\n"},
        {"value missing", "\"QnKvrXtn0\"=\"\\\\??\\\\KVRSIM0\"\n", "QnKvrXtn5",
         "ERROR: Failed to read QnKvrXtn5 registry value (err=2)\n"},
        {"value longer than 255 bytes", "\"QnKvrXtn1\"=\"\\\\??\\\\" + std::string(260, 'K') + "\"\n", "QnKvrXtn1",
         "ERROR: Failed to read QnKvrXtn1 registry value (err=234)\n"},
        {"store file malformed", "QnKvrXtn0=oops\n", "QnKvrXtn0",
         "ERROR: Failed to open services parameter key (err=1009)\n"},
        {"value shorter than the prefix", "\"QnKvrXtn0\"=\"\\\\?\"\n", "QnKvrXtn0",
         "ERROR: QnKvrXtn0 registry value is not a kernel device path\n"},
        {"value of two bytes, not terminated", "\"QnKvrXtn0\"=hex:5c,3f\n", "QnKvrXtn0",
         "ERROR: QnKvrXtn0 registry value is not a kernel device path\n"},
        {"empty value", "\"QnKvrXtn0\"=hex:\n", "QnKvrXtn0",
         "ERROR: QnKvrXtn0 registry value is not a kernel device path\n"},
        {"a path of another form", "\"QnKvrXtn0\"=\"C:\\\\KVRSIM0\"\n", "QnKvrXtn0",
         "ERROR: QnKvrXtn0 registry value is not a kernel device path\n"},
    };
    for (const Case& c : cases) {
        // Without this, the store of the previous row would still be there for the row that needs
        // no file at all.
        remove(registry.c_str());
        if (!c.store.empty()) WriteStore(c.store);
        // An arbitrary marker. If it is still there afterwards, the failed lookup did not write
        // the system error.
        QnKvrXtnLastOsError = 4242;
        EXPECT_EQ(QnKvrXtnDeviceCreate(c.driverName), QN_INVALID_HANDLE) << c.legend;
        EXPECT_STREQ(QnKvrXtnLastMsg, c.message) << c.legend;
        EXPECT_EQ(QnKvrXtnLastOsError, 4242) << c.legend << ": no device call was made";
    }
}

// The device part of a registry value has to be a plain name. The registry accepts these values
// when they are stored, and the refusal comes only when the device is opened.
TEST_F(DeviceTest, RegistryValueNamingAPathIsRefusedAndReachesNothing) {
    // A board listening next to the runtime folder, where "../" would lead.
    ASSERT_EQ(mkdir("runtime-not-used", 0700), 0);
    // Non-blocking, so that accept at the end returns -1 at once when no connection is waiting
    // instead of hanging the test.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, "KVRSIM7");
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);

    // The first and third entries would climb out of the runtime folder to the listener, and the
    // fourth is an absolute path. The last is the attached board's name plus a space, so it shows
    // that the name is neither trimmed nor matched loosely.
    for (const char* device : {"../KVRSIM7", "..", "sub/../../KVRSIM7", "/tmp/KVRSIM7", "KVRSIM0 "}) {
        ASSERT_EQ(PlatformRegSetString(kParametersKey, "QnKvrXtn7", (std::string("\\??\\") + device).c_str()), 0);
        QnKvrXtnLastOsError = 4242;
        int error = -1;
        EXPECT_EQ(QnKvrXtnDeviceOpen("QnKvrXtn7", &error), QN_INVALID_HANDLE) << device;
        EXPECT_EQ(error, QNERR_NO_DEVICE_DRIVER) << device;
        EXPECT_EQ(std::string(QnKvrXtnLastMsg), std::string("ERROR: QnKvrXtn7 registry value names device \"") +
                                                    device + "\", which is not 1 to 255 letters, digits, - or _\n");
        EXPECT_EQ(QnKvrXtnLastOsError, 4242) << device << ": no device call was made";
    }
    // A connection made by any of the five opens would still be waiting in the listen queue and
    // would be returned here.
    EXPECT_EQ(accept(listener, nullptr, nullptr), -1) << "nothing connected outside the runtime folder";
    close(listener);
}

// The stored value is exactly 11 bytes, so the end of the path has to come from the size the
// registry reports. Reading on to a zero byte would take in whatever follows, and the device would
// not be found.
TEST_F(DeviceTest, UnterminatedPathIsCutAtTheSizeRead) {
    // "\??\KVRSIM0" stored without a terminating zero.
    WriteStore("\"QnKvrXtn0\"=hex:5c,3f,3f,5c,4b,56,52,53,49,4d,30\n");
    const int handle = QnKvrXtnDeviceCreate("QnKvrXtn0");
    EXPECT_NE(handle, QN_INVALID_HANDLE) << QnKvrXtnLastMsg;
    EXPECT_EQ(QnKvrXtnCloseHandle(handle), 1);
}

// NOBOARD3 is a well-formed name with nothing attached, so this failure comes from the device
// call. It is the reverse of a lookup failure: the system error is set and the message stays as it
// was.
TEST_F(DeviceTest, DeviceThatIsNotThereFailsTheOpen) {
    ASSERT_EQ(PlatformRegSetString(kParametersKey, "QnKvrXtn3", "\\??\\NOBOARD3"), 0);
    strcpy(QnKvrXtnLastMsg, "unchanged");
    int error = -1;
    EXPECT_EQ(QnKvrXtnDeviceOpen("QnKvrXtn3", &error), QN_INVALID_HANDLE);
    EXPECT_EQ(error, QNERR_NO_DEVICE_DRIVER);
    EXPECT_EQ(QnKvrXtnLastOsError, PLATFORM_ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(QnKvrXtnLastMsg, "unchanged");
    // A null driver name has its own error code, distinct from that of a missing device.
    EXPECT_EQ(QnKvrXtnDeviceOpen(nullptr, &error), QN_INVALID_HANDLE);
    EXPECT_EQ(error, QNERR_INVALID_DRIVER_NAME);
}

// 249 characters is the longest name that reaches the registry. One more is refused earlier,
// without any message.
TEST_F(DeviceTest, DriverNameLengthLimits) {
    strcpy(QnKvrXtnLastMsg, "unchanged");
    const std::string tooLong(250, 'Q');
    EXPECT_EQ(QnKvrXtnDeviceCreate(tooLong.c_str()), QN_INVALID_HANDLE);
    EXPECT_STREQ(QnKvrXtnLastMsg, "unchanged") << "refused before the registry";

    const std::string longest(249, 'Q');
    // "ERROR: Failed to read " takes 22 characters, and 22 + 249 = 271 already exceeds the 255
    // that fit, so the end of the name and the error number are lost.
    EXPECT_EQ(QnKvrXtnDeviceCreate(longest.c_str()), QN_INVALID_HANDLE);
    EXPECT_EQ(strlen(QnKvrXtnLastMsg), 255u) << "the message is cut to the buffer";
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(std::string(QnKvrXtnLastMsg).rfind("ERROR: Failed to read QQQ", 0), 0u) << QnKvrXtnLastMsg;
}

// The accepted form is QnKvrXtn in exactly this case, followed by one digit and nothing else. A
// name that is refused stores -1 as its index.
TEST(DriverNameIndex, AcceptsOnlyTheDocumentedForm) {
    struct Case {
        const char* name;
        int result;
        int index;
    };
    const Case cases[] = {
        {"QnKvrXtn0", 1, 0}, {"QnKvrXtn7", 1, 7},   {"QnKvrXtn9", 1, 9},   {"qnkvrxtn0", 0, -1},
        {"QNKVRXTN0", 0, -1}, {"QnKvrXtn10", 0, -1}, {"QnKvrXtn", 0, -1},   {"QnKvrXtnA", 0, -1},
        {"", 0, -1},
    };
    for (const Case& c : cases) {
        // Starts at a value that no row expects, so a -1 must have been stored by the call.
        int index = 55;
        EXPECT_EQ(QnKvrXtnDriverNameIndex(c.name, &index), c.result) << "\"" << c.name << "\"";
        EXPECT_EQ(index, c.index) << "\"" << c.name << "\"";
    }
    int index = 55;
    EXPECT_EQ(QnKvrXtnDriverNameIndex(nullptr, &index), 0);
    EXPECT_EQ(index, 55) << "a null name leaves the index alone";
}

// The two families treat a bad handle differently. Device calls record 1058 as the system error,
// while transport calls refuse the handle themselves and report only through the error pointer.
TEST(InvalidHandle, DeviceCallsSet1058AndTransportReports22) {
    struct Case {
        const char* legend;
        std::function<int(int*)> call;
        bool transport;  // reports 22 and leaves QnKvrXtnLastOsError alone
    };
    uint8_t buffer[4] = {1, 2, 3, 4};
    QnDatUsbPacket packets[2];
    // Lambdas with an unnamed int* wrap functions that have no error output. The packet reader
    // belongs to both worlds: it sets 1058 like a device call and also reports through the error
    // pointer.
    const Case cases[] = {
        {"port reset", [](int*) { return QnKvrXtnPortReset(-1); }, false},
        {"port cycle", [](int*) { return QnKvrXtnPortCycle(-1); }, false},
        {"value A", [](int*) { return QnKvrXtnIoctlValueA(-1, 1); }, false},
        {"value B", [](int*) { return QnKvrXtnIoctlValueB(-1, 1); }, false},
        {"value C", [](int*) { return QnKvrXtnIoctlValueC(-1, 1); }, false},
        {"ioctl", [](int*) { return QnKvrXtnIoctl(-1, QN_IOCTL_PORT_RESET, nullptr, 0, nullptr, 0, nullptr); }, false},
        {"packet reader", [&](int* e) { return QnKvrXtnGetDataAsPackets(-1, packets, 2, nullptr, e); }, false},
        {"command send", [&](int* e) { return QnKvrXtnCmdSend(-1, buffer, 4, e); }, true},
        {"command read", [&](int* e) { return QnKvrXtnCmdRead(-1, buffer, 4, e); }, true},
        {"vendor request", [&](int* e) { return QnKvrXtnVendorRequest(-1, 0xA0, 0, 0, buffer, 4, e); }, true},
        {"control request", [&](int* e) { return QnKvrXtnControlRequest(-1, 1, 2, 3, 0, 0, buffer, 4, e); }, true},
    };
    for (const Case& c : cases) {
        QnKvrXtnLastOsError = 4242;
        int error = -7;
        EXPECT_EQ(c.call(&error), 0) << c.legend;
        EXPECT_EQ(QnKvrXtnLastOsError, c.transport ? 4242 : 1058) << c.legend;
        // Only these rows pass the error pointer on. For the others the variable keeps its -7 and
        // says nothing.
        if (c.transport || strcmp(c.legend, "packet reader") == 0) {
            EXPECT_EQ(error, QNERR_NO_DEVICE_DRIVER) << c.legend;
        }
    }
}

// Fixes the order of the checks: zero count, then buffer and count, then handle. Callers rely on a
// zero count succeeding whatever the other arguments are.
TEST_F(DeviceTest, TransportChecksItsArgumentsInOrder) {
    const int handle = QnKvrXtnDeviceCreate("QnKvrXtn0");
    ASSERT_NE(handle, QN_INVALID_HANDLE);
    using Transport = std::function<int(int handle, uint8_t* buffer, int count, int* error)>;
    const struct {
        const char* legend;
        Transport call;
    } functions[] = {
        {"command send", [](int h, uint8_t* b, int n, int* e) { return QnKvrXtnCmdSend(h, b, n, e); }},
        {"command read", [](int h, uint8_t* b, int n, int* e) { return QnKvrXtnCmdRead(h, b, n, e); }},
        {"vendor request", [](int h, uint8_t* b, int n, int* e) { return QnKvrXtnVendorRequest(h, 0xA0, 0, 0, b, n, e); }},
        {"control request",
         [](int h, uint8_t* b, int n, int* e) { return QnKvrXtnControlRequest(h, 1, 2, 3, 0, 0, b, n, e); }},
    };
    uint8_t buffer[4] = {};
    // Rows that break several rules at once show which check comes first. With handle -1, a null
    // buffer and count 4, the answer is the parameter error and not the missing device.
    const struct {
        const char* legend;
        int handle;
        uint8_t* buffer;
        int count;
        int error;
    } steps[] = {
        {"zero count first, even with no buffer and no device", -1, nullptr, 0, QNERR_NONE},
        {"zero count on a device makes no call", handle, buffer, 0, QNERR_NONE},
        {"null buffer before the handle", -1, nullptr, 4, QNERR_INVALID_PARAMETER_PASSED},
        {"negative count", handle, buffer, -1, QNERR_INVALID_PARAMETER_PASSED},
        {"then the invalid handle", -1, buffer, 4, QNERR_NO_DEVICE_DRIVER},
    };
    for (const auto& f : functions) {
        for (const auto& s : steps) {
            // Taken afresh for each step, so the comparison below proves that this very call sent
            // nothing to the board.
            const int requests = board.model.Requests();
            int error = -7;
            // Success with a zero count and failure both return 0, so only the error code tells
            // them apart.
            EXPECT_EQ(f.call(s.handle, s.buffer, s.count, &error), 0) << f.legend << ": " << s.legend;
            EXPECT_EQ(error, s.error) << f.legend << ": " << s.legend;
            EXPECT_EQ(board.model.Requests(), requests) << f.legend << ": " << s.legend;
        }
    }
    QnKvrXtnCloseHandle(handle);
}

TEST_F(DeviceTest, RequestsCarryTheirSetUpsAndValues) {
    const int handle = QnKvrXtnDeviceCreate("QnKvrXtn0");
    ASSERT_NE(handle, QN_INVALID_HANDLE);
    uint8_t data[5] = {0xDE, 0xAD, 0xBE, 0xEF, 0x42};
    int error = -1;
    // The request's value is the target address, so the five bytes land at 0x1234 to 0x1238 of the
    // controller's memory.
    EXPECT_EQ(QnKvrXtnVendorRequest(handle, QN_VENDOR_FIRMWARE_LOAD, 0x1234, 0, data, 5, &error), 5);
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(memcmp(board.model.ControllerMemory() + 0x1234, data, 5), 0) << "data written at the value's address";

    EXPECT_EQ(QnKvrXtnVendorRequest(handle, 0xA3, 0, 0, data, 5, &error), 0) << "the controller stalls other requests";
    EXPECT_EQ(error, QNERR_DRIVER_REQUEST);
    // Here the caller gives the set-up bytes one by one, starting with 0x40, the USB request type
    // for a vendor request towards the device. The count of 3 decides how much is sent, not the
    // size of the array.
    EXPECT_EQ(QnKvrXtnControlRequest(handle, 0x40, 0xA0, 0x00, 0x10, 0x20, data, 3, &error), 3);
    EXPECT_EQ(error, QNERR_NONE);

    EXPECT_EQ(QnKvrXtnIoctlValueA(handle, 6), 0) << "above 5: no call";
    // 5 is the highest value accepted. B and C are given different values and read back from slots
    // 0 and 1, so mixing up the two would show.
    EXPECT_EQ(QnKvrXtnIoctlValueB(handle, 5), 1);
    EXPECT_EQ(board.model.ValueControl(0), 5u);
    EXPECT_EQ(QnKvrXtnIoctlValueC(handle, 3), 1);
    EXPECT_EQ(board.model.ValueControl(1), 3u);
    QnKvrXtnCloseHandle(handle);
}

// Uses a valid handle so that only the argument checks can decide. Asking for no packets is not an
// error, yet it still overwrites the caller's count, here from 7 to 0.
TEST_F(DeviceTest, PacketReaderArguments) {
    const int handle = QnKvrXtnDeviceCreate("QnKvrXtn0");
    ASSERT_NE(handle, QN_INVALID_HANDLE);
    unsigned got = 7;
    int error = -1;
    QnDatUsbPacket packets[1];
    EXPECT_EQ(QnKvrXtnGetDataAsPackets(handle, packets, 0, &got, &error), 0);
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(QnKvrXtnGetDataAsPackets(handle, nullptr, 1, &got, &error), 0);
    EXPECT_EQ(error, QNERR_INVALID_PARAMETER_PASSED);
    QnKvrXtnCloseHandle(handle);
}

// The closing null lets a caller print the lines without knowing how many there are.
TEST(DriverHelp, SixLinesThenNull) {
    EXPECT_STREQ(QnKvrXtnDriverHelp[0], "\nCould not locate device driver.  Likely causes include ...\n\n");
    EXPECT_STREQ(QnKvrXtnDriverHelp[5], "Run Busscan showall or Unitnum showall to check for active drivers\n\n");
    EXPECT_EQ(QnKvrXtnDriverHelp[6], nullptr);
}

}  // namespace
