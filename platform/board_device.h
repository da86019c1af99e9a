// The board device: open of a "\\.\NAME" path, I/O controls, reads and close.
//
// A NAME attached in-process (PlatformDeviceAttach) is served by that backend
// directly; any other NAME is the local socket "<runtime>/NAME" of a board
// simulator, where <runtime> is $KVRXTN_RUNTIME, else $XDG_RUNTIME_DIR, else
// /tmp/kvrxtn-<uid>. On the socket every request is one message and one reply
// (platform/device_wire.h); a reply that does not come within the request time-out
// ($KVRXTN_DEVICE_TIMEOUT_MS, default 5000 ms) fails the request with 121, and a
// peer that went away fails it with 1167. Nothing ever waits without bound.
//
// Handles are small positive ints; -1 is never a handle. Failures set the
// calling thread's last error to a Windows number (platform/win_error.h).
// The handle table is process-wide and serves one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest buffer one I/O control or read may carry in each direction; larger ones fail with 87.
constexpr uint32_t PLATFORM_DEVICE_MAX_TRANSFER = 4u << 20;

// One board behind the device interface: the simulated board in-process, or the
// board a simulator serves on the socket. Each call returns 0 or a Windows error.
class PlatformDeviceBackend {
public:
    virtual ~PlatformDeviceBackend() = default;
    // A handle is being opened; 2 when the device is not there.
    virtual int Open() = 0;
    // One I/O control. out carries data both ways: its bytes go to the board, and
    // *returned (which may exceed outSize for controls without output) comes back.
    virtual int Ioctl(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                      uint32_t* returned) = 0;
    // One read of up to size bytes.
    virtual int Read(uint8_t* buffer, uint32_t size, uint32_t* bytesRead) = 0;
    // A handle was closed.
    virtual void Close() = 0;
};

// Serves "\\.\name" by backend in this process (names compare without regard to case).
void PlatformDeviceAttach(const char* name, PlatformDeviceBackend* backend);
// Withdraws it; handles still open on it fail every request with 1167 from then on.
void PlatformDeviceDetach(const char* name);

// What a device name may be. A plain name keeps the socket inside the runtime
// folder: no "/", no "..", nothing a shell or a path would read otherwise.
inline constexpr char PLATFORM_DEVICE_NAME_RULE[] = "1 to 255 letters, digits, - or _";
bool PlatformDeviceNameValid(const char* name);

// "<runtime>/fileName" for a file of the program's own (a fixed name): 0, or 206
// when it does not fit a socket address.
int PlatformRuntimePath(const char* fileName, char* path, size_t size);
// Socket path of a device name: 0, 123 when the name is not a plain one, or 206
// when it does not fit a socket address.
int PlatformDeviceSocketPath(const char* name, char* path, size_t size);

// Returns a handle, or -1 with the last error set (123 when the path is not
// "\\.\" and a plain device name).
int PlatformDeviceOpen(const char* path);
// 1 on success, 0 on failure (last error set). *returned is stored in both cases.
int PlatformDeviceIoctl(int handle, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                        uint32_t* returned);
// One synchronous read; 1 on success, 0 on failure (last error set).
int PlatformDeviceRead(int handle, void* buffer, uint32_t size, uint32_t* bytesRead);
// 1 on success, 0 for a handle that is not open (last error 6).
int PlatformDeviceClose(int handle);

int PlatformLastError();
void PlatformSetLastError(int error);
