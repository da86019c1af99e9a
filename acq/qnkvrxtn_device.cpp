/*
 * Finds the board's device path in the registry, opens the device, and carries commands, set-up
 * requests and packet reads over the handle. Requests to the driver pass through QnKvrXtnIoctl,
 * which records each outcome in QnKvrXtnLastOsError; the packet reader uses plain reads instead
 * and records its own failures there. Failures before the open leave their text in
 * QnKvrXtnLastMsg, and packet failures go to the log. In the transfer functions a result of 0 can
 * mean failure or nothing moved, so callers tell the two apart by the error code.
 */
#include "acq/qnkvrxtn_device.h"

#include <cstdio>
#include <cstring>

#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_log.h"
#include "acq/qnkvrxtn_setup.h"
#include "platform/board_device.h"
#include "platform/clock.h"
#include "platform/registry.h"

const char* const QnKvrXtnDriverHelp[7] = {
    "\nCould not locate device driver.  Likely causes include ...\n\n",
    "  1) KVRxTN not plugged in, so driver not active\n",
    "  2) Device ID is N not 0, so driver name is QnKvrXtnN\n",
    "  3) Driver file QnKvrXtn.sys never installed\n",
    "  4) Power so low plug and play not activated\n\n",
    "Run Busscan showall or Unitnum showall to check for active drivers\n\n",
    nullptr,
};

namespace {

const char kParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";
const char kKernelPathPrefix[] = "\\??\\";
constexpr int kMaxDriverName = 250;  // names of this length or longer are refused
// One byte less than the path buffer, so the terminator added after the query still fits when the
// value fills the room.
constexpr uint32_t kPathValueRoom = QN_MESSAGE_SIZE - 1;
// The integer division rounds down to whole packets, so a read is never asked to end inside a
// packet.
constexpr unsigned kMaxPacketsPerRead = PLATFORM_DEVICE_MAX_TRANSFER / QN_PACKET_SIZE;

// Reads the driver's device path from the registry into path (terminated);
// 1, or 0 with QnKvrXtnLastMsg written.
int ReadDevicePath(const char* driverName, char* path) {
    // The path buffer must hold QN_MESSAGE_SIZE bytes, since its size is not passed in.
    PlatformRegKey* key = nullptr;
    int status = PlatformRegOpenKey(kParametersKey, &key);
    if (status != 0) {
        snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                 "ERROR: Failed to open services parameter key (err=%ld)\n", static_cast<long>(status));
        return 0;
    }
    uint32_t size = kPathValueRoom;
    status = PlatformRegQueryValue(key, driverName, reinterpret_cast<uint8_t*>(path), &size);
    // Closed before the status is looked at, so the key is released on the failure path too.
    PlatformRegCloseKey(key);
    if (status != 0) {
        snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "ERROR: Failed to read %s registry value (err=%ld)\n",
                 driverName, static_cast<long>(status));
        return 0;
    }
    // The query leaves the value's length in size; terminating here means the string functions
    // below do not depend on the stored value carrying its own terminator.
    path[size] = '\0';
    // QnKvrXtnDeviceCreate later overwrites two characters of this prefix by position, so a path
    // that does not start with it has to be refused here.
    if (strncmp(path, kKernelPathPrefix, strlen(kKernelPathPrefix)) != 0) {
        snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "ERROR: %s registry value is not a kernel device path\n",
                 driverName);
        return 0;
    }
    const char* deviceName = path + strlen(kKernelPathPrefix);
    if (!PlatformDeviceNameValid(deviceName)) {
        snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg,
                 "ERROR: %s registry value names device \"%s\", which is not %s\n", driverName, deviceName,
                 PLATFORM_DEVICE_NAME_RULE);
        return 0;
    }
    return 1;
}

// Checks shared by the command transport: 1 to go on, else 0 with the error and result set.
int TransportArgumentsOk(int handle, const void* buffer, int count, int* error) {
    // Tested first, so an empty transfer ends with result 0 and no error even when the buffer is
    // null or the handle invalid.
    if (count == 0) {
        QnSetError(error, QNERR_NONE);
        return 0;
    }
    if (buffer == nullptr || count < 0) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    if (handle == QN_INVALID_HANDLE) {
        QnSetError(error, QNERR_NO_DEVICE_DRIVER);
        return 0;
    }
    return 1;
}

// A request with a 12-byte set-up as input and the data as output; bytes taken, or 0 with error 23.
int SetupRequest(int handle, uint32_t code, const uint8_t* setup, uint8_t* data, int length, int* error) {
    // The length is checked before the cast to unsigned below, so a negative one never reaches the
    // driver.
    if (!TransportArgumentsOk(handle, data, length, error)) return 0;
    uint32_t taken = 0;
    if (!QnKvrXtnIoctl(handle, code, setup, QN_SETUP_SIZE, data, static_cast<uint32_t>(length), &taken)) {
        QnSetError(error, QNERR_DRIVER_REQUEST);
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    return static_cast<int>(taken);
}

// Sends the value as four bytes, lowest first: 5 goes out as 05 00 00 00. Values above 5 give 0
// without a driver call and leave QnKvrXtnLastOsError as it was.
int ValueControl(int handle, uint32_t code, uint32_t value) {
    if (value > 5) return 0;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return QnKvrXtnIoctl(handle, code, bytes, sizeof bytes, nullptr, 0, nullptr);
}

// Logs a failed packet read and returns 0 with the error set.
int PacketReadFailure(const char* text, int code, int* error) {
    // The text is built in a writable buffer because QnKvrXtnLogMsg overwrites its first three
    // characters after logging; MessageScratch therefore starts with "xxx" afterwards.
    snprintf(MessageScratch, sizeof MessageScratch, "QnKvrXtnReadPacketsFromBoard - %s\n", text);
    QnKvrXtnLogMsg(MessageScratch);
    QnSetError(error, code);
    return 0;
}

// One read step of the packet reader: 1 with the bytes read, or 0 after a failed read.
int QnKvrXtnReadPacketsFromBoard(int handle, uint8_t* position, uint32_t size, uint32_t* bytesRead) {
    *bytesRead = 0;
    if (QnKvrXtnReadFile(handle, position, size, bytesRead)) return 1;
    // Fetched right after the read, before the failure is logged, because the file work of logging
    // could change the platform's last error.
    QnKvrXtnLastOsError = PlatformLastError();
    return 0;
}

}  // namespace

int QnKvrXtnDriverNameIndex(const char* driverName, int* index) {
    if (driverName == nullptr) return 0;
    // Eight fixed characters and one digit make the length 9: "QnKvrXtn3" gives index 3, while
    // "QnKvrXtn12" is refused.
    const bool ok = strlen(driverName) == 9 && strncmp(driverName, "QnKvrXtn", 8) == 0 && driverName[8] >= '0' &&
                    driverName[8] <= '9';
    if (index != nullptr) *index = ok ? driverName[8] - '0' : -1;
    return ok ? 1 : 0;
}

int QnKvrXtnDeviceCreate(const char* driverName) {
    if (driverName == nullptr || strnlen(driverName, kMaxDriverName) >= kMaxDriverName) return QN_INVALID_HANDLE;
    char path[QN_MESSAGE_SIZE];
    if (!ReadDevicePath(driverName, path)) return QN_INVALID_HANDLE;
    path[1] = '\\';
    path[2] = '.';
    const int handle = PlatformDeviceOpen(path);
    QnKvrXtnLastOsError = PlatformLastError();
    return handle;
}

int QnKvrXtnDeviceOpen(const char* driverName, int* error) {
    if (driverName == nullptr) {
        QnSetError(error, QNERR_INVALID_DRIVER_NAME);
        return QN_INVALID_HANDLE;
    }
    const int handle = QnKvrXtnDeviceCreate(driverName);
    QnSetError(error, handle == QN_INVALID_HANDLE ? QNERR_NO_DEVICE_DRIVER : QNERR_NONE);
    return handle;
}

int QnKvrXtnIoctl(int handle, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                  uint32_t* bytesReturned) {
    if (handle == QN_INVALID_HANDLE) {
        QnKvrXtnLastOsError = QN_OS_ERROR_INVALID_HANDLE;
        return 0;
    }
    uint32_t returned = 0;
    const int ok = PlatformDeviceIoctl(handle, code, in, inSize, out, outSize, &returned);
    // The count is passed on after a failure as well; QnKvrXtnCmdRead uses it to report what
    // arrived.
    if (bytesReturned != nullptr) *bytesReturned = returned;
    QnKvrXtnLastOsError = ok ? 0 : PlatformLastError();
    return ok;
}

int QnKvrXtnCmdSend(int handle, const uint8_t* bytes, int count, int* error) {
    if (!TransportArgumentsOk(handle, bytes, count, error)) return 0;
    uint32_t taken = 0;
    // A block taken only in part counts as a failed write, so the result is either the full count
    // or 0.
    if (!QnKvrXtnIoctl(handle, QN_IOCTL_CMD_SEND, bytes, static_cast<uint32_t>(count), nullptr, 0, &taken) ||
        taken != static_cast<uint32_t>(count)) {
        QnSetError(error, QNERR_WRITE_FAILED);
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    return count;
}

int QnKvrXtnCmdRead(int handle, uint8_t* buffer, int size, int* error) {
    if (!TransportArgumentsOk(handle, buffer, size, error)) return 0;
    uint32_t returned = 0;
    const int ok = QnKvrXtnIoctl(handle, QN_IOCTL_CMD_READ, nullptr, 0, buffer, static_cast<uint32_t>(size), &returned);
    // A count above size is cut to size, so a caller looping over the result stays inside its
    // buffer. A failed read may still return a positive count, so success must be judged by the
    // error; a short reply is not an error here.
    if (!ok || returned > static_cast<uint32_t>(size)) {
        QnSetError(error, QNERR_READ_RESULTS_FAILED);
        return returned > static_cast<uint32_t>(size) ? size : static_cast<int>(returned);
    }
    QnSetError(error, QNERR_NONE);
    return static_cast<int>(returned);
}

int QnKvrXtnVendorRequest(int handle, uint8_t request, uint16_t value, uint16_t index, uint8_t* data, int length,
                          int* error) {
    uint8_t setup[QN_SETUP_SIZE];
    QnKvrXtnVendorSetup(request, value, index, static_cast<uint32_t>(length), setup);
    return SetupRequest(handle, QN_IOCTL_VENDOR_REQUEST, setup, data, length, error);
}

int QnKvrXtnControlRequest(int handle, uint8_t request0, uint8_t request1, uint8_t request2, uint16_t value,
                           uint16_t index, uint8_t* data, int length, int* error) {
    uint8_t setup[QN_SETUP_SIZE];
    const uint8_t requests[3] = {request0, request1, request2};
    QnKvrXtnControlSetup(requests, value, index, static_cast<uint32_t>(length), setup);
    return SetupRequest(handle, QN_IOCTL_CONTROL_REQUEST, setup, data, length, error);
}

int QnKvrXtnPortReset(int handle) { return QnKvrXtnIoctl(handle, QN_IOCTL_PORT_RESET, nullptr, 0, nullptr, 0, nullptr); }

int QnKvrXtnPortCycle(int handle) { return QnKvrXtnIoctl(handle, QN_IOCTL_PORT_CYCLE, nullptr, 0, nullptr, 0, nullptr); }

// Holds or runs the controller by writing one byte to its control address. QnKvrXtnDownload holds
// it before loading records, and the bring-up releases it with 0 afterwards. Success means exactly
// one byte was taken.
int QnKvrXtnCpuHold(int handle, uint8_t value) {
    uint8_t data = value;
    return QnKvrXtnVendorRequest(handle, QN_VENDOR_FIRMWARE_LOAD, QN_CPU_CONTROL_ADDRESS, 0, &data, 1, nullptr) == 1;
}

int QnKvrXtnIoctlValueA(int handle, uint32_t value) { return ValueControl(handle, QN_IOCTL_VALUE_AB, value); }

int QnKvrXtnIoctlValueB(int handle, uint32_t value) { return ValueControl(handle, QN_IOCTL_VALUE_AB, value); }

int QnKvrXtnIoctlValueC(int handle, uint32_t value) { return ValueControl(handle, QN_IOCTL_VALUE_C, value); }

// Fills the array with as many capped reads as needed. If the cap were 4 packets, a request for 10
// would be read as 4, 4 and 2. The packets are treated as one run of bytes, so the array must have
// room for all those wanted.
int QnKvrXtnGetDataAsPackets(int handle, QnDatUsbPacket* packets, unsigned wanted, unsigned* packetsRead,
                             int* error) {
    if (packetsRead != nullptr) *packetsRead = 0;
    if (wanted == 0) {
        QnSetError(error, QNERR_NONE);
        return 0;
    }
    if (handle == QN_INVALID_HANDLE) {
        QnKvrXtnLastOsError = QN_OS_ERROR_INVALID_HANDLE;
        QnSetError(error, QNERR_NO_DEVICE_DRIVER);
        return 0;
    }
    if (packets == nullptr) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    // Cleared up front because a successful read does not set it, and an older error would
    // otherwise remain.
    QnKvrXtnLastOsError = 0;
    uint8_t* position = packets[0].Byte;
    unsigned total = 0;
    while (total < wanted) {
        const unsigned missing = wanted - total < kMaxPacketsPerRead ? wanted - total : kMaxPacketsPerRead;
        const uint32_t asked = missing * QN_PACKET_SIZE;
        uint32_t bytes = 0;
        const int ok = QnKvrXtnReadPacketsFromBoard(handle, position, asked, &bytes);
        // Counted before the checks below, so whole packets that came with a failing read still
        // show in packetsRead although the function returns 0.
        total += bytes / QN_PACKET_SIZE;
        position += bytes;
        if (packetsRead != nullptr) *packetsRead = total;
        if (!ok) return PacketReadFailure("Exit Evt IoRead Not Ok, read results failed", QNERR_READ_RESULTS_FAILED, error);
        // A partial packet would leave the following data out of step with the packet boundaries,
        // so reading stops with an error.
        if (bytes % QN_PACKET_SIZE != 0)
            return PacketReadFailure("Exit Evt IoRead Invalid ! bytes read", QNERR_NO_DATA_RECEIVED_ON_READ, error);
        // A short read of whole packets means the board has no more for now; it ends the loop as a
        // success with fewer packets than wanted.
        if (bytes < asked) break;
    }
    QnSetError(error, QNERR_NONE);
    return static_cast<int>(total);
}

int QnKvrXtnCloseHandle(int handle) { return PlatformDeviceClose(handle); }

int QnKvrXtnReadFile(int handle, void* buffer, uint32_t size, uint32_t* bytesRead) {
    return PlatformDeviceRead(handle, buffer, size, bytesRead);
}

void QnKvrXtnSleep(int milliseconds) {
    if (milliseconds > 0) PlatformSleepMs(milliseconds);
}
