// A program started by a test, with pipes to its standard input and output.
// Every wait is bounded; the destructor kills what is still running. Its
// standard error is kept and copied to the test's at the end, and the test
// fails when GTK complained there.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The next line the program prints, or "" when none comes within the bound.
    std::string ReadLine();
    // Sends one line to its standard input and returns the next line it prints.
    std::string Command(const std::string& line);
    // Sends a signal (0: none) and waits for the end: the exit status,
    // 128 + the signal when a signal ended it, -1 when it does not end in time.
    int Stop(int signalNumber);
    // Ends the program at once, as a crash would.
    void Kill();
    // What it has written on its standard error so far.
    std::string Errors() const;

private:
    std::string program_;
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;  // an unnamed file holding its standard error
    std::string pending_;
};

// The lines of a program's standard error in which GTK or the drawing
// libraries under it complain ("Gtk-CRITICAL", "Gtk-WARNING", pixman's
// "*** BUG ***"), or "" when there are none.
std::string GtkComplaints(const std::string& errors);

// Whether the process runs: it exists and has not ended (a zombie has).
bool ProcessRunning(pid_t pid);
// The children of a process that have ended and were not reaped (defunct).
std::vector<pid_t> DefunctChildren(pid_t pid);

// Path of the built simulator program.
std::string KvrsimPath();

// The simulator program kvrsim in a short private folder of its own (socket
// paths must fit a socket address), with KVRXTN_REGISTRY and KVRXTN_RUNTIME
// pointing into it. Ready() tells whether it printed its serving line.
class KvrsimProcess : public ChildProcess {
public:
    explicit KvrsimProcess(const std::vector<std::string>& options);
    ~KvrsimProcess();

    bool Ready() const { return ready_; }
    const std::string& Folder() const { return folder_; }

private:
    KvrsimProcess(std::string folder, const std::vector<std::string>& options);
    static std::string MakeFolder();

    std::string folder_;
    bool ready_ = false;
};
