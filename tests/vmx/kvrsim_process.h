// The real simulator program for end-to-end tests: started with options in a
// short private folder of its own (socket paths must fit a socket address),
// driven through its console, and killed at the end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"

extern char** environ;

class KvrsimProcess {
public:
    // Starts kvrsim with the options; Ready() tells whether it serves.
    explicit KvrsimProcess(const std::vector<std::string>& options) {
        char folder[] = "/tmp/kvrsim-e2e-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        root_ = folder;
        setenv("KVRXTN_REGISTRY", (root_ + "/registry").c_str(), 1);
        setenv("KVRXTN_RUNTIME", (root_ + "/run").c_str(), 1);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(KVRSIM_PATH)};
        for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, KVRSIM_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
        ready_ = pid_ > 0 && ReadLine().rfind("kvrsim: serving ", 0) == 0;
    }
    ~KvrsimProcess() {
        Kill();
        close(input_);
        close(output_);
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }
    KvrsimProcess(const KvrsimProcess&) = delete;
    KvrsimProcess& operator=(const KvrsimProcess&) = delete;

    bool Ready() const { return ready_; }

    // One console command and its answer ("" when none comes within the bound).
    std::string Command(const std::string& line) {
        const std::string text = line + "\n";
        if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
        return ReadLine();
    }

    // Ends the program at once, as a crash would.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static constexpr int kLineWaitMs = 10000;  // bound on any wait; never reached when it works

    std::string ReadLine() {
        const int64_t deadline = PlatformMonotonicMs() + kLineWaitMs;
        size_t end;
        while ((end = pending_.find('\n')) == std::string::npos) {
            pollfd entry{output_, POLLIN, 0};
            const int64_t left = deadline - PlatformMonotonicMs();
            if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) return "";
            char chunk[512];
            const ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0) return "";
            pending_.append(chunk, static_cast<size_t>(got));
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

    std::string root_;
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    bool ready_ = false;
};
