// Last-error numbers of the platform layer. They follow the Windows error
// numbers, because the libraries store and report them as such.
//
//   1     a request kind or I/O control code the device does not know
//   2     a device, registry key or registry value that does not exist
//   5     access refused by the file system
//   6     a handle that is not open
//   13    a malformed message from the device's peer
//   31    the board failed the request (also while its port comes back after a power cycle)
//   87    a request the device cannot carry (oversized or missing buffer, bad set-up)
//   121   the peer did not answer within the request time-out
//   123   a device path not of the form \\.\NAME
//   206   a device path too long for a local socket name
//   183   a device name already served by another simulator
//   234   a registry value larger than the caller's buffer
//   1009  a registry store file that cannot be parsed (see PlatformRegistryProblem)
//   1058  the invalid handle (-1); set by the acquisition library, not here
//   1167  the device is gone: the peer closed the connection or the board was unplugged
#pragma once

constexpr int PLATFORM_ERROR_SUCCESS = 0;
constexpr int PLATFORM_ERROR_INVALID_FUNCTION = 1;
constexpr int PLATFORM_ERROR_FILE_NOT_FOUND = 2;
constexpr int PLATFORM_ERROR_ACCESS_DENIED = 5;
constexpr int PLATFORM_ERROR_INVALID_HANDLE = 6;
constexpr int PLATFORM_ERROR_INVALID_DATA = 13;
constexpr int PLATFORM_ERROR_GEN_FAILURE = 31;
constexpr int PLATFORM_ERROR_INVALID_PARAMETER = 87;
constexpr int PLATFORM_ERROR_SEM_TIMEOUT = 121;
constexpr int PLATFORM_ERROR_INVALID_NAME = 123;
constexpr int PLATFORM_ERROR_FILENAME_EXCED_RANGE = 206;
constexpr int PLATFORM_ERROR_ALREADY_EXISTS = 183;
constexpr int PLATFORM_ERROR_MORE_DATA = 234;
constexpr int PLATFORM_ERROR_BADDB = 1009;
constexpr int PLATFORM_ERROR_SERVICE_DISABLED = 1058;
constexpr int PLATFORM_ERROR_DEVICE_NOT_CONNECTED = 1167;

// Windows number of an errno value from a file or socket call.
int PlatformErrorFromErrno(int errnoValue);
