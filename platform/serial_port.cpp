/*
 * Resolves a COM name to a device path and drives that device through termios, poll and an
 * eventfd. Open takes the lock before it changes a setting and undoes everything on error, so
 * between calls the two descriptors are either both valid or both -1. Read and Write use the
 * non-blocking port descriptor, while Wake writes only to the event descriptor, which Wait polls
 * along with the port. System errors are mapped from errno to Windows numbers.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/win_error.h"

namespace {

constexpr const char* kSerialMapKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

struct RateSpeed {
    int rate;
    speed_t speed;
};

constexpr RateSpeed kRates[] = {
    {300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
    {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

// B0 marks a rate outside the table; no entry uses it, since termios keeps it for hanging up.
speed_t SpeedOf(int rate) {
    for (const RateSpeed& entry : kRates) {
        if (entry.rate == rate) return entry.speed;
    }
    return B0;
}

// The port number of "COMn" (case-insensitive "COM"), or 0.
int PortNumber(const char* portName) {
    if (portName == nullptr || strncasecmp(portName, "COM", 3) != 0) return 0;
    const char* digits = portName + 3;
    // Refusing a leading zero rules out COM0 and gives each port one spelling: COM01 is no name
    // for COM1.
    if (*digits < '1' || *digits > '9') return 0;
    long number = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        // The bound is tested before the multiplication, so the number stays below 1000000:
        // COM999999 passes, but a seventh digit is refused.
        if (*p < '0' || *p > '9' || number > 99999) return 0;
        number = number * 10 + (*p - '0');
    }
    return static_cast<int>(number);
}

// The registry store's path for "COMn", or "" when it has none.
std::string RegistryPath(int number) {
    PlatformRegKey* key = nullptr;
    if (PlatformRegOpenKey(kSerialMapKey, &key) != 0) return "";
    char value[4096];
    // One byte is held back for the zero added below, because a hex: value comes without a
    // terminator.
    uint32_t size = sizeof value - 1;
    const std::string name = "COM" + std::to_string(number);
    const int error = PlatformRegQueryValue(key, name.c_str(), reinterpret_cast<uint8_t*>(value), &size);
    PlatformRegCloseKey(key);
    if (error != 0) return "";
    value[size] = '\0';
    return value;
}

int ErrnoError() { return PlatformErrorFromErrno(errno); }

}  // namespace

int PlatformSerialDevicePath(const char* portName, std::string* path) {
    const int number = PortNumber(portName);
    if (number == 0) return PLATFORM_ERROR_INVALID_NAME;
    const std::string variable = "KVRXTN_COM" + std::to_string(number);
    const char* fromEnvironment = getenv(variable.c_str());
    // A variable set to nothing counts as unset.
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        *path = fromEnvironment;
        return 0;
    }
    *path = RegistryPath(number);
    // Windows counts from 1 and Linux from 0, so COM3 becomes /dev/ttyS2. Whether the device
    // exists shows only when it is opened.
    if (path->empty()) *path = "/dev/ttyS" + std::to_string(number - 1);
    return 0;
}

int PlatformSerialRateValid(int rate) { return SpeedOf(rate) != B0 ? 1 : 0; }

int PlatformSerialTerminalRate(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return 0;
    const speed_t speed = cfgetospeed(&settings);
    for (const RateSpeed& entry : kRates) {
        if (entry.speed == speed) return entry.rate;
    }
    return 0;
}

int PlatformSerialMakeRaw(int fd, int rate) {
    const speed_t speed = SpeedOf(rate);
    if (speed == B0) return PLATFORM_ERROR_INVALID_PARAMETER;
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return errno == ENOTTY ? PLATFORM_ERROR_INVALID_PARAMETER : ErrnoError();
    cfmakeraw(&settings);
    // cfmakeraw leaves the stop bits and hardware flow control as they were, so a former user's
    // settings would otherwise remain.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a device that does not raise it can still be used; CREAD
    // turns the receiver on.
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetispeed(&settings, speed) != 0 || cfsetospeed(&settings, speed) != 0) return PLATFORM_ERROR_INVALID_PARAMETER;
    if (tcsetattr(fd, TCSANOW, &settings) != 0) return ErrnoError();
    // tcsetattr succeeds when any one change took: check the rate itself.
    return PlatformSerialTerminalRate(fd) == rate ? 0 : PLATFORM_ERROR_INVALID_PARAMETER;
}

PlatformSerialPort::~PlatformSerialPort() { Close(); }

int PlatformSerialPort::Open(const char* portName, int rate) {
    Close();
    std::string path;
    int error = PlatformSerialDevicePath(portName, &path);
    if (error != 0) return error;
    if (!PlatformSerialRateValid(rate)) return PLATFORM_ERROR_INVALID_PARAMETER;
    // O_NONBLOCK also keeps the open itself from waiting for a carrier, and O_NOCTTY keeps the
    // port from becoming the program's controlling terminal.
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return ErrnoError();
    // Locking before PlatformSerialMakeRaw keeps a second opener from changing the rate of a port
    // in use.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? PLATFORM_ERROR_ACCESS_DENIED : ErrnoError();
    } else {
        error = PlatformSerialMakeRaw(fd_, rate);
    }
    if (error == 0) {
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd_ < 0) error = ErrnoError();
    }
    if (error != 0) {
        Close();
        return error;
    }
    // The results of these two calls are ignored: a port without modem lines is still usable. The
    // flush drops bytes that were queued before the new settings took effect.
    SetModemLines(true, true);
    Flush();
    return 0;
}

void PlatformSerialPort::Close() {
    if (fd_ >= 0) close(fd_);  // also releases the lock
    if (wakeFd_ >= 0) close(wakeFd_);
    fd_ = -1;
    wakeFd_ = -1;
}

int PlatformSerialPort::SetBaudRate(int rate) {
    if (fd_ < 0) return PLATFORM_ERROR_INVALID_HANDLE;
    return PlatformSerialMakeRaw(fd_, rate);
}

int PlatformSerialPort::Read(uint8_t* buffer, size_t count, size_t* got) {
    *got = 0;
    if (fd_ < 0) return PLATFORM_ERROR_INVALID_HANDLE;
    if (count == 0) return 0;
    for (;;) {
        const ssize_t n = read(fd_, buffer, count);
        if (n > 0) {
            *got = static_cast<size_t>(n);
            return 0;
        }
        if (n == 0) return PLATFORM_ERROR_DEVICE_NOT_CONNECTED;  // end of file: hung up
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;
        return errno == EIO ? PLATFORM_ERROR_DEVICE_NOT_CONNECTED : ErrnoError();
    }
}

int PlatformSerialPort::Write(const void* data, size_t count, int timeoutMs, size_t* written) {
    *written = 0;
    if (fd_ < 0) return PLATFORM_ERROR_INVALID_HANDLE;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // One deadline covers the whole call, however many partial writes it takes. With timeoutMs 0,
    // what fits at once is written, and 121 is returned if anything is left over.
    const int64_t deadline = PlatformMonotonicMs() + timeoutMs;
    while (*written < count) {
        const ssize_t n = write(fd_, bytes + *written, count - *written);
        if (n > 0) {
            *written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A write to a hung-up terminal fails with EIO.
        if (n < 0 && errno != EAGAIN) return errno == EIO ? PLATFORM_ERROR_DEVICE_NOT_CONNECTED : ErrnoError();
        const int64_t left = deadline - PlatformMonotonicMs();
        if (left <= 0) return PLATFORM_ERROR_SEM_TIMEOUT;
        pollfd port{fd_, POLLOUT, 0};
        // A signal leaves revents at zero, so the loop tries the write again and then works out
        // the time left anew.
        if (poll(&port, 1, static_cast<int>(left)) < 0 && errno != EINTR) return ErrnoError();
        if ((port.revents & (POLLHUP | POLLERR)) != 0) return PLATFORM_ERROR_DEVICE_NOT_CONNECTED;
    }
    return 0;
}

PlatformSerialPort::WaitResult PlatformSerialPort::Wait(int timeoutMs) {
    if (fd_ < 0) return WaitResult::Failed;
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
    int n;
    do {
        n = poll(fds, 2, timeoutMs < 0 ? -1 : timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return WaitResult::Failed;
    // The order decides when several events come together: a wake goes before data, and data
    // before a hang-up, so bytes that arrived before the line dropped can still be read.
    if ((fds[0].revents & POLLIN) != 0) return WaitResult::Woken;
    if ((fds[1].revents & POLLIN) != 0) return WaitResult::Readable;
    if ((fds[1].revents & POLLHUP) != 0) return WaitResult::HungUp;
    if ((fds[1].revents & (POLLERR | POLLNVAL)) != 0) return WaitResult::Failed;
    return WaitResult::TimedOut;
}

void PlatformSerialPort::Wake() {
    if (wakeFd_ < 0) return;
    const uint64_t one = 1;
    // The eventfd adds up its writes, so three wakes before a wait are pending as one.
    while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void PlatformSerialPort::ClearWake() {
    if (wakeFd_ < 0) return;
    uint64_t value = 0;
    // One read resets the whole count to zero. With no wake pending it fails with EAGAIN, which
    // ends the loop.
    while (read(wakeFd_, &value, sizeof value) < 0 && errno == EINTR) {
    }
}

int PlatformSerialPort::Flush() {
    if (fd_ < 0) return PLATFORM_ERROR_INVALID_HANDLE;
    return tcflush(fd_, TCIOFLUSH) == 0 ? 0 : ErrnoError();
}

int PlatformSerialPort::SetModemLines(bool dtr, bool rts) {
    if (fd_ < 0) return PLATFORM_ERROR_INVALID_HANDLE;
    // Each line goes into one of the two masks: DTR on and RTS off needs both requests, while both
    // on leaves clear at 0 and skips the second.
    int set = 0;
    int clear = 0;
    (dtr ? set : clear) |= TIOCM_DTR;
    (rts ? set : clear) |= TIOCM_RTS;
    for (auto [request, bits] : {std::pair{TIOCMBIS, set}, std::pair{TIOCMBIC, clear}}) {
        if (bits == 0 || ioctl(fd_, request, &bits) == 0) continue;
        if (errno == ENOTTY || errno == EINVAL) return 0;  // no modem lines (pseudo-terminal)
        return ErrnoError();
    }
    return 0;
}
