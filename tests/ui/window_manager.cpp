#include "tests/ui/window_manager.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace {

constexpr auto kDeadline = std::chrono::seconds(60);

// The file openbox's start-up command creates: in the test program's folder,
// named absolutely since openbox runs commands in the home folder.
std::string ReadyFile() {
    char folder[4096];
    return std::string(getcwd(folder, sizeof folder) != nullptr ? folder : ".") + "/openbox.ready";
}

// The words of openbox's start-up command, quoted as a shell quotes them.
std::string QuotedWord(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// openbox sets its root window properties (desktops, the supporting window)
// before it handles a single map request, and a window mapped in that gap is
// never managed: it stays unmapped, so a program's first box never shows.
// openbox runs its start-up command only once it manages windows.
class WindowManager : public testing::Environment {
public:
    void SetUp() override {
        unlink(readyFile_.c_str());
        openbox_ = std::make_unique<ChildProcess>(
            "/usr/bin/openbox", std::vector<std::string>{"--startup", "touch " + QuotedWord(readyFile_)});
        ASSERT_GT(openbox_->Pid(), 0) << "openbox could not be started";
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        bool ready = false;
        while (!(ready = access(readyFile_.c_str(), F_OK) == 0) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(ready) << "openbox did not come up";
    }
    void TearDown() override {
        openbox_.reset();
        unlink(readyFile_.c_str());
    }

private:
    const std::string readyFile_ = ReadyFile();
    std::unique_ptr<ChildProcess> openbox_;
};

}  // namespace

bool UseWindowManager() {
    testing::AddGlobalTestEnvironment(new WindowManager);
    return true;
}
