// Whole-program tests: the real programs and kvrsim started as processes in
// the test's folder, on the test's X server, driven with xdotool. Linking
// this file also starts openbox for the test program, so that windows get
// real states and focus, and a failing test keeps a screenshot and the window
// tree in its folder (tests/ui/failure_snapshot.h).
//
// Each session starts its own simulator (tests/support/child_process.h), whose
// private runtime folder and registry store the session's Voltwins use too,
// so that the board, the single-instance lock and the settings of one test
// never meet another's. Processes that a test leaves running are killed at
// its end, and the test fails when GTK complained on the standard error of a
// program it started. Waits poll until something happens, within a generous
// deadline.
#pragma once

#include <sys/types.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

class ProgramSession {
public:
    // How long a wait goes on by default: generous, since a loaded machine (or a
    // sanitizer build) starts programs and answers keys slowly.
    static constexpr int kDeadlineMs = 30000;

    explicit ProgramSession(const std::vector<std::string>& simulatorOptions = {});
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // The simulator serving the board (real-time pace), for console lines.
    KvrsimProcess& Simulator() { return simulator_; }
    // The runtime folder of the board socket and the single-instance lock.
    std::string Runtime() const { return simulator_.Folder() + "/run"; }

    // Starts the program at path with arguments, its standard output and
    // error to the files "<name><n>.out" and "<name><n>.err" (n counts the
    // starts of that name from 1).
    pid_t StartProgram(const std::string& path, const std::string& name, const std::vector<std::string>& arguments);
    // The standard error of the n-th start of name.
    static std::string Errors(const std::string& name, int n = 1);
    // Programs started from now on find no editor: neither $VISUAL nor
    // $EDITOR, and an xdg-open that finds no program for the file (it ends at
    // once with status 3). The session restores the environment.
    void WithoutEditor();
    // Programs started from now on open files with a stand-in editor ($VISUAL)
    // that shows no window: each start appends its pid to "editor.pids" in the
    // test's folder, then ends at once with status 3 while the file
    // "editor-fails" is there, else runs until the session ends.
    void WithStandInEditor();
    // How many stand-in editors were started.
    static int StandInEditorStarts();
    // Voltwin, as "voltwin".
    pid_t StartVoltwin(const std::vector<std::string>& arguments = {});
    // Exit status once it ended within the deadline, else -1.
    static int WaitExit(pid_t pid, int deadlineMs = kDeadlineMs);
    // Waits until every child of the program that has ended was reaped; false
    // when one is still defunct at the deadline.
    static bool WaitForNoDefunctChild(pid_t pid, int deadlineMs = kDeadlineMs);
    // The standard error of the n-th Voltwin started (from 1).
    static std::string VoltwinErrors(int n = 1);

    // Once a window whose whole name matches is visible (a box or a dialog),
    // types keys into it and waits until it is gone; false when none shows or
    // it stays.
    static bool Answer(const std::string& namePattern, const std::string& keys);
    // The id of a window whose whole name matches the regular expression, once
    // there is one (only a visible one when asked), else "".
    static std::string WaitForWindow(const std::string& namePattern, bool visibleOnly = false,
                                     int deadlineMs = kDeadlineMs);
    // Waits until no window (no visible one when asked) has a whole name that
    // matches; false when one still has at the deadline.
    static bool WaitForNoWindow(const std::string& namePattern, bool visibleOnly = false, int deadlineMs = kDeadlineMs);
    static std::string WindowName(const std::string& window);
    // The id of the window the window manager holds active, or "".
    static std::string ActiveWindow();
    // Waits until the window's name is name; false when it never is.
    static bool WaitForName(const std::string& window, const std::string& name, int deadlineMs = kDeadlineMs);
    // The window's size in pixels; (0, 0) when it cannot be had.
    static std::pair<int, int> WindowSize(const std::string& window);
    // The window's place on the screen and its size: {x, y, width, height}, all 0
    // when they cannot be had.
    static std::array<int, 4> WindowPlace(const std::string& window);
    // The window's pixels as raw RGB bytes, or those of the part at x, y of width by
    // height when width is not 0; "" when they cannot be had.
    static std::string Pixels(const std::string& window, int x = 0, int y = 0, int width = 0, int height = 0);
    // Whether such pixels hold more than one colour (something is drawn on them).
    static bool HoldsText(const std::string& rgb);
    // Activates the window and types keys ("ctrl+r", "Return").
    static void Keys(const std::string& window, const std::string& keys);
    // The output of a program run to its end.
    static std::string Capture(const std::vector<std::string>& argv);

    static bool WaitUntil(const std::function<bool()>& done, int deadlineMs = kDeadlineMs);

private:
    KvrsimProcess simulator_;
    std::vector<pid_t> started_;
    std::map<std::string, int> starts_;
    // Keeps an environment variable's value (or that it was not set) for the end of the session.
    void SaveEnvironment(const char* name);

    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
    std::string editorRelease_;  // the file whose making ends the stand-in editors, once they are used
};

// The whole text of a file, or "" when it cannot be read.
std::string TextOf(const std::string& path);
// The data rows (not the '#' header lines) of Voltwin's output files in VmxData.
std::vector<std::string> OutputRows();
