// Read-only text files of the viewer: lines ending in CR LF or LF, 64-bit
// offsets, failures given as the platform's file-exception causes.
//
// A ScanFile is one open file with its own read buffer; callers open it, read
// or seek, and close it again (the viewer keeps no handle between reads). A line
// is read only as far as its limit, so a region without line ends costs no more
// than a line of the limit's length.
#pragma once

#include <cstdint>
#include <string>

// Causes of file failures, numbered as the platform's file exceptions number them.
enum ScanFileCause {
    ScanCauseGeneric = 1,
    ScanCauseFileNotFound = 2,
    ScanCauseBadPath = 3,
    ScanCauseTooManyOpenFiles = 4,
    ScanCauseAccessDenied = 5,
    ScanCauseInvalidFile = 6,
    ScanCauseBadSeek = 9,
    ScanCauseHardIo = 10,
    ScanCauseDiskFull = 13,
    ScanCauseEndOfFile = 14,
};

constexpr int SCAN_LINE_CHARS = 254;                // characters kept of one line
constexpr int SCAN_LINE_SIZE = SCAN_LINE_CHARS + 2;  // the kept text, "\n" and the terminating zero
constexpr int SCAN_READ_BUFFER = 65536;
constexpr int SCAN_LINE_CUT = -1;  // line-end bytes of a line cut at SCAN_LINE_CHARS

struct ScanFile {
    int fd;            // -1 while closed
    int64_t position;  // file offset of buffer[0]
    int begin;         // next unread byte in buffer
    int end;           // bytes held in buffer
    char buffer[SCAN_READ_BUFFER];
};

// The cause of an errno value: missing file 2, bad path 3, access denied 5, ...; 1 for others.
int ScanFileCauseOf(int error);

// Opens the file for reading: 1, or 0 with *cause set (a folder is refused as access denied).
int ScanFileOpen(ScanFile* file, const char* path, int* cause);
// Closes the file when open; always 1.
int ScanFileClose(ScanFile* file);
// Positions at a byte offset from the start: 1, or 0 with *cause (a negative offset is a
// bad seek). An offset within the bytes held is reached without a system call.
int ScanFileSeek(ScanFile* file, int64_t offset, int* cause);
// Byte offset of the next line to be read.
int64_t ScanFileTell(const ScanFile* file);
// Reads one line of at most SCAN_LINE_CHARS characters into line (SCAN_LINE_SIZE bytes):
// the text, then "\n" when a line end (CR LF or LF) follows the text, then a zero.
// Returns 1 for a line, 0 at the end of the file (nothing read), -1 on a read failure
// with *cause. *lineEndBytes (may be null): 2 for CR LF, 1 for LF, 0 for a last line
// without an end, SCAN_LINE_CUT for a longer line: its first SCAN_LINE_CHARS characters
// are the line and the next read starts after them.
int ScanFileReadLine(ScanFile* file, char* line, int* lineEndBytes, int* cause);
// Bytes read from files through this layer in this process so far.
int64_t ScanFileBytesRead();

// The absolute form of a path, with ".", ".." and repeated separators resolved by
// name only (links are not followed); the path as given when the current folder is unknown.
std::string ScanFullPath(const char* path);

// A full path split as the platform splits it: folder with its trailing "/", name with
// its extension, title without it, extension from the last "." of the name.
struct ScanPathParts {
    std::string folder;
    std::string name;
    std::string title;
    std::string ext;
};
ScanPathParts ScanSplitPath(const std::string& path);
