/*
 * Checks how Windows program names become argument vectors and how child processes are started,
 * polled and reaped. The argument tests only build a vector; the start tests run real tools such
 * as touch, sleep and sh, and follow them through a PlatformProcess record. That record is filled
 * by the start, gets its exit code when polling sees the end, and is emptied when the child is
 * handed over for reaping.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"

namespace {

using Argv = std::vector<std::string>;

int WaitForEnd(PlatformProcess* process) {
    int state = 1;
    // Polls without a pause until the state is no longer 1. The result is 0 for an ended process
    // or -1 for an error, so callers compare it with 0 before they trust exitCode.
    while ((state = PlatformProcessRunning(process)) == 1) {
    }
    return state;
}

TEST(ProgramArgv, WindowsNamesMapToTheUsersPrograms) {
    struct Case {
        const char* legend;
        const char* visual;
        const char* editor;
        const char* program;
        Argv argv;
    };
    const Case cases[] = {
        {"notepad: $VISUAL first", "gvim -f", "nano", "notepad.exe", {"gvim", "-f", "file.txt"}},
        {"notepad: $EDITOR without $VISUAL", nullptr, "  mousepad  ", "NOTEPAD.EXE", {"mousepad", "file.txt"}},
        {"notepad: empty variables are not set", "", " ", "notepad.exe", {"xdg-open", "file.txt"}},
        {"notepad with a Windows folder", nullptr, nullptr, "C:\\WINDOWS\\notepad.exe", {"xdg-open", "file.txt"}},
        {"explorer", "gvim", "nano", "explorer.exe", {"xdg-open", "file.txt"}},
        {"any other program as it is", "gvim", "nano", "/usr/bin/mousepad", {"/usr/bin/mousepad", "file.txt"}},
        {"a name that only ends like notepad", nullptr, nullptr, "mynotepad.exe", {"mynotepad.exe", "file.txt"}},
    };
    // The argument list ends with a null pointer and leaves out the program name, which the call
    // puts in front.
    const char* const arguments[] = {"file.txt", nullptr};
    for (const Case& c : cases) {
        ScopedEnv visual("VISUAL", c.visual);
        ScopedEnv editor("EDITOR", c.editor);
        Argv argv;
        ASSERT_EQ(PlatformProgramArgv(c.program, arguments, &argv), 1) << c.legend;
        EXPECT_EQ(argv, c.argv) << c.legend;
    }
    Argv argv;
    EXPECT_EQ(PlatformProgramArgv("", arguments, &argv), 0);
    EXPECT_EQ(PlatformProgramArgv(nullptr, arguments, &argv), 0);
}

TEST(ProcessStart, ArgumentsReachTheProgramUnchangedWithoutAShell) {
    std::filesystem::create_directory("made");
    // touch makes one file per argument: the names show what the program received.
    const char* const names[] = {"made/with blanks.txt", "made/\"quoted\" 'single'", "made/$HOME;*|`x`", nullptr};
    // Makes notepad.exe run touch, so the test goes through the same name mapping as a user's
    // editor. VISUAL must be unset because it would win over EDITOR.
    ScopedEnv editor("EDITOR", "touch");
    ScopedEnv visual("VISUAL", nullptr);
    PlatformProcess process{};
    int error = 0;
    ASSERT_EQ(PlatformProcessStart("notepad.exe", names, &process, &error), 1) << "errno " << error;
    EXPECT_GT(process.pid, 0);
    ASSERT_EQ(WaitForEnd(&process), 0);
    EXPECT_EQ(process.exitCode, 0);
    for (int i = 0; names[i] != nullptr; ++i) EXPECT_TRUE(std::filesystem::exists(names[i])) << names[i];
    // The count catches what the existence checks miss: splitting the first name at its blank
    // would leave an extra made/with in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("made"), {}), 3) << "no word was split or expanded";
}

TEST(ProcessStart, RunningStateExitCodeAndAnEmptyRecord) {
    const char* const longSleep[] = {"30", nullptr};
    PlatformProcess process{};
    ASSERT_EQ(PlatformProcessStart("sleep", longSleep, &process), 1);
    EXPECT_EQ(PlatformProcessRunning(&process), 1);
    // A death by signal is reported the way shells do it, as 128 plus the signal number: SIGTERM
    // is 15, so the exit code is 143.
    kill(process.pid, SIGTERM);
    EXPECT_EQ(WaitForEnd(&process), 0);
    EXPECT_EQ(process.exitCode, 128 + SIGTERM);
    EXPECT_EQ(PlatformProcessRunning(&process), 0) << "asking again after the end";

    const char* const failing[] = {"-c", "exit 7", nullptr};
    // The record of an ended process may be used again for a new start.
    ASSERT_EQ(PlatformProcessStart("sh", failing, &process), 1);
    EXPECT_EQ(WaitForEnd(&process), 0);
    EXPECT_EQ(process.exitCode, 7);

    process = PlatformProcess{};
    int error = 0;
    EXPECT_EQ(PlatformProcessRunning(&process, &error), -1) << "an empty record cannot be asked";
    EXPECT_EQ(error, EINVAL);
}

TEST(ProcessStart, AProcessLeftToBeReapedLeavesNoZombie) {
    const char* const quick[] = {"-c", "exit 3", nullptr};
    PlatformProcess process{};
    ASSERT_EQ(PlatformProcessStart("sh", quick, &process), 1);
    // Taken before the hand-over, which sets the pid in the record to 0.
    const pid_t pid = process.pid;
    PlatformProcessReapWhenEnded(&process);
    EXPECT_EQ(process.pid, 0) << "the record is handed over";
    // A zombie keeps its /proc entry until it is reaped; the test does not reap it itself.
    const std::string entry = "/proc/" + std::to_string(pid);
    bool reaped = false;
    // 3000 tries with 10 ms between them give the 30 s named in the message; the loop leaves as
    // soon as the entry is gone.
    for (int tries = 0; tries < 3000 && !reaped; ++tries) {
        reaped = !std::filesystem::exists(entry);
        if (!reaped) usleep(10000);
    }
    EXPECT_TRUE(reaped) << "pid " << pid << " was not reaped within 30 s";
}

TEST(ProcessStart, AMissingProgramFailsWithItsErrno) {
    PlatformProcess process{};
    int error = 0;
    // A program that cannot be found fails the start itself, with the errno passed back, and does
    // not show up later as an exit code.
    EXPECT_EQ(PlatformProcessStart("kvrxtn-no-such-program", nullptr, &process, &error), 0);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(PlatformProcessStart("", nullptr, &process, &error), 0);
    EXPECT_EQ(error, EINVAL);
}

}  // namespace
