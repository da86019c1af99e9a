// The viewer's file layer on POSIX descriptors.
#include "Utilities/View/scan/scan_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/regular_file.h"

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
    // A bare name has an empty parent and so counts as a missing file. For "logs/a.txt" the cause
    // is a bad path when "logs" is no folder. The error argument keeps is_directory from throwing;
    // a failed query answers false.
    if (!parent.empty() && !std::filesystem::is_directory(parent, error)) return ScanCauseBadPath;
    return ScanCauseFileNotFound;
}

std::atomic<int64_t> bytesRead{0};

// Makes at least want unread bytes contiguous in the buffer (fewer at the end of the
// file), moving the unread rest to its start first: the unread bytes held, or -1 on a
// read failure with *cause.
int Fill(ScanFile* file, int want, int* cause) {
    if (file->end - file->begin >= want) return file->end - file->begin;
    // Moving the rest must leave position + begin unchanged, as ScanFileTell relies on it. With
    // position 0, begin 65400, end 65536 and 256 wanted, the 136 unread bytes go to the start and
    // position becomes 65400 with begin 0.
    if (file->begin > 0) {
        std::memmove(file->buffer, file->buffer + file->begin, file->end - file->begin);
        file->position += file->begin;
        file->end -= file->begin;
        file->begin = 0;
    }
    while (file->end < want) {
        // Asks for all the free room, not just the bytes wanted, so that most short lines need no
        // system call. A read may return less, hence the loop.
        const ssize_t got = read(file->fd, file->buffer + file->end, sizeof file->buffer - file->end);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(cause, errno);
            return -1;
        }
        file->end += static_cast<int>(got);
        // Relaxed order is enough for a plain total that guards no other data. Bytes read again
        // after a seek count again.
        bytesRead.fetch_add(got, std::memory_order_relaxed);
    }
    return file->end - file->begin;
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
        case ENXIO:  // a named pipe, device or socket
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
    // Set before the open, so that after a failure ScanFileClose finds no descriptor to close.
    file->fd = -1;
    file->position = 0;
    file->begin = 0;
    file->end = 0;
    const int fd = PlatformOpenRegular(path, O_RDONLY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            if (cause != nullptr) *cause = MissingCause(path);
            return 0;
        }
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
    // The descriptor stands at position + end, so any offset up to and including that point needs
    // only a new begin, backwards as well. With position 1000 and end 500, offsets 1000 to 1500
    // stay in the buffer; at 1500 nothing is unread and the next Fill reads on from there.
    if (offset >= file->position && offset <= file->position + file->end) {
        file->begin = static_cast<int>(offset - file->position);
        return 1;
    }
    if (lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(cause, errno);
    file->position = offset;
    file->begin = 0;
    file->end = 0;
    return 1;
}

int64_t ScanFileTell(const ScanFile* file) { return file->position + file->begin; }

int ScanFileReadLine(ScanFile* file, char* line, int* lineEndBytes, int* cause) {
    // The longest text with CR LF after it: enough to tell a line at the limit from a longer one.
    constexpr int kWindow = SCAN_LINE_CHARS + 2;
    const int available = Fill(file, kWindow, cause);
    if (available <= 0) return available;
    const char* start = file->buffer + file->begin;
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', std::min(available, kWindow)));
    int length = 0;
    int consumed = 0;
    int ending = 0;
    if (newline != nullptr) {
        const int at = static_cast<int>(newline - start);
        // For "ab" with CR LF the newline is at 3, so ending is 2, length 2 and consumed 4. The
        // test at > 0 keeps an empty line from looking at the byte before its start.
        ending = at > 0 && start[at - 1] == '\r' ? 2 : 1;
        length = at + 1 - ending;
        consumed = at + 1;
    }
    // Reached without a newline in the window, or with 255 characters before a bare LF. More than
    // 254 bytes available means a cut, and the rest stays unread for the next call; otherwise this
    // is the file's last line and is taken whole.
    if (newline == nullptr || length > SCAN_LINE_CHARS) {
        const bool cut = available > SCAN_LINE_CHARS;
        length = cut ? SCAN_LINE_CHARS : available;
        consumed = length;
        ending = cut ? SCAN_LINE_CUT : 0;
    }
    std::memcpy(line, start, length);
    // Neither a cut line (-1) nor an unended last line (0) gets a newline. At the limit, 254
    // characters, the newline and the zero fill SCAN_LINE_SIZE exactly.
    if (ending > 0) line[length++] = '\n';
    line[length] = '\0';
    file->begin += consumed;
    if (lineEndBytes != nullptr) *lineEndBytes = ending;
    return 1;
}

int64_t ScanFileBytesRead() { return bytesRead.load(std::memory_order_relaxed); }

std::string ScanFullPath(const char* path) {
    if (path == nullptr || *path == '\0') return std::string();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    std::string full = absolute.lexically_normal().string();
    // Normalising keeps a trailing separator, so "/a/b/" becomes "/a/b" here; the size test spares
    // the root "/".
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
    // Without a dot the count is npos and the title is the whole name. "run.1.txt" gives the title
    // "run.1" and extension ".txt"; ".profile" gives an empty title and extension ".profile".
    parts.title = parts.name.substr(0, dot);
    parts.ext = dot == std::string::npos ? std::string() : parts.name.substr(dot);
    return parts;
}
