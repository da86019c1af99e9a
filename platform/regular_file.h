// Opening files that users name: only regular files, and never a wait.
//
// open(2) of a named pipe waits until its other end is opened, and a device
// may wait or never end its data; either would hold a program and its window.
// These open without waiting, look at what was opened, and give back only a
// regular file (in blocking mode again). Anything else is refused with errno
// EISDIR for a directory, ENXIO for a named pipe, a device or a socket.
#pragma once

#include <cstdio>

// open(2) of path with flags (an access mode and O_CREAT, O_TRUNC, O_APPEND,
// O_EXCL) and the mode of a file it creates: a close-on-exec descriptor, else
// -1 with errno.
int PlatformOpenRegular(const char* path, int flags, int mode = 0666);

// fopen of path the same way. mode is "r", "w" or "a", followed by any of "b"
// and "x" (fail when the file exists); else nullptr with errno EINVAL.
FILE* PlatformFopenRegular(const char* path, const char* mode);

// 1 when path names a regular file or nothing, as a file that a rename will
// replace must; else 0 with errno.
int PlatformRegularOrMissing(const char* path);
