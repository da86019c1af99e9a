// Starting other programs: posix_spawn with an argument vector, never a shell.
//
// Settings carry Windows program names; two of them map to Linux programs:
// "notepad.exe" to $VISUAL, else $EDITOR, else "xdg-open", and "explorer.exe"
// to "xdg-open". The name compares without regard to case and its folder part
// is ignored. $VISUAL and $EDITOR may hold options after the program name,
// separated by blanks (no quoting). Any other name is started as it is, found
// along PATH unless it holds a '/'.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A started program. A pid of 0 means the record holds no process.
struct PlatformProcess {
    pid_t pid;
    int ended;     // 1 once the process has ended and was reaped
    int exitCode;  // its exit status, or 128 + the signal that ended it
};

// The argument vector that starts `program` with `arguments` (a list ended by
// a null pointer; null for none). Returns 1, or 0 for a null or empty program.
int PlatformProgramArgv(const char* program, const char* const* arguments, std::vector<std::string>* argv);

// Starts the program without waiting for it. Returns 1 and fills the record,
// or 0 with the errno value in *error (ENOENT when the program is not found).
int PlatformProcessStart(const char* program, const char* const* arguments, PlatformProcess* process,
                         int* error = nullptr);

// 1 while the process runs; 0 once it has ended (exit code in the record);
// -1 when it cannot be asked (an empty record, or waitpid failed: errno in *error).
int PlatformProcessRunning(PlatformProcess* process, int* error = nullptr);

// Leaves a started process to a thread of its own that reaps it once it ends,
// however long it runs, for a caller that does not wait for it. The record
// is emptied.
void PlatformProcessReapWhenEnded(PlatformProcess* process);
