// The viewer's file layer on POSIX descriptors.
#include "Utilities/View/scan/scan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The descriptor's failure as a cause, closing nothing.
int Fail(int* cause, int error) {
    if (cause != nullptr) *cause = ScanFileCauseOf(error);
    return 0;
}

// A missing file whose folder is missing too is a bad path, as the platform reports it.
int MissingCause(const char* path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!parent.empty() && !std::filesystem::is_directory(parent, error)) return ScanCauseBadPath;
    return ScanCauseFileNotFound;
}

// Reads the next block into the buffer: bytes read, 0 at the end, -1 on failure.
int Refill(ScanFile* file, int* cause) {
    file->position += file->end;
    file->begin = 0;
    file->end = 0;
    for (;;) {
        const ssize_t got = read(file->fd, file->buffer, sizeof file->buffer);
        if (got >= 0) {
            file->end = static_cast<int>(got);
            return file->end;
        }
        if (errno != EINTR) {
            Fail(cause, errno);
            return -1;
        }
    }
}

}  // namespace

int ScanFileCauseOf(int error) {
    switch (error) {
        case ENOENT:
            return ScanCauseFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ScanCauseBadPath;
        case EMFILE:
        case ENFILE:
            return ScanCauseTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY:
            return ScanCauseAccessDenied;
        case EBADF:
            return ScanCauseInvalidFile;
        case EINVAL:
        case ESPIPE:
        case EOVERFLOW:
            return ScanCauseBadSeek;
        case EIO:
            return ScanCauseHardIo;
        case ENOSPC:
        case EDQUOT:
            return ScanCauseDiskFull;
        default:
            return ScanCauseGeneric;
    }
}

int ScanFileOpen(ScanFile* file, const char* path, int* cause) {
    file->fd = -1;
    file->position = 0;
    file->begin = 0;
    file->end = 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            if (cause != nullptr) *cause = MissingCause(path);
            return 0;
        }
        return Fail(cause, error);
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        close(fd);
        return Fail(cause, error);
    }
    file->fd = fd;
    return 1;
}

int ScanFileClose(ScanFile* file) {
    if (file->fd >= 0) close(file->fd);
    file->fd = -1;
    return 1;
}

int ScanFileSeek(ScanFile* file, int64_t offset, int* cause) {
    if (offset < 0) return Fail(cause, EINVAL);
    if (lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(cause, errno);
    file->position = offset;
    file->begin = 0;
    file->end = 0;
    return 1;
}

int64_t ScanFileTell(const ScanFile* file) { return file->position + file->begin; }

int ScanFileReadLine(ScanFile* file, char* line, int* lineEndBytes, int* cause) {
    // Up to SCAN_LINE_CHARS + 1 bytes are kept, so that a CR just before the LF of a
    // full-length line can still be told from the text.
    constexpr int kKeep = SCAN_LINE_CHARS + 1;
    int kept = 0;
    int64_t total = 0;
    char last = '\0';
    bool ended = false;
    while (!ended) {
        if (file->begin == file->end) {
            const int got = Refill(file, cause);
            if (got < 0) return -1;
            if (got == 0) break;
        }
        const char* start = file->buffer + file->begin;
        const int available = file->end - file->begin;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const int count = newline != nullptr ? static_cast<int>(newline - start) : available;
        const int copy = std::min(count, kKeep - kept);
        std::memcpy(line + kept, start, copy);
        kept += copy;
        total += count;
        if (count > 0) last = start[count - 1];
        file->begin += count;
        if (newline != nullptr) {
            file->begin += 1;
            ended = true;
        }
    }
    if (!ended && total == 0) return 0;
    const bool crlf = ended && last == '\r';
    const int64_t textLength = total - (crlf ? 1 : 0);
    int length = static_cast<int>(std::min<int64_t>(textLength, SCAN_LINE_CHARS));
    if (ended) line[length++] = '\n';
    line[length] = '\0';
    if (lineEndBytes != nullptr) *lineEndBytes = ended ? (crlf ? 2 : 1) : 0;
    return 1;
}

std::string ScanFullPath(const char* path) {
    if (path == nullptr || *path == '\0') return std::string();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    std::string full = absolute.lexically_normal().string();
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

ScanPathParts ScanSplitPath(const std::string& path) {
    ScanPathParts parts;
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    parts.name = path.substr(nameStart);
    const size_t dot = parts.name.rfind('.');
    parts.title = parts.name.substr(0, dot);
    parts.ext = dot == std::string::npos ? std::string() : parts.name.substr(dot);
    return parts;
}
