/*
 * Runs real programs against a simulator and works their windows from outside with xdotool, as a
 * user would. Programs under test write their output to numbered files in the current directory,
 * while the tools run through Capture, which returns what they print. Waiting is polling:
 * WaitUntil repeats a check, and the waits for windows, names and exits are built on it. Changes
 * to the environment must come before a program is started, because the child gets the variables
 * as they are at that moment. The destructor stops the programs, checks their error files and puts
 * the environment back.
 */
#include "tests/voltwin/program_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/ui/failure_snapshot.h"
#include "tests/ui/window_manager.h"

extern char** environ;

namespace {

constexpr int kPollMs = 50;
constexpr char kToolTimeout[] = "10";  // seconds any one xdotool call may take

// Starts argv with standard input, output and error on the given descriptors
// (-1: /dev/null); returns the pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, int in, int out, int err) {
    std::vector<char*> words;
    // The words point into the strings of argv, which outlive the call. posix_spawnp wants
    // non-const pointers but leaves the text alone.
    for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
    words.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int fds[3] = {in, out, err};
    // Duplicating also drops the close-on-exec flag on the copy, so files and pipes opened with
    // O_CLOEXEC still reach the child as its descriptors 0 to 2.
    for (int target = 0; target < 3; ++target) {
        if (fds[target] >= 0) {
            posix_spawn_file_actions_adddup2(&actions, fds[target], target);
        } else {
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    // Must come after the duplications above, as it closes the descriptors they copy from, along
    // with whatever else the test process has open.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    // The result is an error number, not -1 with errno, so 0 alone means that pid was set.
    const int result = posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

// xdotool's search for windows whose whole name matches namePattern.
std::vector<std::string> WindowSearch(const std::string& namePattern, bool visibleOnly) {
    std::vector<std::string> argv{"xdotool", "search"};
    if (visibleOnly) argv.push_back("--onlyvisible");
    argv.insert(argv.end(), {"--name", namePattern});
    return argv;
}

int OpenForWriting(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// waitpid gives 0 only for a child that is still running. One that has ended is collected here,
// and one that WaitExit collected earlier gives -1, so no signal goes to a number that may by now
// belong to another process.
void Stop(pid_t pid) {
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0) return;
    kill(pid, SIGTERM);
    // Three seconds to end in good order, then SIGKILL. The last wait may block, since that signal
    // cannot be ignored.
    if (ProgramSession::WaitExit(pid, 3000) < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Both calls are made for their effect while the test program starts up, ahead of the tests.
const bool windowManager = UseWindowManager();
const bool snapshot = KeepScreenOnFailure();

}  // namespace

// Gives the lines of all files in VmxData that do not begin with '#'. The files come in the order
// of readdir, which is not sorted; without the folder the result is empty.
std::vector<std::string> OutputRows() {
    std::vector<std::string> rows;
    DIR* folder = opendir("VmxData");
    if (folder == nullptr) return rows;
    for (dirent* entry; (entry = readdir(folder)) != nullptr;) {
        if (entry->d_name[0] == '.') continue;
        const std::string text = TextOf(std::string("VmxData/") + entry->d_name);
        size_t start = 0;
        // Only lines closed by a newline count, so a row still being written is left out: "#a\n1
        // 2\n3" gives just "1 2".
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            if (text[start] != '#') rows.push_back(text.substr(start, end - start));
        }
    }
    closedir(folder);
    return rows;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramSession::ProgramSession(const std::vector<std::string>& simulatorOptions) : simulator_(simulatorOptions) {
    EXPECT_TRUE(simulator_.Ready()) << "kvrsim did not start";
    setenv("KVRXTN_LOG_STDERR", "1", 1);
}

ProgramSession::~ProgramSession() {
    // The programs end first, so that their error files are complete when they are checked below.
    for (pid_t pid : started_) Stop(pid);
    for (const auto& [name, count] : starts_) {
        for (int n = 1; n <= count; ++n) {
            EXPECT_EQ(GtkComplaints(Errors(name, n)), "") << "GTK complained on the standard error of " << name << n;
        }
    }
    // Backwards, because a name can be saved twice. After WithoutEditor and WithStandInEditor,
    // VISUAL was saved first with the user's value and then as unset; undoing the later one first
    // leaves the user's value in place.
    for (auto saved = savedEnvironment_.rbegin(); saved != savedEnvironment_.rend(); ++saved) {
        if (saved->second) {
            setenv(saved->first.c_str(), saved->second->c_str(), 1);
        } else {
            unsetenv(saved->first.c_str());
        }
    }
    if (!editorRelease_.empty()) std::ofstream{editorRelease_};
}

// Must be called before the variable is changed. No value is kept apart from an empty one, so that
// the destructor can unset the name again.
void ProgramSession::SaveEnvironment(const char* name) {
    const char* value = getenv(name);
    savedEnvironment_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

void ProgramSession::WithoutEditor() {
    mkdir("no-editor", 0755);
    const std::string opener = "no-editor/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    chmod(opener.c_str(), 0755);
    for (const char* name : {"PATH", "VISUAL", "EDITOR"}) SaveEnvironment(name);
    char cwd[4096];
    // The folder comes first in PATH, so its xdg-open, which always fails with status 3, is found
    // before an installed one.
    const std::string path = std::string(getcwd(cwd, sizeof cwd)) + "/no-editor:" + getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    unsetenv("VISUAL");
    unsetenv("EDITOR");
}

// Call it after WithoutEditor when both are wanted, as that one removes VISUAL.
void ProgramSession::WithStandInEditor() {
    char cwd[4096];
    const std::string folder = getcwd(cwd, sizeof cwd);
    editorRelease_ = folder + "/editor-release";
    const std::string editor = folder + "/stand-in-editor";
    // It waits at most five minutes, should the session never end it.
    std::ofstream(editor) << "#!/bin/sh\ncd '" << folder << "'\necho $$ >> editor.pids\n"
                          << "[ -e editor-fails ] && exit 3\n"
                          << "i=0\nwhile [ ! -e editor-release ] && [ $i -lt 3000 ]; do sleep 0.1; i=$((i + 1)); done\n";
    chmod(editor.c_str(), 0755);
    SaveEnvironment("VISUAL");
    setenv("VISUAL", editor.c_str(), 1);
}

// The script adds its pid as one line before anything else, so starts that then fail count too:
// three failing and two staying editors give 5.
int ProgramSession::StandInEditorStarts() {
    const std::string pids = TextOf("editor.pids");
    return static_cast<int>(std::count(pids.begin(), pids.end(), '\n'));
}

// Waits for that one window to go, not for the name, since the next box may have the same caption.
// False when no window came or it stayed open.
bool ProgramSession::Answer(const std::string& namePattern, const std::string& keys) {
    const std::string window = WaitForWindow(namePattern, true);
    if (window.empty()) return false;
    Keys(window, keys);
    const std::vector<std::string> argv = WindowSearch(namePattern, true);
    // The newlines on both sides make it match whole ids: window 34 is not found in a list holding
    // 1345.
    return WaitUntil([&] { return ("\n" + Capture(argv)).find("\n" + window + "\n") == std::string::npos; });
}

pid_t ProgramSession::StartProgram(const std::string& path, const std::string& name,
                                   const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Numbers start at 1 for each name, so the first Voltwin writes voltwin1.out and voltwin1.err,
    // and Errors finds them by the same rule.
    const std::string files = name + std::to_string(++starts_[name]);
    const int out = OpenForWriting(files + ".out");
    const int err = OpenForWriting(files + ".err");
    const pid_t pid = Spawn(argv, -1, out, err);
    close(out);
    close(err);
    if (pid > 0) started_.push_back(pid);
    return pid;
}

pid_t ProgramSession::StartVoltwin(const std::vector<std::string>& arguments) {
    return StartProgram(VOLTWIN_PATH, "voltwin", arguments);
}

// Collects the process, so it can give the status of a pid only once. Death by a signal gives 128
// plus its number, for instance 143 for SIGTERM; -1 means that no exit was seen by the deadline.
int ProgramSession::WaitExit(pid_t pid, int deadlineMs) {
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, deadlineMs);
    if (!ended) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ProgramSession::WaitForNoDefunctChild(pid_t pid, int deadlineMs) {
    return WaitUntil([&] { return DefunctChildren(pid).empty(); }, deadlineMs);
}

std::string ProgramSession::Errors(const std::string& name, int n) { return TextOf(name + std::to_string(n) + ".err"); }

std::string ProgramSession::VoltwinErrors(int n) { return Errors("voltwin", n); }

std::string ProgramSession::Capture(const std::vector<std::string>& argv) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return "";
    std::vector<std::string> timed{"timeout", kToolTimeout};
    timed.insert(timed.end(), argv.begin(), argv.end());
    const pid_t pid = Spawn(timed, -1, output[1], -1);
    // The reading below ends only when the last writing end is closed, so the one held here has to
    // go first.
    close(output[1]);
    std::string text;
    char buffer[4096];
    // A read broken off by a signal is tried again; end of file or another error ends the loop.
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
    }
    close(output[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return text;
}

std::string ProgramSession::WaitForWindow(const std::string& namePattern, bool visibleOnly, int deadlineMs) {
    const std::vector<std::string> argv = WindowSearch(namePattern, visibleOnly);
    std::string found;
    WaitUntil(
        [&] {
            found = Capture(argv);
            return !found.empty();
        },
        deadlineMs);
    // The search prints one id a line and the first is taken; after a timeout the result is "".
    return found.substr(0, found.find('\n'));
}

bool ProgramSession::WaitForNoWindow(const std::string& namePattern, bool visibleOnly, int deadlineMs) {
    const std::vector<std::string> argv = WindowSearch(namePattern, visibleOnly);
    return WaitUntil([&] { return Capture(argv).empty(); }, deadlineMs);
}

std::string ProgramSession::ActiveWindow() {
    const std::string active = Capture({"xdotool", "getactivewindow"});
    return active.substr(0, active.find('\n'));
}

std::string ProgramSession::WindowName(const std::string& window) {
    const std::string name = Capture({"xdotool", "getwindowname", window});
    return name.substr(0, name.find('\n'));
}

std::pair<int, int> ProgramSession::WindowSize(const std::string& window) {
    const std::array<int, 4> place = WindowPlace(window);
    return {place[2], place[3]};
}

// Gives x, y, width and height in that order, read from lines such as "WIDTH=640". A value that
// was not printed stays 0.
std::array<int, 4> ProgramSession::WindowPlace(const std::string& window) {
    std::istringstream shell(Capture({"xdotool", "getwindowgeometry", "--shell", window}));
    std::array<int, 4> place{};
    const char* const keys[] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
    for (std::string line; std::getline(shell, line);) {
        for (size_t i = 0; i < place.size(); ++i) {
            if (line.rfind(keys[i], 0) == 0) place[i] = std::atoi(line.c_str() + std::strlen(keys[i]));
        }
    }
    return place;
}

// Returns three bytes a pixel, so 10 by 4 pixels give 120. With a width of 0 the whole window is
// taken and x, y and height are ignored.
std::string ProgramSession::Pixels(const std::string& window, int x, int y, int width, int height) {
    std::vector<std::string> argv{"import", "-silent", "-window", window};
    if (width > 0) {
        argv.insert(argv.end(), {"-crop", std::to_string(width) + "x" + std::to_string(height) + "+" +
                                              std::to_string(x) + "+" + std::to_string(y)});
    }
    argv.insert(argv.end(), {"-depth", "8", "rgb:-"});  // import grabs at 16 bits a channel
    return Capture(argv);
}

// Text here means any pixel that differs from the first one. Empty data or an even colour gives
// false.
bool ProgramSession::HoldsText(const std::string& rgb) {
    for (size_t at = 3; at + 3 <= rgb.size(); at += 3) {
        if (rgb.compare(at, 3, rgb, 0, 3) != 0) return true;
    }
    return false;
}

bool ProgramSession::WaitForName(const std::string& window, const std::string& name, int deadlineMs) {
    return WaitUntil([&] { return WindowName(window) == name; }, deadlineMs);
}

// The keys go to whichever window has the focus, so the window is activated first, and --sync
// waits for that to happen.
void ProgramSession::Keys(const std::string& window, const std::string& keys) {
    Capture({"xdotool", "windowactivate", "--sync", window});
    Capture({"xdotool", "key", "--clearmodifiers", keys});
}

bool ProgramSession::WaitUntil(const std::function<bool()>& done, int deadlineMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!done()) {
        // The check is made at least once, and again after the last sleep. A slow check can
        // overrun the deadline, as time is looked at only between checks.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
}
