// Serves one board (a PlatformDeviceBackend) on its device socket, for the board
// simulator program. Single-threaded: the program calls Serve in its loop.
// Each connection is one device handle; a connection that sends a malformed
// message, or does not take its reply within two seconds, is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/board_device.h"

class PlatformDeviceServer {
public:
    PlatformDeviceServer() = default;
    ~PlatformDeviceServer();
    PlatformDeviceServer(const PlatformDeviceServer&) = delete;
    PlatformDeviceServer& operator=(const PlatformDeviceServer&) = delete;

    // Listens on the socket of name, creating the runtime folder when needed and
    // replacing a socket file that nobody serves. 0, or a Windows error with a text in problem.
    int Start(const char* name, PlatformDeviceBackend* backend, std::string* problem);
    // Waits up to timeoutMs, then serves every whole request that arrived. Returns
    // true when watchFd (ignored when negative) became readable meanwhile.
    bool Serve(int timeoutMs, int watchFd);
    // Closes every connection and removes the socket file.
    void Stop();
    const std::string& SocketPath() const { return path_; }

private:
    struct Client {
        int fd;
        bool opened;
        std::vector<uint8_t> inbox;
    };
    void Accept();
    bool Receive(Client& client);
    bool Answer(Client& client, uint32_t sequence, uint32_t word, const std::vector<uint8_t>& body);
    void Drop(size_t index);

    int listener_ = -1;
    std::string path_;
    PlatformDeviceBackend* backend_ = nullptr;
    std::vector<Client> clients_;
};
