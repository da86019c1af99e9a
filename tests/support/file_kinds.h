// Files of the kinds that an open by a user's name meets, for tables of
// refusals: a named pipe that no program holds open (a plain open(2) of it
// waits for ever), a directory, a device and a regular file. Calls that open
// them run through EndsWithoutWaiting, so that an open that waits fails the
// test instead of holding it.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FileKind {
    const char* legend;
    std::string path;
    bool regular;  // the one kind that opens
};

// Makes "<base>.pipe" (a named pipe), "<base>.folder" (a directory), "<base>.device"
// (a link to /dev/null: a rename onto it replaces the link, never the device) and
// "<base>.file" (a regular file holding text) in the current folder.
std::vector<FileKind> MakeFileKinds(const std::string& base, const std::string& text = "");

// Runs call. Should it still run after deadlineMs, each named pipe in pipes gets
// a reader that stays and a writer that comes and goes, again and again until call
// ends: an open waiting there returns, and a read of it ends. True when call ended
// without that.
bool EndsWithoutWaiting(const std::function<void()>& call, const std::vector<std::string>& pipes,
                        int deadlineMs = 30000);
