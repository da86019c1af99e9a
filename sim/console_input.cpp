/*
 * Turns stop signals into a flag the program can poll, and feeds complete lines of standard input
 * to the caller's command function.
 */
#include "sim/console_input.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

volatile sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

}  // namespace

void SimInstallStopSignals() {
    // The zeroed flags leave out SA_RESTART, so a stop signal interrupts a blocked read instead of
    // letting it resume.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

bool SimStopRequested() { return stopRequested != 0; }

bool SimRunConsoleInput(std::string& pending, bool* quit, const SimConsoleCommand& run) {
    char chunk[4096];
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    // An interrupted read is not the end of input; returning true lets the caller check
    // SimStopRequested().
    if (got <= 0) return got < 0 && errno == EINTR;
    pending.append(chunk, static_cast<size_t>(got));
    for (size_t end; !*quit && (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        printf("%s\n", run(line, quit).c_str());
        fflush(stdout);
    }
    return true;
}
