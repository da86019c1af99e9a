/*
 * Decides by a file lock which process is the first, and lets later starts signal it. The winner
 * keeps the lock in lockFd and opens a socket that the wx event loop watches for the Listener. The
 * loser connects through AskForward and sends no data, since the connection itself is the request.
 * Because the lock alone decides, a leftover socket file does not block a start.
 */
#include "VMX/voltwin/voltwin_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/board_device.h"
#include "platform/clock.h"

namespace {

// Fifty tries with pauses of 40 ms allow about two seconds.
constexpr int kConnectTries = 50;  // the first instance may not listen yet
constexpr int kConnectPauseMs = 40;

// Runs the bring-forward function for each connection a later start makes.
class Listener : public wxEventLoopSourceHandler {
public:
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    int fd = -1;
    void (*bringForward)() = nullptr;
};

int lockFd = -1;
Listener listener;
wxEventLoopSource* source = nullptr;
std::string socketPath;

void Listener::OnReadWaiting() {
    bool asked = false;
    // Takes all waiting connections, so several requests lead to one call of bringForward. The
    // loop ends when accept fails, which needs the non-blocking socket from Listen; a blocking one
    // would hang the event loop here.
    for (int client; (client = accept(fd, nullptr, nullptr)) >= 0;) {
        close(client);
        asked = true;
    }
    if (asked && bringForward != nullptr) bringForward();
}

// "<runtime>/name"; empty when the path does not fit a socket address.
std::string RuntimePath(const char* name) {
    char path[sizeof(sockaddr_un::sun_path)];
    return PlatformRuntimePath(name, path, sizeof path) == 0 ? std::string(path) : std::string();
}

// Creates the runtime folder when missing (private to the user).
void MakeFolderOf(const std::string& path) {
    // For "/run/x/Voltwin.lock" this makes "/run/x"; its parent must exist. A failing mkdir is
    // ignored, as the folder is often there already.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) mkdir(path.substr(0, slash).c_str(), 0700);
}

bool Address(const std::string& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    // The path needs room for its null: a sun_path of 108 bytes takes at most 107.
    if (path.empty() || path.size() >= sizeof address->sun_path) return false;
    memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Call this only while holding the lock, because it unlinks the socket path and would otherwise
// cut off a running instance. The globals are set only on success, so the release removes only a
// socket made here.
bool Listen(const std::string& path) {
    sockaddr_un address;
    if (!Address(path, &address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    unlink(path.c_str());  // left behind by an instance that did not end cleanly
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    listener.fd = fd;
    socketPath = path;
    return true;
}

// Connects to the first instance, which takes any connection as a request to come forward.
bool AskForward(const std::string& path) {
    sockaddr_un address;
    if (!Address(path, &address)) return false;
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        // Each try takes a new socket, since POSIX leaves the state of one unspecified after a
        // failed connect.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (connected) return true;
        PlatformSleepMs(kConnectPauseMs);
    }
    return false;
}

}  // namespace

int VoltwinInstanceClaim(void (*bringForward)()) {
    if (lockFd >= 0) return 1;
    const std::string lockPath = RuntimePath("Voltwin.lock");
    const std::string sockPath = RuntimePath("Voltwin.sock");
    MakeFolderOf(lockPath);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock beyond this process's life.
    const int fd = lockPath.empty() ? -1 : open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        fprintf(stderr, "Voltwin: no instance lock %s (%s); running without the single-instance check\n",
                lockPath.c_str(), strerror(errno));
        return 1;
    }
    // LOCK_NB makes a later start fail at once instead of waiting for the first to end.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        if (!AskForward(sockPath)) fprintf(stderr, "Voltwin: another instance runs but does not answer\n");
        return 0;
    }
    lockFd = fd;
    listener.bringForward = bringForward;
    if (Listen(sockPath)) {
        source = wxEventLoopBase::AddSourceForFD(listener.fd, &listener, wxEVENT_SOURCE_INPUT);
    } else {
        fprintf(stderr, "Voltwin: cannot listen on %s; later starts cannot bring this one forward\n", sockPath.c_str());
    }
    return 1;
}

void VoltwinInstanceRelease() {
    // The source goes before its descriptor is closed, so that the event loop never watches a
    // closed or reused number. The lock goes last: until then no new instance can create a socket
    // that the unlink would remove.
    delete source;
    source = nullptr;
    if (listener.fd >= 0) {
        close(listener.fd);
        unlink(socketPath.c_str());
        listener.fd = -1;
    }
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
}
