/*
 * Builds the table of file kinds and runs a call under a watchdog thread. The call runs on the
 * caller's thread; the watchdog sleeps until it is done or the deadline passes, then frees it by
 * opening the other ends of the pipes.
 */
#include "tests/support/file_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/test_files.h"

std::vector<FileKind> MakeFileKinds(const std::string& base, const std::string& text) {
    // The calls below pick entries by index, so their order must match this table.
    const std::vector<FileKind> kinds = {{"named pipe", base + ".pipe", false},
                                         {"directory", base + ".folder", false},
                                         {"device", base + ".device", false},
                                         {"regular file", base + ".file", true}};
    EXPECT_EQ(mkfifo(kinds[0].path.c_str(), 0644), 0) << kinds[0].path;
    EXPECT_EQ(mkdir(kinds[1].path.c_str(), 0755), 0) << kinds[1].path;
    EXPECT_EQ(symlink("/dev/null", kinds[2].path.c_str()), 0) << kinds[2].path;
    WriteWholeFile(kinds[3].path, text);
    return kinds;
}

bool EndsWithoutWaiting(const std::function<void()>& call, const std::vector<std::string>& pipes, int deadlineMs) {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
        std::vector<int> readers;
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, std::chrono::milliseconds(deadlineMs), [&] { return done; })) {
            released = true;
            // With O_NONBLOCK this open returns at once even without a writer, and its presence
            // lets a blocked open for writing go on.
            for (const std::string& pipe : pipes) readers.push_back(open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
            while (!changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
                for (const std::string& pipe : pipes) {
                    // Opening frees a blocked reader, and closing gives it end of file. It repeats
                    // every 50 ms because the call may open a pipe again.
                    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) close(writer);
                }
            }
        }
        for (int reader : readers)
            if (reader >= 0) close(reader);
    });
    call();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so the change cannot fall between the watchdog's check and its wait
        // and be missed.
        done = true;
    }
    changed.notify_one();
    watchdog.join();
    // Read without the lock, because join has already ended the only thread that writes it.
    return !released;
}
