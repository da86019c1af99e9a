/*
 * Opens first without waiting and then checks the descriptor with fstat, so the check applies to
 * the very file that is handed back and not to whatever the path names later. PlatformFopenRegular
 * turns its mode into flags and goes through the same open. PlatformRegularOrMissing opens nothing
 * and judges the path alone.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
// No named pipes among files there and no O_NONBLOCK; devices ("NUL", "COM1") are still refused.
constexpr int kOpenFlags = O_NOINHERIT;
#else
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#endif

namespace {

int NotRegularError(const struct stat& status) { return S_ISDIR(status.st_mode) ? EISDIR : ENXIO; }

}  // namespace

int PlatformOpenRegular(const char* path, int flags, int mode) {
    const int fd = open(path, flags | kOpenFlags, mode);
    if (fd < 0) return -1;
    struct stat status {};
    int error = 0;
    if (fstat(fd, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        error = NotRegularError(status);
#ifndef _WIN32
    } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == -1) {
        error = errno;
#endif
    }
    if (error == 0) return fd;
    // close may change errno, so the first error is kept aside and put back.
    close(fd);
    errno = error;
    return -1;
}

FILE* PlatformFopenRegular(const char* path, const char* mode) {
    int flags = 0;
    switch (mode[0]) {
        case 'r': flags = O_RDONLY; break;
        case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
        case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
        default: errno = EINVAL; return nullptr;
    }
    for (const char* option = mode + 1; *option != '\0'; ++option) {
        if (*option == 'x') {
            flags |= O_EXCL;
        } else if (*option != 'b') {
            errno = EINVAL;
            return nullptr;
        }
    }
    const int fd = PlatformOpenRegular(path, flags);
    if (fd < 0) return nullptr;
    // The creating, truncating and exclusive flags have done their work in the open, so the stream
    // needs only the access letter.
    const char stream[] = {mode[0], '\0'};
    FILE* file = fdopen(fd, stream);
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

int PlatformRegularOrMissing(const char* path) {
    struct stat status {};
    // Only a missing file counts as replaceable; another failure, such as a directory that may not
    // be searched, returns 0 with stat's errno.
    if (stat(path, &status) != 0) return errno == ENOENT ? 1 : 0;
    if (S_ISREG(status.st_mode)) return 1;
    errno = NotRegularError(status);
    return 0;
}
