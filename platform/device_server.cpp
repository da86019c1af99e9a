/*
 * Serves one backend to several clients over a local stream socket, all on the thread that calls
 * Serve. Start claims the socket path, and each Serve call then does one poll round: it reads from
 * clients that are ready, runs their complete requests on the backend in order of arrival and
 * answers each before taking the next. Every client has its own inbox and opened flag, and its
 * requests reach the backend only after its own open has succeeded. Stop drops the clients and
 * removes the socket file.
 */
#include "platform/device_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/device_wire.h"
#include "platform/win_error.h"

namespace {

// Becomes the send time-out of each client socket, so a client that stops reading cannot block the
// serving loop for good.
constexpr int kReplyTimeoutSeconds = 2;

void MakeFolders(const std::string& path) {
    // Creates the parents only, leaving the last part for bind: /run/a/dev makes /run and /run/a.
    // A folder that exists makes mkdir fail, which is ignored; a real problem shows up later in
    // bind.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}

// True when something accepts connections on the socket file.
bool SomeoneServes(const sockaddr_un& address) {
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A socket file left by a process that has ended refuses the connection, which tells it from
    // one in use.
    const bool served = probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0) close(probe);
    return served;
}

bool SendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        // Includes the send time-out, which arrives as -1 with EAGAIN; the caller then drops the
        // client.
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// Runs one request on the backend; returns the reply's error word and fills its body.
uint32_t Perform(PlatformDeviceBackend& backend, bool& opened, const WireFrame& request,
                 std::vector<uint8_t>* body, bool* malformed) {
    if (request.word == WIRE_OPEN) {
        // A repeated open succeeds without reaching the backend, so the single Close in Drop
        // balances the single Open.
        if (opened) return PLATFORM_ERROR_SUCCESS;
        const int error = backend.Open();
        opened = error == PLATFORM_ERROR_SUCCESS;
        return static_cast<uint32_t>(error);
    }
    // An unknown kind is answered with an error and the client stays connected; only a body that
    // does not parse sets malformed.
    if (request.word != WIRE_IOCTL && request.word != WIRE_READ) return PLATFORM_ERROR_INVALID_FUNCTION;
    if (!opened) return PLATFORM_ERROR_INVALID_HANDLE;
    uint32_t count = 0;
    int error;
    if (request.word == WIRE_IOCTL) {
        uint32_t code;
        std::vector<uint8_t> in, out;
        *malformed = !WireParseIoctl(request.body, &code, &in, &out);
        if (*malformed) return PLATFORM_ERROR_INVALID_DATA;
        // out holds the client's bytes on entry and the backend's on return. It is sent back
        // whatever error the backend reports.
        error = backend.Ioctl(code, in.data(), static_cast<uint32_t>(in.size()), out.data(),
                              static_cast<uint32_t>(out.size()), &count);
        *body = WireResultBody(count, out.data(), static_cast<uint32_t>(out.size()));
    } else {
        uint32_t size;
        *malformed = !WireParseRead(request.body, &size);
        if (*malformed) return PLATFORM_ERROR_INVALID_DATA;
        std::vector<uint8_t> data(size);
        error = backend.Read(data.data(), size, &count);
        *body = WireResultBody(count, data.data(), size);
    }
    return static_cast<uint32_t>(error);
}

}  // namespace

// Stop may call the backend's Close, so the backend has to outlive this object or an earlier Stop.
PlatformDeviceServer::~PlatformDeviceServer() { Stop(); }

int PlatformDeviceServer::Start(const char* name, PlatformDeviceBackend* backend, std::string* problem) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int error = PlatformDeviceSocketPath(name, address.sun_path, sizeof address.sun_path);
    if (error == PLATFORM_ERROR_INVALID_NAME) {
        *problem = std::string("device name \"") + name + "\" is not " + PLATFORM_DEVICE_NAME_RULE;
        return error;
    }
    if (error != PLATFORM_ERROR_SUCCESS) {
        *problem = std::string("socket path for ") + name + " is too long";
        return error;
    }
    MakeFolders(address.sun_path);
    // Must come before the unlink below, which would otherwise take the path away from a running
    // server.
    if (SomeoneServes(address)) {
        *problem = std::string(address.sun_path) + " is already served by another process";
        return PLATFORM_ERROR_ALREADY_EXISTS;
    }
    unlink(address.sun_path);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0) {
        error = PlatformErrorFromErrno(errno);
        *problem = std::string("cannot listen on ") + address.sun_path + ": " + strerror(errno);
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
        return error;
    }
    // Stored only once the socket is listening, so after a failed Start the destructor does not
    // remove a file that belongs to someone else.
    path_ = address.sun_path;
    backend_ = backend;
    return PLATFORM_ERROR_SUCCESS;
}

// Returns true only when watchFd has an event; a time-out, a poll error and ordinary client
// traffic all give false. A negative watchFd is ignored by poll.
bool PlatformDeviceServer::Serve(int timeoutMs, int watchFd) {
    std::vector<pollfd> entries;
    // The order matters below: entry 0 is watchFd, entry 1 the listener, and client i sits at i +
    // 2.
    entries.push_back({watchFd, POLLIN, 0});
    entries.push_back({listener_, POLLIN, 0});
    for (const Client& client : clients_) entries.push_back({client.fd, POLLIN, 0});
    if (poll(entries.data(), entries.size(), timeoutMs) <= 0) return false;
    // Runs backwards because Drop erases from clients_: removing client 2 leaves 0 and 1 in place,
    // still matching their entries.
    for (size_t i = clients_.size(); i-- > 0;)
        if (entries[i + 2].revents != 0 && !Receive(clients_[i])) Drop(i);
    // Done after the client loop, since a new client has no entry in this round's list.
    if (entries[1].revents & POLLIN) Accept();
    return watchFd >= 0 && entries[0].revents != 0;
}

void PlatformDeviceServer::Stop() {
    while (!clients_.empty()) Drop(clients_.size() - 1);
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    // path_ is emptied afterwards, so a second Stop, such as the destructor's, finds nothing left
    // to remove.
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
}

void PlatformDeviceServer::Accept() {
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    const timeval limit{kReplyTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    clients_.push_back({fd, false, {}});
}

// Takes what the client sent and answers every whole request; false drops the client.
bool PlatformDeviceServer::Receive(Client& client) {
    uint8_t chunk[65536];
    // Reads once without blocking; whatever does not fit in the chunk makes the next poll report
    // the socket again.
    const ssize_t got = recv(client.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (got <= 0) return false;
    client.inbox.insert(client.inbox.end(), chunk, chunk + got);
    WireFrame request;
    int taken;
    // One chunk may hold several requests or part of one; an incomplete request stays in the inbox
    // until more bytes come.
    while ((taken = WireTakeFrame(client.inbox, &request)) > 0) {
        std::vector<uint8_t> body;
        bool malformed = false;
        const uint32_t word = Perform(*backend_, client.opened, request, &body, &malformed);
        // A malformed request gets no reply: the connection is closed, and the client sees its
        // peer gone.
        if (malformed || !Answer(client, request.sequence, word, body)) return false;
    }
    // 0 means more bytes are needed, while a negative value means the stream cannot be split into
    // frames any further.
    return taken == 0;
}

bool PlatformDeviceServer::Answer(Client& client, uint32_t sequence, uint32_t word,
                                  const std::vector<uint8_t>& body) {
    std::vector<uint8_t> message;
    // The request's sequence number is sent back unchanged, which lets the client match the reply
    // and discard late ones.
    WireAppendFrame(message, {sequence, word, body});
    return SendAll(client.fd, message);
}

void PlatformDeviceServer::Drop(size_t index) {
    // A client that never opened the device successfully owes the backend no Close.
    if (clients_[index].opened && backend_ != nullptr) backend_->Close();
    close(clients_[index].fd);
    clients_.erase(clients_.begin() + static_cast<long>(index));
}
