// File tests, file status and directory creation.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "support/helper/qnkit.h"

namespace {

constexpr int kRevision = 103;

// File status of an open stream; prints the helpers' failure line when it cannot be read.
bool StreamStat(FILE* stream, struct stat* status) {
    if (stream != nullptr && fstat(fileno(stream), status) == 0) return true;
    std::fputs("Could not get file stats\n", stdout);
    return false;
}

}  // namespace

int QN_CALL QnkitRev(int* revision) {
    if (revision != nullptr) *revision = kRevision;
    return kRevision;
}

int QN_CALL QnFileExist(const char* path) { return path != nullptr && access(path, F_OK) == 0 ? 1 : 0; }

int QN_CALL QnFileReadable(const char* path) { return path != nullptr && access(path, R_OK) == 0 ? 1 : 0; }

int QN_CALL QnFileLength(FILE* stream) {
    struct stat status {};
    if (!StreamStat(stream, &status)) return -1;
    // A size that an int cannot hold is a failure, not a wrapped length.
    if (status.st_size > INT_MAX) {
        std::fputs("Could not get file stats\n", stdout);
        return -1;
    }
    return static_cast<int>(status.st_size);
}

int32_t QN_CALL QnFileModTime(FILE* stream) {
    struct stat status {};
    if (!StreamStat(stream, &status)) return -1;
    return static_cast<int32_t>(status.st_mtime);
}

int QN_CALL QnMkDir(const char* path) {
#if defined(_WIN32)
    return path != nullptr && mkdir(path) == 0 ? 0 : -1;
#else
    return path != nullptr && mkdir(path, 0777) == 0 ? 0 : -1;
#endif
}
