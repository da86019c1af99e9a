// Starts the real simulator program, runs the device checks through its socket,
// and stops it: no process, registry value or socket may be left behind.

#include <fcntl.h>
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

#include "platform/board_device.h"
#include "platform/clock.h"
#include "tests/acq/device_checks.h"

extern char** environ;

namespace {

constexpr int kLineWaitMs = 10000;  // bound on any wait for the program; never reached when it works

// The simulator program with pipes to its standard input and output.
class Simulator {
public:
    explicit Simulator(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(KVRSIM_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, KVRSIM_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Simulator() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(input_);
        close(output_);
    }

    pid_t Pid() const { return pid_; }

    // The next line the program prints, or "" when none comes within the bound.
    std::string ReadLine() {
        const int64_t deadline = PlatformMonotonicMs() + kLineWaitMs;
        size_t end;
        while ((end = pending_.find('\n')) == std::string::npos) {
            pollfd entry{output_, POLLIN, 0};
            const int64_t left = deadline - PlatformMonotonicMs();
            if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) return "";
            char chunk[512];
            const ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0) return "";
            pending_.append(chunk, static_cast<size_t>(got));
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

    // Sends one console command and returns its answer.
    std::string Command(const std::string& line) {
        const std::string text = line + "\n";
        if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
        return ReadLine();
    }

    // Sends a signal and waits for the exit; the exit status, or -1 when it does not end.
    int Stop(int signalNumber) {
        kill(pid_, signalNumber);
        const int64_t deadline = PlatformMonotonicMs() + kLineWaitMs;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (PlatformMonotonicMs() > deadline) return -1;
            PlatformSleepMs(10);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

// The board inside the simulator, reached through its console.
class ConsoleBoard : public BoardUnderTest {
public:
    explicit ConsoleBoard(Simulator& simulator) : sim_(simulator) {}
    void QueuePackets(int count) override { Expect("packets " + std::to_string(count)); }
    void QueueResult(const std::vector<uint8_t>& bytes) override {
        std::string line = "result";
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
    bool CpuHeld() override { return State().find("held=1 ") != std::string::npos; }
    int Reads() override {
        const std::string state = State();
        const size_t at = state.find(" reads=");
        return at == std::string::npos ? -1 : atoi(state.c_str() + at + 7);
    }

private:
    void Expect(const std::string& command) { EXPECT_EQ(sim_.Command(command), "ok") << command; }
    std::string State() { return sim_.Command("state"); }
    Simulator& sim_;
};

class KvrsimTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/kvrsim-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        setenv("KVRXTN_REGISTRY", (root + "/registry").c_str(), 1);
        setenv("KVRXTN_RUNTIME", (root + "/run").c_str(), 1);
    }
    void TearDown() override {
        unlink((root + "/registry").c_str());
        unlink((root + "/registry.lock").c_str());
        rmdir((root + "/run").c_str());
        rmdir(root.c_str());
    }

    // Whether the registry still names the driver.
    static bool Registered(const char* driverName) {
        PlatformRegKey* key = nullptr;
        if (PlatformRegOpenKey(kParametersKey, &key) != 0) return false;
        uint32_t size = 0;
        const bool found = PlatformRegQueryValue(key, driverName, nullptr, &size) == 0;
        PlatformRegCloseKey(key);
        return found;
    }

    std::string root;  // a short folder: socket paths must fit a socket address
};

TEST_F(KvrsimTest, DeviceChecksThroughTheSocketThenCleanExit) {
    Simulator simulator({"--cycle-window-ms", "0"});
    ASSERT_GT(simulator.Pid(), 0);
    const std::string banner = simulator.ReadLine();
    ASSERT_EQ(banner.rfind("kvrsim: serving \\\\.\\KVRSIM0 on ", 0), 0u) << banner;
    EXPECT_TRUE(Registered("QnKvrXtn0"));
    const std::string socketPath = root + "/run/KVRSIM0";
    struct stat info {};
    EXPECT_EQ(stat(socketPath.c_str(), &info), 0);

    ConsoleBoard board(simulator);
    RunDeviceChecks(board, "QnKvrXtn0");

    const pid_t pid = simulator.Pid();
    EXPECT_EQ(simulator.Stop(SIGTERM), 0);
    EXPECT_NE(kill(pid, 0), 0) << "the process is gone";
    EXPECT_FALSE(Registered("QnKvrXtn0")) << "the registry value is removed";
    EXPECT_NE(stat(socketPath.c_str(), &info), 0) << "the socket is removed";
}

TEST_F(KvrsimTest, OtherDriverNameQuitCommandAndVanishedProgram) {
    Simulator simulator({"--driver-name", "QnKvrXtn4"});
    ASSERT_EQ(simulator.ReadLine().rfind("kvrsim: serving \\\\.\\KVRSIM4 ", 0), 0u);
    int error = -1;
    const int handle = QnKvrXtnDeviceOpen("QnKvrXtn4", &error);
    ASSERT_NE(handle, QN_INVALID_HANDLE) << QnKvrXtnLastMsg;
    EXPECT_EQ(simulator.Command("quit"), "ok");
    EXPECT_EQ(simulator.Stop(0), 0);
    EXPECT_FALSE(Registered("QnKvrXtn4"));
    EXPECT_EQ(QnKvrXtnPortReset(handle), 0) << "the program is gone";
    EXPECT_EQ(QnKvrXtnLastOsError, PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(QnKvrXtnCloseHandle(handle), 1);
}

TEST(Kvrsim, HelpDescribesTheProgram) {
    Simulator simulator({"--help"});
    EXPECT_EQ(simulator.ReadLine().rfind("Usage: kvrsim", 0), 0u);
    EXPECT_EQ(simulator.Stop(0), 0);
}

}  // namespace
