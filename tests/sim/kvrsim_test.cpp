// Starts the real simulator program, runs the device checks through its socket,
// and stops it: no process, registry value or socket may be left behind.

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_open.h"
#include "platform/board_device.h"
#include "platform/clock.h"
#include "tests/acq/device_checks.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

// The simulator program with pipes to its standard input and output.
class Simulator : public ChildProcess {
public:
    explicit Simulator(const std::vector<std::string>& args) : ChildProcess(KvrsimPath(), args) {}
};

// The board inside the simulator, reached through its console.
class ConsoleBoard : public BoardUnderTest {
public:
    // Keeps a reference and does not own the simulator, which must outlive this object.
    explicit ConsoleBoard(Simulator& simulator) : sim_(simulator) {}
    void QueuePackets(int count) override { Expect("packets " + std::to_string(count)); }
    void QueueResult(const std::vector<uint8_t>& bytes) override {
        std::string line = "result";
        // Room for a space, two digits and the closing zero. The bytes 01 and ff give the line
        // "result 01 ff".
        char hex[4];
        for (uint8_t b : bytes) {
            snprintf(hex, sizeof hex, " %02x", b);
            line += hex;
        }
        Expect(line);
    }
    void TearNextRead(int bytes) override { Expect("read-bytes " + std::to_string(bytes)); }
    void FailNextRequests(int count) override { Expect("fail " + std::to_string(count)); }
    void ReportNextCount(int count) override { Expect("report " + std::to_string(count)); }
    void SetVanished(bool vanished) override { Expect(vanished ? "vanish" : "return"); }
    // The space after the 1 marks the end of the value, so a longer number starting with 1 would
    // not match.
    bool CpuHeld() override { return State().find("held=1 ") != std::string::npos; }
    int Reads() override {
        const std::string state = State();
        // The leading space ties the match to a whole field name, and 7 is the length of "
        // reads=". From " reads=12 resets=0" the conversion stops at the next space and gives 12;
        // a state line without the field gives -1.
        const size_t at = state.find(" reads=");
        return at == std::string::npos ? -1 : atoi(state.c_str() + at + 7);
    }

private:
    // A refused command is recorded as a failure with its text, but the checks carry on.
    void Expect(const std::string& command) { EXPECT_EQ(sim_.Command(command), "ok") << command; }
    std::string State() { return sim_.Command("state"); }
    Simulator& sim_;
};

// Gives each test its own registry file and runtime folder through environment variables. They
// must be set before a Simulator is created, because a child process receives its environment when
// it starts. This process reads the same registry, so both sides see one store.
class KvrsimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // string literal.
        char folder[] = "/tmp/kvrsim-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        setenv("KVRXTN_REGISTRY", (root + "/registry").c_str(), 1);
        setenv("KVRXTN_RUNTIME", (root + "/run").c_str(), 1);
    }
    // A simulator declared in a test body is destroyed before this runs. Files go before their
    // folders because rmdir removes only empty ones; results are ignored, since some tests never
    // create these files.
    void TearDown() override {
        unlink((root + "/registry").c_str());
        unlink((root + "/registry.lock").c_str());
        rmdir((root + "/run").c_str());
        rmdir(root.c_str());
    }

    // Whether the registry still names the driver.
    static bool Registered(const char* driverName) {
        PlatformRegKey* key = nullptr;
        // A key that cannot be opened counts as not registered, which is also the answer when no
        // store has been written.
        if (PlatformRegOpenKey(kParametersKey, &key) != 0) return false;
        uint32_t size = 0;
        // Passes no data buffer, as only the existence of the value matters. The result is kept so
        // that the key can be closed before returning.
        const bool found = PlatformRegQueryValue(key, driverName, nullptr, &size) == 0;
        PlatformRegCloseKey(key);
        return found;
    }

    std::string root;  // a short folder: socket paths must fit a socket address
};

TEST_F(KvrsimTest, DeviceChecksThroughTheSocketThenCleanExit) {
    Simulator simulator({"--cycle-window-ms", "0"});
    ASSERT_GT(simulator.Pid(), 0);
    // The banner is the sign that the program is serving, so it is read before the registry value
    // and the socket are looked for.
    const std::string banner = simulator.ReadLine();
    ASSERT_EQ(banner.rfind("kvrsim: serving \\\\.\\KVRSIM0 on ", 0), 0u) << banner;
    EXPECT_TRUE(Registered("QnKvrXtn0"));
    const std::string socketPath = root + "/run/KVRSIM0";
    struct stat info {};
    EXPECT_EQ(stat(socketPath.c_str(), &info), 0);

    ConsoleBoard board(simulator);
    RunDeviceChecks(board, "QnKvrXtn0");

    // Taken before the stop, because the number is needed afterwards to ask about the process.
    const pid_t pid = simulator.Pid();
    EXPECT_EQ(simulator.Stop(SIGTERM), 0);
    // Signal 0 delivers nothing and only asks whether the process exists. An ended child that
    // nobody has waited for would still exist, so this also shows that it was collected.
    EXPECT_NE(kill(pid, 0), 0) << "the process is gone";
    EXPECT_FALSE(Registered("QnKvrXtn0")) << "the registry value is removed";
    EXPECT_NE(stat(socketPath.c_str(), &info), 0) << "the socket is removed";
}

TEST_F(KvrsimTest, OtherDriverNameQuitCommandAndVanishedProgram) {
    // The digit at the end of the driver name carries over to the device: QnKvrXtn4 is served as
    // KVRSIM4.
    Simulator simulator({"--driver-name", "QnKvrXtn4"});
    ASSERT_EQ(simulator.ReadLine().rfind("kvrsim: serving \\\\.\\KVRSIM4 ", 0), 0u);
    int error = -1;
    const int handle = QnKvrXtnDeviceOpen("QnKvrXtn4", &error);
    ASSERT_NE(handle, QN_INVALID_HANDLE) << QnKvrXtnLastMsg;
    EXPECT_EQ(simulator.Command("quit"), "ok");
    // No terminating signal is sent here, so the exit status of 0 comes from the quit command
    // alone.
    EXPECT_EQ(simulator.Stop(0), 0);
    EXPECT_FALSE(Registered("QnKvrXtn4"));
    // The handle outlives the program at its other end: requests on it fail with 0 and set the
    // system error, yet it can and must still be closed.
    EXPECT_EQ(QnKvrXtnPortReset(handle), 0) << "the program is gone";
    EXPECT_EQ(QnKvrXtnLastOsError, PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(QnKvrXtnCloseHandle(handle), 1);
}

// Descriptors open in this process.
int OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return -1;
    // The count includes the entries "." and ".." and the descriptor that reads the folder itself.
    // That surplus is the same each time, so only the difference between two counts has a meaning;
    // -1 means the folder could not be opened.
    int count = 0;
    while (readdir(folder) != nullptr) ++count;
    closedir(folder);
    return count;
}

// What a voltmeter-shaped read loop saw: samples, PPS marks and the seconds of sentences.
struct Acquired {
    // Analog records, two of which can come from one packet.
    int64_t samples = 0;
    // Changes of the toggle between one record and the next, also across two reads.
    int ppsMarks = 0;
    std::vector<std::string> sentences;
    // Calls that reported an error, counted for reading and for processing separately, so one pass
    // can add two.
    int errors = 0;
};

// Reads for durationMs of real time, about four times a second, processing as the voltmeter does.
Acquired ReadFor(int handle, int64_t durationMs, int64_t* elapsedMs) {
    // At two records a packet, 346 packets hold 692 samples, just over a second at 651 samples per
    // second. A pass sleeps a quarter of that time, about 163 samples, which leaves room for
    // delays and for packets kept from the pass before.
    constexpr unsigned kPackets = 346;
    std::vector<QnDatUsbPacket> buffer(kPackets);
    std::vector<QnDatUsbAnalog> analog(2 * kPackets);
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    unsigned kept = 0;
    // Both values must survive from one pass to the next: the processing state, so that sequence
    // checks continue across reads, and the last toggle. A toggle of -1 means that no record has
    // been seen, so the first one is not taken for a mark.
    int state = -1;
    int lastToggle = -1;
    Acquired seen;
    // The last pass may begin just before the time is up and still sleep 250 ms, so the caller is
    // given the time that really elapsed and should base its expectations on that.
    const int64_t start = PlatformMonotonicMs();
    while (PlatformMonotonicMs() - start < durationMs) {
        PlatformSleepMs(250);
        unsigned got = 0;
        int error = 0;
        // New packets go behind those kept from the last pass, and the room offered shrinks by the
        // same number, so the buffer cannot overrun.
        QnKvrXtnGetDataAsPackets(handle, buffer.data() + kept, kPackets - kept, &got, &error);
        seen.errors += error != 0;
        unsigned filled = 0, processed = 0;
        int nSerial = 0;
        const int records =
            QnDatUsbPacketProcess(buffer.data(), kept + got, 1, &state, analog.data(), 2 * kPackets, &filled, serial,
                                  4, &nSerial, equip, 4, nullptr, &processed, nullptr, nullptr, &error);
        seen.errors += error != 0;
        // Packets that processing did not use up are carried over to the next pass, where the data
        // that completes them may arrive.
        kept = QnDatUsbPacketKeep(buffer.data(), kept + got, processed, nullptr);
        for (int i = 0; i < records; ++i) {
            if (lastToggle >= 0 && analog[i].Toggle != lastToggle) ++seen.ppsMarks;
            lastToggle = analog[i].Toggle;
        }
        seen.samples += records;
        // The sentences are copied into strings because the serial records are filled again on the
        // next pass.
        for (int i = 0; i < nSerial; ++i)
            for (int k = 0; k < serial[i].NmeaCount; ++k) seen.sentences.push_back(serial[i].Nmea[k]);
    }
    *elapsedMs = PlatformMonotonicMs() - start;
    return seen;
}

TEST_F(KvrsimTest, OpenStartReadStopCloseInRealTime) {
    Simulator simulator({"--seed", "5"});
    ASSERT_EQ(simulator.ReadLine().rfind("kvrsim: serving ", 0), 0u);
    // Counted once the pipes to the simulator are open and before the device is, so the count
    // after closing must come back to exactly this number.
    const int descriptors = OpenDescriptors();
    double actual = 0;
    int error = -1;
    const int handle = QnKvrXtnOpen("QnKvrXtn0", 20, QN_GPS_PCTIME, 0, 651.0, &actual, &error);
    ASSERT_NE(handle, QN_INVALID_HANDLE) << "open error " << error;
    EXPECT_EQ(error, 0);
    ASSERT_EQ(QnKvrXtnStart(handle, &error), 1) << error;

    int64_t elapsedMs = 0;
    const Acquired seen = ReadFor(handle, 3000, &elapsedMs);
    const double seconds = static_cast<double>(elapsedMs) / 1000.0;
    EXPECT_EQ(seen.errors, 0) << "no read or sequence error";
    // Measured against the rate the board really gave and the real time. For 3.0 s at 651 samples
    // per second that is 1953, give or take about 203.
    EXPECT_NEAR(static_cast<double>(seen.samples), seconds * actual, seconds * actual * 0.1 + 8)
        << "about 651 samples per second over " << seconds << " s";
    EXPECT_NEAR(seen.ppsMarks, seconds, 1.5) << "one PPS mark a second";
    // The loop runs for at least 3 seconds, so the unsigned subtraction cannot go below zero; 3
    // seconds ask for at least one sentence.
    EXPECT_GE(seen.sentences.size(), static_cast<size_t>(seconds) - 2) << "a sentence a second";
    for (const std::string& sentence : seen.sentences) EXPECT_EQ(sentence.rfind("$GPZDA,", 0), 0u) << sentence;

    EXPECT_EQ(QnKvrXtnStop(handle, &error), 1) << error;
    // Asked after the stop and before the close, so the counts show one start and one stop. Model
    // 3 is PCTIME, as asked for in the open; the rest of the line is not checked.
    EXPECT_EQ(simulator.Command("board").rfind("running=0 starts=1 stops=1 rate-code=92 gps-model=3 ", 0), 0u);
    EXPECT_EQ(QnKvrXtnClose(handle), 1);
    EXPECT_EQ(OpenDescriptors(), descriptors) << "no descriptor left open";

    const pid_t pid = simulator.Pid();
    EXPECT_EQ(simulator.Stop(SIGTERM), 0);
    EXPECT_NE(kill(pid, 0), 0) << "the process is gone";
    EXPECT_FALSE(Registered("QnKvrXtn0")) << "the registry value is removed";
}

TEST_F(KvrsimTest, KnobOptionsAndConsoleCommands) {
    // The failing download makes the open go through a power cycle of the port, and the refused
    // command byte makes the first stop fail. Both are lifted along the way, one by the cycle and
    // one on the console.
    Simulator simulator({"--fast", "--download-fails", "until-port-cycle", "--refuse", "16", "--cycle-window-ms", "0"});
    ASSERT_EQ(simulator.ReadLine().rfind("kvrsim: serving ", 0), 0u);
    double actual = 0;
    int error = -1;
    const int handle = QnKvrXtnOpen("QnKvrXtn0", 20, QN_GPS_VELDOR, 0, 651.0, &actual, &error);
    ASSERT_NE(handle, QN_INVALID_HANDLE);
    // A valid handle can come with an error code other than 0: here it says how the open
    // succeeded, not that it failed.
    EXPECT_EQ(error, QNERR_OPEN_SUCCEEDED_ONLY_AFTER_USB_PORT_POWER_CYCLE);
    ASSERT_EQ(QnKvrXtnStart(handle, &error), 1);
    // Collects what the failing stop may print and throws it away, to keep the test output
    // readable.
    testing::internal::CaptureStdout();
    EXPECT_EQ(QnKvrXtnStop(handle, &error), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, QNERR_STOP_COMMAND_NOT_SENT);
    EXPECT_EQ(simulator.Command("accept 16"), "ok");
    // The failed stop left the handle and the run in place, so the same call works once the
    // command is accepted.
    EXPECT_EQ(QnKvrXtnStop(handle, &error), 1);
    struct Case {
        const char* line;
        const char* answer;
    };
    // The first line has a lasting effect: it sets the power status to 0, and the start after the
    // loop fails because of it. Lines answered with an error change nothing that the later checks
    // rely on.
    const Case cases[] = {
        {"status 1 00", "ok"},
        {"status 8 00", "error: bad arguments to status (try help)"},
        {"temperature 1980", "ok"},
        {"download-fails sometimes", "error: bad arguments to download-fails (try help)"},
        {"busy-polls forever", "ok"},
        {"refuse 1G", "error: bad arguments to refuse (try help)"},
        {"board now", "error: unexpected text after board"},
    };
    for (const Case& c : cases) EXPECT_EQ(simulator.Command(c.line), c.answer) << c.line;
    EXPECT_EQ(QnKvrXtnStart(handle, &error), 0) << "power set to 0 on the console";
    EXPECT_EQ(error, QNERR_POWER_IS_TOO_LOW_FOR_START);
    EXPECT_EQ(QnKvrXtnClose(handle), 1);
    EXPECT_EQ(simulator.Stop(SIGTERM), 0);
}

// How a start of the program that ends by itself ended.
struct Ended {
    int status;
    std::string errors;  // what it printed on standard error
};

Ended RunToEnd(const std::vector<std::string>& options) {
    Simulator simulator(options);
    // The program is waited for first, so that its error text is complete when it is collected.
    const int status = simulator.Stop(0);
    return {status, simulator.Errors()};
}

TEST_F(KvrsimTest, OptionErrorsNameTheOptionAndItsValues) {
    struct Case {
        const char* legend;
        std::vector<std::string> options;
        const char* error;
    };
    // Each entry holds the message without the "kvrsim: " in front and the line end, which the
    // loop adds. The comparison is exact, so a second line on standard error would fail, and a new
    // option must be added to the list in the last entry.
    const Case cases[] = {
        {"number out of range", {"--gps-model", "7"},
         "--gps-model 7: the value must be 0 to 5: 0 none, 1 TRIMBLE, 2 ONCORE, 3 PCTIME, 4 VELDOR, 5 TCXO"},
        {"signed number", {"--seed", "-1"}, "--seed -1: the value must be 0 to 2147483647"},
        {"missing value", {"--fast", "--cycle-window-ms"}, "--cycle-window-ms needs a value: 0 to 600000"},
        {"empty text", {"--driver-name", ""}, "--driver-name \"\": the value must be 1 to 255 characters"},
        {"device name that is a path", {"--device", "../KVRSIM0"},
         "--device ../KVRSIM0: the value must be 1 to 255 letters, digits, - or _"},
        {"hexadecimal knob", {"--power", "zz"},
         "--power zz: the value must be a hexadecimal byte 00 to FF (1: adequate, 3: adequate and good, 0: too low)"},
        {"mode knob", {"--download-fails", "sometimes"},
         "--download-fails sometimes: the value must be none, until-port-reset, until-port-cycle, "
         "until-board-reset or always"},
        {"count or word knob", {"--busy-polls", "never"},
         "--busy-polls never: the value must be a count 0 to 2147483647, or forever"},
        {"list knob", {"--inputs", "1,2,x"},
         "--inputs 1,2,x: the value must be 1 to 8 comma-separated counts from -8388608 to 8388607"},
        {"knob value of two words", {"--refuse", "16 3"},
         "--refuse 16 3: the value must be a hexadecimal command byte 00 to FF (e.g. 14: start)"},
        {"knob without its value", {"--reappear-ms"}, "--reappear-ms needs a value: a count of milliseconds 0 to 600000"},
        {"unknown option", {"--pwer", "1"},
         "unknown option --pwer; the options are --driver-name, --device, --cycle-window-ms, --fast, --seed, "
         "--gps-model, --download-fails, --firmware-stalls, --power, --refuse, --busy-polls, --stays-gone, "
         "--reappear-ms, --inputs, --help"},
    };
    for (const Case& c : cases) {
        const Ended ended = RunToEnd(c.options);
        // Status 2 stands for bad options; a failure while setting up, as with the registry store
        // in the next test, ends with 1.
        EXPECT_EQ(ended.status, 2) << c.legend;
        EXPECT_EQ(ended.errors, std::string("kvrsim: ") + c.error + "\n") << c.legend;
    }
    EXPECT_FALSE(Registered("QnKvrXtn0")) << "nothing published";
}

TEST_F(KvrsimTest, RegistryStoreThatCannotBeWrittenIsReportedInWords) {
    // No file can be created under /proc, even by root, so the failure does not depend on who runs
    // the test. The next test's setup puts the variable back to its own folder.
    setenv("KVRXTN_REGISTRY", "/proc/version", 1);
    const Ended ended = RunToEnd({});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors, "kvrsim: cannot write the registry store /proc/version: No such file or directory\n");
}

// Runs without the fixture's folder and variables, as printing the help publishes nothing.
TEST(Kvrsim, HelpDescribesTheProgram) {
    Simulator simulator({"--help"});
    EXPECT_EQ(simulator.ReadLine().rfind("Usage: kvrsim", 0), 0u);
    std::string help;
    // Reads a fixed 100 lines so that the test need not know the length of the text. The usage
    // line is already consumed and is not part of what is searched, and anything beyond the limit
    // would be missed.
    for (int i = 0; i < 100; ++i) help += simulator.ReadLine() + "\n";  // "" once it has ended
    EXPECT_NE(help.find("--gps-model N"), std::string::npos) << help;
    EXPECT_NE(help.find("0 to 5: 0 none, 1 TRIMBLE, 2 ONCORE, 3 PCTIME, 4 VELDOR, 5 TCXO"), std::string::npos) << help;
    EXPECT_EQ(simulator.Stop(0), 0);
}

}  // namespace
