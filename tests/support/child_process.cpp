/*
 * Starts a program with its standard streams redirected and talks to it line by line. The
 * constructor wires two pipes and an unnamed error file to the child. Command writes a line and
 * hands over to ReadLine, which keeps surplus bytes in pending_ for the next call. Stop and Kill
 * both reap the child and reset pid_ to -1, so a later call of either does nothing. The destructor
 * kills first and only then collects the error text, which GtkComplaints filters. KvrsimProcess
 * adds a private folder that has to exist before the program starts.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/clock.h"

extern char** environ;

namespace {

constexpr int kWaitMs = 30000;  // bound on any wait for the program; never reached when it works

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
    : program_(program) {
    int in[2], out[2];
    // On this early return pid_ and the descriptors stay -1, which the other methods treat as
    // nothing to do. O_CLOEXEC keeps the raw pipe ends out of the child; the copies that dup2
    // makes do not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    errors_ = open(std::filesystem::temp_directory_path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Without the temporary file the child simply inherits the test's own standard error, and
    // Errors() returns "".
    if (errors_ >= 0) posix_spawn_file_actions_adddup2(&actions, errors_, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. If it kept out[1] open, read() in ReadLine would never
    // report the end of the output after the child has gone.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

ChildProcess::~ChildProcess() {
    Kill();
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (errors_ < 0) return;
    const std::string errors = Errors();
    close(errors_);
    std::fwrite(errors.data(), 1, errors.size(), stderr);
    EXPECT_EQ(GtkComplaints(errors), "") << "GTK complained on the standard error of " << program_;
}

std::string ChildProcess::Errors() const {
    std::string errors;
    char chunk[4096];
    // The child writes through the same open file, so its offset is shared. pread with an explicit
    // offset leaves that offset alone; a plain read would move the place of the child's next
    // write.
    for (ssize_t got; errors_ >= 0 && (got = pread(errors_, chunk, sizeof chunk, static_cast<off_t>(errors.size()))) > 0;) {
        errors.append(chunk, static_cast<size_t>(got));
    }
    return errors;
}

std::string GtkComplaints(const std::string& errors) {
    std::string complaints;
    size_t start = 0;
    while (start < errors.size()) {
        size_t end = errors.find('\n', start);
        // A last line without a newline is examined too.
        if (end == std::string::npos) end = errors.size();
        const std::string line = errors.substr(start, end - start);
        if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos ||
            line.find("*** BUG ***") != std::string::npos) {
            complaints += line + "\n";
        }
        start = end + 1;
    }
    return complaints;
}

namespace {

// The state letter of a process ('R', 'S', 'Z', ...), or 'X' when it does not exist.
char ProcessState(const std::string& pid) {
    std::FILE* stat = std::fopen(("/proc/" + pid + "/stat").c_str(), "r");
    if (stat == nullptr) return 'X';
    char state = 'X';
    // "pid (name) state ...": the name may hold spaces and parentheses, so the state follows the last ')'.
    char line[512] = {};
    const size_t got = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    // For "12 (a) b) S 1" the last ')' is the one after b, so close[2] is 'S'.
    const char* close = std::strrchr(line, ')');
    if (got > 0 && close != nullptr && close[1] == ' ') state = close[2];
    return state;
}

}  // namespace

bool ProcessRunning(pid_t pid) {
    const char state = ProcessState(std::to_string(pid));
    return state != 'Z' && state != 'X' && state != 'x';
}

std::vector<pid_t> DefunctChildren(pid_t pid) {
    std::vector<pid_t> defunct;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    // The kernel lists children under the thread that created them, so every thread's list is
    // read. If the process is gone, the error code makes the loop empty instead of throwing.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream children(task.path() / "children");
        for (std::string child; children >> child;) {
            if (ProcessState(child) == 'Z') defunct.push_back(std::stoi(child));
        }
    }
    return defunct;
}

std::string ChildProcess::ReadLine() {
    // One deadline covers all reads of the call, so output trickling in without a newline cannot
    // extend the wait.
    const int64_t deadline = PlatformMonotonicMs() + kWaitMs;
    size_t end;
    while ((end = pending_.find('\n')) == std::string::npos) {
        pollfd entry{output_, POLLIN, 0};
        const int64_t left = deadline - PlatformMonotonicMs();
        if (output_ < 0 || left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) return "";
        char chunk[512];
        const ssize_t got = read(output_, chunk, sizeof chunk);
        if (got <= 0) return "";
        pending_.append(chunk, static_cast<size_t>(got));
    }
    std::string line = pending_.substr(0, end);
    // Reading "ok\nnext" returns "ok" and leaves "next" in pending_, to be completed by later
    // reads.
    pending_.erase(0, end + 1);
    return line;
}

std::string ChildProcess::Command(const std::string& line) {
    const std::string text = line + "\n";
    if (input_ < 0 || write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
    return ReadLine();
}

int ChildProcess::Stop(int signalNumber) {
    if (pid_ <= 0) return -1;
    if (signalNumber != 0) kill(pid_, signalNumber);
    const int64_t deadline = PlatformMonotonicMs() + kWaitMs;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        // pid_ is kept on a timeout, so the destructor can still kill the program.
        if (PlatformMonotonicMs() > deadline) return -1;
        PlatformSleepMs(10);
    }
    pid_ = -1;
    // An exit code passes through unchanged; an end by SIGTERM (15) gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait needs no deadline. It also leaves no
    // zombie behind.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string KvrsimPath() { return KVRSIM_PATH; }

std::string KvrsimProcess::MakeFolder() {
    char folder[] = "/tmp/kvrsim-test-XXXXXX";
    if (mkdtemp(folder) == nullptr) return "";
    // Set in the test's own environment, which the constructor passes on to the child through
    // environ.
    setenv("KVRXTN_REGISTRY", (std::string(folder) + "/registry").c_str(), 1);
    setenv("KVRXTN_RUNTIME", (std::string(folder) + "/run").c_str(), 1);
    return folder;
}

// MakeFolder runs as an argument of the delegated constructor, hence before the base class spawns
// the program that needs the variables.
KvrsimProcess::KvrsimProcess(const std::vector<std::string>& options) : KvrsimProcess(MakeFolder(), options) {}

KvrsimProcess::KvrsimProcess(std::string folder, const std::vector<std::string>& options)
    : ChildProcess(KvrsimPath(), options), folder_(std::move(folder)) {
    ready_ = Pid() > 0 && ReadLine().rfind("kvrsim: serving ", 0) == 0;
}

KvrsimProcess::~KvrsimProcess() {
    // The program must be dead before its folder goes, or it could still write there. The base
    // destructor's own Kill then finds pid_ at -1.
    Kill();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
}
