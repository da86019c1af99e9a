/*
 * Maps small integer handles to devices that are either a backend object in this process or a peer
 * on a local stream socket. Opening picks the form by name, and ioctl, read and close then branch
 * on whether the slot has a backend. Socket requests go through Exchange, which numbers each one,
 * sends it and waits for the reply with the same number under a single deadline. A slot marked
 * lost keeps its handle but refuses further requests until it is closed. Public calls turn the
 * inner error numbers into 1 or 0 (a handle or -1 for open) and store the number per thread.
 */
#include "platform/board_device.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/device_wire.h"
#include "platform/registry_text.h"
#include "platform/win_error.h"

namespace {

constexpr int kMaxHandles = 64;
constexpr int kDefaultTimeoutMs = 5000;

// While open, a slot uses either backend or fd, not both; a non-null backend decides which path a
// request takes.
struct DeviceSlot {
    bool open = false;
    PlatformDeviceBackend* backend = nullptr;  // in-process form
    std::string name;
    int fd = -1;                               // socket form
    bool lost = false;                         // backend detached or peer gone
    uint32_t sequence = 0;
    int timeoutMs = kDefaultTimeoutMs;
    std::vector<uint8_t> inbox;  // received bytes not yet taken as a frame
};

// The backend is borrowed: nothing here deletes it, so it must live until it is detached.
struct Attached {
    std::string name;
    PlatformDeviceBackend* backend;
};

DeviceSlot slots[kMaxHandles];
std::vector<Attached> attached;
// Per thread, unlike the slots and the attached list, which all threads share without a lock.
thread_local int lastError = 0;

int Fail(int error) {
    lastError = error;
    return 0;
}

int FailOpen(int error) {
    lastError = error;
    return -1;
}

// Handles are the slot index plus one, so 1 is slots[0] and 64 is slots[63]; 0, 65 and a closed
// slot give null.
DeviceSlot* SlotOf(int handle) {
    if (handle < 1 || handle > kMaxHandles || !slots[handle - 1].open) return nullptr;
    return &slots[handle - 1];
}

int FreeSlot() {
    for (int i = 0; i < kMaxHandles; ++i)
        if (!slots[i].open) return i;
    return -1;
}

// NAME of "\\.\NAME", or null when the path is not of that form.
const char* DeviceName(const char* path) {
    // The escaped literal is four characters long, two backslashes, a dot and a backslash, which
    // is why 4 is both compared and skipped.
    if (path == nullptr || strncmp(path, "\\\\.\\", 4) != 0) return nullptr;
    const char* name = path + 4;
    return PlatformDeviceNameValid(name) ? name : nullptr;
}

std::string RuntimeFolder() {
    const char* folder = getenv("KVRXTN_RUNTIME");
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (folder != nullptr && folder[0] != '\0') return folder;
    folder = getenv("XDG_RUNTIME_DIR");
    if (folder != nullptr && folder[0] != '\0') return folder;
    return "/tmp/kvrxtn-" + std::to_string(getuid());
}

int RequestTimeoutMs() {
    const char* text = getenv("KVRXTN_DEVICE_TIMEOUT_MS");
    if (text == nullptr) return kDefaultTimeoutMs;
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    // The whole text must be a number from 1 to 600000: "250" gives 250, while "250ms", "0" and an
    // empty text give the default of 5000.
    return (end != text && *end == '\0' && value > 0 && value <= 600000) ? static_cast<int>(value)
                                                                         : kDefaultTimeoutMs;
}

// Waits for events on fd until the deadline; 0 when they came, else a Windows error.
int WaitFor(int fd, short events, int64_t deadline) {
    while (true) {
        // Worked out anew on each pass, so a signal that interrupts poll does not restart the full
        // wait.
        const int64_t left = deadline - PlatformMonotonicMs();
        if (left <= 0) return PLATFORM_ERROR_SEM_TIMEOUT;
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return PlatformErrorFromErrno(errno);
        if (ready > 0) return PLATFORM_ERROR_SUCCESS;
    }
}

// Sends first and waits only when the socket takes nothing more. A partial send moves done
// forward, and the next pass continues from there.
int SendAll(int fd, const std::vector<uint8_t>& bytes, int64_t deadline) {
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a vanished peer an error return instead of a SIGPIPE that would end
        // the process.
        const ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put > 0) {
            done += static_cast<size_t>(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            const int error = WaitFor(fd, POLLOUT, deadline);
            if (error != PLATFORM_ERROR_SUCCESS) return error;
        } else {
            return PLATFORM_ERROR_DEVICE_NOT_CONNECTED;
        }
    }
    return PLATFORM_ERROR_SUCCESS;
}

// Receives until the reply with the given sequence number is whole; older replies
// (of requests that timed out) are dropped.
int ReceiveReply(DeviceSlot& slot, uint32_t sequence, int64_t deadline, WireFrame* reply) {
    while (true) {
        // The inbox is tried before waiting, because one recv may have brought several frames;
        // polling first could wait for bytes that are already here.
        const int taken = WireTakeFrame(slot.inbox, reply);
        if (taken < 0) return PLATFORM_ERROR_INVALID_DATA;
        if (taken > 0) {
            // If request 7 timed out and its reply arrives while 8 is awaited, the numbers differ
            // and the loop goes on to the next frame.
            if (reply->sequence == sequence) return PLATFORM_ERROR_SUCCESS;
            continue;
        }
        const int error = WaitFor(slot.fd, POLLIN, deadline);
        if (error != PLATFORM_ERROR_SUCCESS) return error;
        uint8_t chunk[65536];
        const ssize_t got = recv(slot.fd, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // Zero bytes means the peer closed its end.
        if (got <= 0) return PLATFORM_ERROR_DEVICE_NOT_CONNECTED;
        slot.inbox.insert(slot.inbox.end(), chunk, chunk + got);
    }
}

// One request and its reply on the socket; returns 0 or a Windows error and leaves the reply.
int Exchange(DeviceSlot& slot, uint32_t kind, std::vector<uint8_t> body, WireFrame* reply) {
    if (slot.lost) return PLATFORM_ERROR_DEVICE_NOT_CONNECTED;
    // One deadline covers sending and receiving together, so a slow send leaves less time for the
    // reply.
    const int64_t deadline = PlatformMonotonicMs() + slot.timeoutMs;
    std::vector<uint8_t> message;
    WireAppendFrame(message, {++slot.sequence, kind, std::move(body)});
    int error = SendAll(slot.fd, message, deadline);
    if (error != PLATFORM_ERROR_SUCCESS) {
        slot.lost = true;  // a message cut short leaves the stream out of step
        return error;
    }
    error = ReceiveReply(slot, slot.sequence, deadline, reply);
    // A time-out here does not mark the slot lost: the stream is still in step, and ReceiveReply
    // discards the late answer by its number. A closed peer or an unreadable frame cannot be
    // recovered from that way.
    if (error == PLATFORM_ERROR_DEVICE_NOT_CONNECTED || error == PLATFORM_ERROR_INVALID_DATA) slot.lost = true;
    return error;
}

int ConnectSocket(const char* name, int* fd) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int error = PlatformDeviceSocketPath(name, address.sun_path, sizeof address.sun_path);
    if (error != PLATFORM_ERROR_SUCCESS) return error;
    *fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (*fd < 0) return PlatformErrorFromErrno(errno);
    if (connect(*fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Converted before close, which may change errno.
        error = PlatformErrorFromErrno(errno);
        close(*fd);
        *fd = -1;
    }
    return error;
}

// Opens the socket form into slot; 0 or a Windows error.
int OpenSocket(DeviceSlot& slot, const char* name) {
    // Connecting alone does not open the device; the WIRE_OPEN request that follows makes the
    // server call its backend's Open.
    int error = ConnectSocket(name, &slot.fd);
    if (error != PLATFORM_ERROR_SUCCESS) return error;
    slot.timeoutMs = RequestTimeoutMs();
    WireFrame reply;
    error = Exchange(slot, WIRE_OPEN, {}, &reply);
    // Two layers of failure: the exchange itself, and then the error the far backend put in the
    // reply word.
    if (error == PLATFORM_ERROR_SUCCESS) error = static_cast<int>(reply.word);
    if (error != PLATFORM_ERROR_SUCCESS) close(slot.fd);
    return error;
}

PlatformDeviceBackend* AttachedBackend(const char* name) {
    for (const Attached& entry : attached)
        if (RegistrySameName(entry.name, name)) return entry.backend;
    return nullptr;
}

int SocketIoctl(DeviceSlot& slot, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                uint32_t* returned) {
    WireFrame reply;
    // The present contents of out travel with the request, because a control may read that buffer
    // as well as fill it.
    int error = Exchange(slot, WIRE_IOCTL,
                         WireIoctlBody(code, static_cast<const uint8_t*>(in), inSize,
                                       static_cast<const uint8_t*>(out), outSize),
                         &reply);
    if (error != PLATFORM_ERROR_SUCCESS) return error;
    std::vector<uint8_t> data;
    // A result that does not parse means the two sides disagree about the format, so the
    // connection is given up.
    if (!WireParseResult(reply.body, outSize, returned, &data)) {
        slot.lost = true;
        return PLATFORM_ERROR_INVALID_DATA;
    }
    // The test avoids memcpy with a null out, which is allowed when outSize is 0. Data is copied
    // even if the reply word holds an error.
    if (!data.empty()) memcpy(out, data.data(), data.size());
    return static_cast<int>(reply.word);
}

int SocketRead(DeviceSlot& slot, void* buffer, uint32_t size, uint32_t* bytesRead) {
    WireFrame reply;
    int error = Exchange(slot, WIRE_READ, WireReadBody(size), &reply);
    if (error != PLATFORM_ERROR_SUCCESS) return error;
    std::vector<uint8_t> data;
    // Unlike an I/O control, whose count may exceed the buffer, a read that claims more bytes than
    // were asked for is treated as malformed.
    if (!WireParseResult(reply.body, size, bytesRead, &data) || *bytesRead > size) {
        slot.lost = true;
        *bytesRead = 0;
        return PLATFORM_ERROR_INVALID_DATA;
    }
    if (!data.empty()) memcpy(buffer, data.data(), data.size());
    return static_cast<int>(reply.word);
}

}  // namespace

// Attaching a name again replaces the earlier backend, and handles open on that one are marked
// lost by the detach.
void PlatformDeviceAttach(const char* name, PlatformDeviceBackend* backend) {
    PlatformDeviceDetach(name);
    attached.push_back({name, backend});
}

void PlatformDeviceDetach(const char* name) {
    for (size_t i = 0; i < attached.size(); ++i) {
        if (!RegistrySameName(attached[i].name, name)) continue;
        // The slots are only marked, not freed; each stays taken until its owner calls
        // PlatformDeviceClose.
        for (DeviceSlot& slot : slots)
            if (slot.open && slot.backend == attached[i].backend) slot.lost = true;
        attached.erase(attached.begin() + static_cast<long>(i));
        // One match is enough, since attaching detaches the same name first and so keeps names
        // unique.
        return;
    }
}

bool PlatformDeviceNameValid(const char* name) {
    constexpr size_t kMaxLength = 255;
    if (name == nullptr) return false;
    // Looks at no more than 256 characters: a result of 256 already proves the name too long.
    const size_t length = strnlen(name, kMaxLength + 1);
    return length >= 1 && length <= kMaxLength &&
           strspn(name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") == length;
}

int PlatformRuntimePath(const char* fileName, char* path, size_t size) {
    const std::string full = RuntimeFolder() + "/" + fileName;
    // The extra byte is the terminating zero; a buffer of 108 bytes takes a path of at most 107
    // characters.
    if (full.size() + 1 > size) return PLATFORM_ERROR_FILENAME_EXCED_RANGE;
    memcpy(path, full.c_str(), full.size() + 1);
    return PLATFORM_ERROR_SUCCESS;
}

int PlatformDeviceSocketPath(const char* name, char* path, size_t size) {
    if (!PlatformDeviceNameValid(name)) return PLATFORM_ERROR_INVALID_NAME;
    return PlatformRuntimePath(name, path, size);
}

int PlatformDeviceOpen(const char* path) {
    const char* name = DeviceName(path);
    if (name == nullptr) return FailOpen(PLATFORM_ERROR_INVALID_NAME);
    const int index = FreeSlot();
    if (index < 0) return FailOpen(PLATFORM_ERROR_GEN_FAILURE);
    DeviceSlot& slot = slots[index];
    // Clears what a failed open may have left behind, such as the number of an already closed fd.
    slot = DeviceSlot{};
    slot.name = name;
    // An attached backend takes precedence over a socket of the same name.
    slot.backend = AttachedBackend(name);
    const int error = slot.backend != nullptr ? slot.backend->Open() : OpenSocket(slot, name);
    if (error != PLATFORM_ERROR_SUCCESS) return FailOpen(error);
    // Set only after success, so a failed open leaves the slot free for the next caller.
    slot.open = true;
    lastError = PLATFORM_ERROR_SUCCESS;
    return index + 1;
}

int PlatformDeviceIoctl(int handle, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                        uint32_t* returned) {
    // Stays 0 when the request is refused before reaching the device, and that 0 is what the
    // caller gets in *returned.
    uint32_t count = 0;
    DeviceSlot* slot = SlotOf(handle);
    int error;
    if (slot == nullptr)
        error = PLATFORM_ERROR_INVALID_HANDLE;
    else if (inSize > WIRE_MAX_DATA || outSize > WIRE_MAX_DATA || (inSize > 0 && in == nullptr) ||
             (outSize > 0 && out == nullptr))
        error = PLATFORM_ERROR_INVALID_PARAMETER;
    else if (slot->backend != nullptr)
        error = slot->lost ? PLATFORM_ERROR_DEVICE_NOT_CONNECTED
                           : slot->backend->Ioctl(code, static_cast<const uint8_t*>(in), inSize,
                                                  static_cast<uint8_t*>(out), outSize, &count);
    else
        error = SocketIoctl(*slot, code, in, inSize, out, outSize, &count);
    if (returned != nullptr) *returned = count;
    if (error != PLATFORM_ERROR_SUCCESS) return Fail(error);
    lastError = PLATFORM_ERROR_SUCCESS;
    return 1;
}

int PlatformDeviceRead(int handle, void* buffer, uint32_t size, uint32_t* bytesRead) {
    uint32_t count = 0;
    DeviceSlot* slot = SlotOf(handle);
    int error;
    if (slot == nullptr)
        error = PLATFORM_ERROR_INVALID_HANDLE;
    else if (size > WIRE_MAX_DATA || (size > 0 && buffer == nullptr))
        error = PLATFORM_ERROR_INVALID_PARAMETER;
    else if (slot->backend != nullptr)
        error = slot->lost ? PLATFORM_ERROR_DEVICE_NOT_CONNECTED
                           : slot->backend->Read(static_cast<uint8_t*>(buffer), size, &count);
    else
        error = SocketRead(*slot, buffer, size, &count);
    // Holds an in-process backend to the buffer size: a reported 20 for a 16-byte read is passed
    // on as 16.
    if (count > size) count = size;
    if (bytesRead != nullptr) *bytesRead = count;
    if (error != PLATFORM_ERROR_SUCCESS) return Fail(error);
    lastError = PLATFORM_ERROR_SUCCESS;
    return 1;
}

int PlatformDeviceClose(int handle) {
    DeviceSlot* slot = SlotOf(handle);
    if (slot == nullptr) return Fail(PLATFORM_ERROR_INVALID_HANDLE);
    // A lost backend has been detached and may no longer exist, so it is not called. For a socket,
    // closing the fd is the whole message; the server sees the end of the stream and closes its
    // side.
    if (slot->backend != nullptr && !slot->lost) slot->backend->Close();
    if (slot->fd >= 0) close(slot->fd);
    *slot = DeviceSlot{};
    lastError = PLATFORM_ERROR_SUCCESS;
    return 1;
}

int PlatformLastError() { return lastError; }

void PlatformSetLastError(int error) { lastError = error; }
