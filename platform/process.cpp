/*
 * Starts other programs and follows them through a small record owned by the caller.
 * PlatformProcessStart has PlatformProgramArgv build the words, spawns the child and fills the
 * record. The caller then either polls PlatformProcessRunning until it returns 0 or gives the
 * child away with PlatformProcessReapWhenEnded; without one of these, an ended child remains a
 * zombie for as long as this process lives.
 */
#include "platform/process.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// File name part of a Windows or Unix path.
const char* NamePart(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        // The colon counts as a separator so that "C:notepad.exe" is recognized too.
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    }
    return name;
}

bool NameIs(const char* program, const char* windowsName) {
    return strcasecmp(NamePart(program), windowsName) == 0;
}

// Appends the blank-separated words of text; returns false when there are none.
bool AppendWords(const char* text, std::vector<std::string>* argv) {
    const size_t before = argv->size();
    std::string word;
    // The loop has no end condition because the terminating zero must first act as a blank and
    // push the last word.
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\0') {
            if (!word.empty()) argv->push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    return argv->size() > before;
}

void AppendEditor(std::vector<std::string>* argv) {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = getenv(variable);
        // A variable that is set but holds only blanks adds no word, and the next one is tried.
        if (value != nullptr && AppendWords(value, argv)) return;
    }
    argv->push_back("xdg-open");
}

}  // namespace

int PlatformProgramArgv(const char* program, const char* const* arguments, std::vector<std::string>* argv) {
    if (program == nullptr || program[0] == '\0' || argv == nullptr) return 0;
    argv->clear();
    if (NameIs(program, "notepad.exe")) {
        AppendEditor(argv);
    } else if (NameIs(program, "explorer.exe")) {
        argv->push_back("xdg-open");
    } else {
        argv->push_back(program);
    }
    // These follow any options from the editor variable: "vi -R" with the argument "a.txt" gives
    // vi, -R, a.txt.
    for (const char* const* a = arguments; a != nullptr && *a != nullptr; ++a) argv->push_back(*a);
    return 1;
}

int PlatformProcessStart(const char* program, const char* const* arguments, PlatformProcess* process, int* error) {
    std::vector<std::string> words;
    if (process == nullptr || !PlatformProgramArgv(program, arguments, &words)) {
        if (error != nullptr) *error = EINVAL;
        return 0;
    }
    std::vector<char*> argv;
    // The pointers lead into words, which must stay unchanged until the spawn call has returned.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // The child keeps only standard input, output and error.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (result != 0) {
        if (error != nullptr) *error = result;
        return 0;
    }
    *process = PlatformProcess{pid, 0, 0};
    return 1;
}

int PlatformProcessRunning(PlatformProcess* process, int* error) {
    if (process == nullptr || process->pid <= 0) {
        if (error != nullptr) *error = EINVAL;
        return -1;
    }
    // A reaped pid may belong to another process by now, so it must not be passed to waitpid
    // again; the stored exit code stays valid.
    if (process->ended) return 0;
    int status = 0;
    const pid_t waited = waitpid(process->pid, &status, WNOHANG);
    if (waited == 0) return 1;
    if (waited < 0) {
        if (error != nullptr) *error = errno;
        return -1;
    }
    process->ended = 1;
    // An exit with 3 gives 3; an end by signal 9 gives 137.
    process->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return 0;
}

void PlatformProcessReapWhenEnded(PlatformProcess* process) {
    if (process == nullptr || process->pid <= 0 || process->ended) return;
    // The thread gets its own copy of the pid, as the record is emptied at once and may be gone
    // before the child ends.
    const pid_t pid = process->pid;
    *process = PlatformProcess{};
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
