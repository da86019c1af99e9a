/*
 * Maps errno values to the platform layer's error numbers, several to one, with a general failure
 * for values not listed.
 */
#include "platform/win_error.h"

#include <cerrno>

int PlatformErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return PLATFORM_ERROR_SUCCESS;
        case ENOENT:
        case ENOTDIR:
        // A local socket file that nobody listens on refuses the connection, which here counts as
        // a device that does not exist.
        case ECONNREFUSED:
            return PLATFORM_ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
            return PLATFORM_ERROR_ACCESS_DENIED;
        case EBADF:
            return PLATFORM_ERROR_INVALID_HANDLE;
        case ENAMETOOLONG:
            return PLATFORM_ERROR_FILENAME_EXCED_RANGE;
        case EPIPE:
        case ECONNRESET:
        case ENOTCONN:
            return PLATFORM_ERROR_DEVICE_NOT_CONNECTED;
        case ETIMEDOUT:
        // A socket call whose set time-out runs out reports EAGAIN.
        case EAGAIN:
            return PLATFORM_ERROR_SEM_TIMEOUT;
        case EINVAL:
            return PLATFORM_ERROR_INVALID_PARAMETER;
        default:
            return PLATFORM_ERROR_GEN_FAILURE;
    }
}
