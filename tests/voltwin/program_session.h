// Whole-program tests: the real Voltwin and kvrsim started as processes in
// the test's folder, on the test's X server, driven with xdotool. Linking
// this file also starts openbox for the test program, so that windows get
// real states and focus.
//
// Each session has its own runtime folder (under /tmp) and registry store, so that the
// simulator, the single-instance lock and the settings of one test never
// meet another's. Processes that a test leaves running are killed at its end.
// Waits poll until something happens, within a generous deadline.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class ProgramSession {
public:
    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Starts kvrsim with options and waits until it serves the board; its
    // standard input stays open for console lines.
    bool StartSimulator(const std::vector<std::string>& options = {});
    // Gives kvrsim a console line and waits for its answer; false when none came.
    bool SimCommand(const std::string& line);

    // The runtime folder of the board socket and the single-instance lock.
    const std::string& Runtime() const { return runtime_; }

    // Starts Voltwin with arguments, its standard error to the file "voltwin<n>.err".
    pid_t StartVoltwin(const std::vector<std::string>& arguments = {});
    // Exit status once it ended within the deadline, else -1.
    static int WaitExit(pid_t pid, int deadlineMs = 10000);
    // The standard error of the n-th Voltwin started (from 1).
    static std::string VoltwinErrors(int n = 1);

    // The id of a window whose whole name matches the regular expression, once
    // there is one (only a visible one when asked), else "".
    static std::string WaitForWindow(const std::string& namePattern, bool visibleOnly = false, int deadlineMs = 10000);
    static std::string WindowName(const std::string& window);
    // Waits until the window's name is name; false when it never is.
    static bool WaitForName(const std::string& window, const std::string& name, int deadlineMs = 10000);
    // Activates the window and types keys ("ctrl+r", "Return").
    static void Keys(const std::string& window, const std::string& keys);
    // The output of a program run to its end.
    static std::string Capture(const std::vector<std::string>& argv);

    static bool WaitUntil(const std::function<bool()>& done, int deadlineMs = 10000);

private:
    std::string runtime_;
    pid_t simulator_ = -1;
    int simulatorInput_ = -1;
    std::vector<pid_t> started_;
    int voltwins_ = 0;
};

// The whole text of a file, or "" when it cannot be read.
std::string TextOf(const std::string& path);
