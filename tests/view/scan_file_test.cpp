// The file layer: whole lines with either line end, positions, failure causes and paths.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Utilities/View/scan/scan_file.h"
#include "tests/support/file_kinds.h"
#include "tests/support/test_files.h"

namespace {

// Runs the scan file layer against real files in the working directory and compares lines, byte
// offsets, cause codes and path parts with literal expectations. A ScanFile keeps one position
// between calls: reading a line advances it by the bytes consumed, seeking moves it and telling
// reports it. The tests therefore depend on call order: write the file, open it, read or seek,
// then close. Failures come back as a 0 result plus a cause, and the path checks work without an
// open file.
struct LineCase {
    const char* legend;
    std::string bytes;
    std::vector<std::string> lines;  // as read, with "\n" for a line end
    // Runs parallel to lines and needs the same length, because the loop uses one index for both.
    // 0 marks a last line without an end, SCAN_LINE_CUT a piece whose line goes on in the next
    // read.
    std::vector<int> ends;           // line-end bytes of each line
};

// The limit counts text only, so 254 characters plus CR LF still make one line. With 255
// characters the first read returns 254 without "\n", and the second returns "b\n" with an end of
// 2 bytes.
TEST(ScanFileTest, ReadsLinesOfAtMost254CharactersWithEitherLineEnd) {
    const std::string full(254, 'x');
    const std::string longText(300, 'a');
    const LineCase cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab\n", "cd\n"}, {2, 2}},
        {"LF", "ab\ncd\n", {"ab\n", "cd\n"}, {1, 1}},
        {"last line without an end", "ab\r\ncd", {"ab\n", "cd"}, {2, 0}},
        {"empty lines", "\r\n\n", {"\n", "\n"}, {2, 1}},
        {"a lone CR stays text", "a\rb\n", {"a\rb\n"}, {1}},
        {"254 characters and CR LF are one line", full + "\r\nz\n", {full + "\n", "z\n"}, {2, 1}},
        {"254 characters and LF are one line", full + "\nz\n", {full + "\n", "z\n"}, {1, 1}},
        {"253 characters and a CR before the LF", std::string(253, 'x') + "\r\n", {std::string(253, 'x') + "\n"}, {2}},
        {"255 characters are cut after 254", std::string(255, 'b') + "\r\n", {std::string(254, 'b'), "b\n"},
         {SCAN_LINE_CUT, 2}},
        {"the rest of an over-long line is read next", longText + "\r\nnext\r\n",
         {std::string(254, 'a'), std::string(46, 'a') + "\n", "next\n"}, {SCAN_LINE_CUT, 2, 2}},
        {"an over-long last line without an end", longText, {std::string(254, 'a'), std::string(46, 'a')},
         {SCAN_LINE_CUT, 0}},
    };
    for (const LineCase& c : cases) {
        WriteWholeFile("lines.txt", c.bytes);
        ScanFile file;
        int cause = 0;
        ASSERT_EQ(ScanFileOpen(&file, "lines.txt", &cause), 1) << c.legend;
        char line[SCAN_LINE_SIZE];
        for (size_t index = 0; index < c.lines.size(); ++index) {
            // Starts at a value other than 0, 1 or 2, so a read that forgets to report a plain
            // line end fails the comparison.
            int ending = -9;
            ASSERT_EQ(ScanFileReadLine(&file, line, &ending, &cause), 1) << c.legend << ", line " << index;
            EXPECT_EQ(std::string(line), c.lines[index]) << c.legend << ", line " << index;
            EXPECT_EQ(ending, c.ends[index]) << c.legend << ", line " << index;
        }
        // The end of the file gives 0, not an error line, and the line-end argument may be null.
        EXPECT_EQ(ScanFileReadLine(&file, line, nullptr, &cause), 0) << c.legend;
        // The position counts bytes in the file, not characters returned: "ab\r\ncd\r\n" ends at 8
        // although its two lines hold 6 characters.
        EXPECT_EQ(ScanFileTell(&file), static_cast<int64_t>(c.bytes.size())) << c.legend;
        ScanFileClose(&file);
    }
}

// A region without line ends (here 64 MiB of NUL bytes, a hole of a sparse file) is read
// a line of 254 characters at a time, not up to the far line end behind it.
TEST(ScanFileTest, ARegionWithoutLineEndsIsReadOnlyAsFarAsItsLines) {
    constexpr int64_t kRegion = int64_t{64} << 20;
    WriteWholeFile("holes.txt", "first\r\n");
    // The 7 is the length of "first\r\n"; growing the file this way fills the rest with NUL bytes
    // without writing them.
    ASSERT_EQ(truncate("holes.txt", 7 + kRegion), 0);
    {
        std::FILE* tail = std::fopen("holes.txt", "ab");
        ASSERT_NE(tail, nullptr);
        std::fputs("\r\nlast\n", tail);
        std::fclose(tail);
    }
    ScanFile file;
    int cause = 0;
    ASSERT_EQ(ScanFileOpen(&file, "holes.txt", &cause), 1);
    // The counter takes no file argument, so only a difference is meaningful; it is sampled after
    // the open to measure the line reads alone.
    const int64_t before = ScanFileBytesRead();
    char line[SCAN_LINE_SIZE];
    int ending = 0;
    ASSERT_EQ(ScanFileReadLine(&file, line, &ending, &cause), 1);
    EXPECT_STREQ(line, "first\n");
    for (int index = 0; index < 100; ++index) {
        ASSERT_EQ(ScanFileReadLine(&file, line, &ending, &cause), 1);
        // Only the ending and the position are checked here, since a line of NUL bytes looks empty
        // as a C string.
        ASSERT_EQ(ending, SCAN_LINE_CUT) << "line " << index;
        // Each cut line moves the position by exactly its text: 7 + 254 = 261 after the first,
        // 25407 after the hundredth.
        ASSERT_EQ(ScanFileTell(&file), 7 + (index + 1) * int64_t{SCAN_LINE_CHARS}) << "line " << index;
    }
    EXPECT_LE(ScanFileBytesRead() - before, SCAN_READ_BUFFER) << "read beyond the 101 lines";
    ScanFileClose(&file);
}

// The three lines start at 0, 6 and 12, and the file ends at 16.
TEST(ScanFileTest, SeeksAndTellsByteOffsets) {
    WriteWholeFile("seek.txt", "0123\r\n4567\r\n89\r\n");
    ScanFile file;
    int cause = 0;
    ASSERT_EQ(ScanFileOpen(&file, "seek.txt", &cause), 1);
    char line[SCAN_LINE_SIZE];
    ASSERT_EQ(ScanFileReadLine(&file, line, nullptr, &cause), 1);
    EXPECT_EQ(ScanFileTell(&file), 6);
    // Skips the second line. The next read must start at byte 12, whatever an earlier read has
    // already buffered.
    ASSERT_EQ(ScanFileSeek(&file, 12, &cause), 1);
    ASSERT_EQ(ScanFileReadLine(&file, line, nullptr, &cause), 1);
    EXPECT_STREQ(line, "89\n");
    EXPECT_EQ(ScanFileTell(&file), 16);
    EXPECT_EQ(ScanFileSeek(&file, -1, &cause), 0);
    EXPECT_EQ(cause, ScanCauseBadSeek);
    ASSERT_EQ(ScanFileSeek(&file, 1000, &cause), 1) << "seeking past the end is allowed; the read finds nothing";
    EXPECT_EQ(ScanFileReadLine(&file, line, nullptr, &cause), 0);
    ScanFileClose(&file);
}

// A missing file and a missing folder both give ENOENT on POSIX systems, so errno alone can't
// separate the first two cases.
TEST(ScanFileTest, OpenFailuresGiveThePlatformCauses) {
    WriteWholeFile("plain.txt", "x\n");
    mkdir("folder", 0755);
    const struct {
        const char* legend;
        const char* path;
        int cause;
    } cases[] = {
        {"missing file", "missing.asc", ScanCauseFileNotFound},
        {"missing folder", "nowhere/missing.asc", ScanCauseBadPath},
        {"a file used as a folder", "plain.txt/x.asc", ScanCauseBadPath},
        {"a folder", "folder", ScanCauseAccessDenied},
        {"empty path", "", ScanCauseFileNotFound},
    };
    for (const auto& c : cases) {
        ScanFile file;
        int cause = 0;
        EXPECT_EQ(ScanFileOpen(&file, c.path, &cause), 0) << c.legend;
        EXPECT_EQ(cause, c.cause) << c.legend;
        // A failed open must leave the descriptor at -1, even though the struct was passed in
        // uninitialised.
        EXPECT_EQ(file.fd, -1) << c.legend;
    }
    EXPECT_EQ(ScanFileCauseOf(EIO), ScanCauseHardIo);
    EXPECT_EQ(ScanFileCauseOf(EAGAIN), ScanCauseGeneric);
}

// A named pipe (whose open would wait for a writer), a directory and a device are
// refused at once, as access denied; a regular file opens.
TEST(ScanFileTest, OnlyARegularFileOpens) {
    const std::vector<FileKind> kinds = MakeFileKinds("scan", "x\n");
    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.legend);
        ScanFile file;
        int cause = 0;
        // Neither 0 nor 1, so a call that never finished can't pass for a refusal or a success.
        int result = -1;
        EXPECT_TRUE(EndsWithoutWaiting([&] { result = ScanFileOpen(&file, kind.path.c_str(), &cause); }, {kinds[0].path}));
        EXPECT_EQ(result, kind.regular ? 1 : 0);
        EXPECT_EQ(cause, kind.regular ? 0 : ScanCauseAccessDenied);
        if (result == 1) ScanFileClose(&file);
    }
}

TEST(ScanFileTest, FullPathsAreNormalisedByNameAndSplit) {
    // Taken from the function itself so that the expectations hold in any working directory.
    const std::string here = ScanFullPath(".");
    ASSERT_FALSE(here.empty());
    // "." is dropped and "b/.." cancels out by text alone; the test creates neither a nor b.
    EXPECT_EQ(ScanFullPath("a/./b/../c.asc"), here + "/a/c.asc");
    EXPECT_EQ(ScanFullPath("/x//y/../z.asc"), "/x/z.asc");
    // A link is kept by name, not resolved.
    mkdir("real", 0755);
    // Resolving the link would turn the expected link/f.asc into real/f.asc.
    ASSERT_EQ(symlink("real", "link"), 0);
    EXPECT_EQ(ScanFullPath("link/f.asc"), here + "/link/f.asc");

    const struct {
        const char* path;
        // Folder plus name gives back the path, and title plus ext gives the name. The last dot
        // splits the name, so "scan.tar.gz" yields "scan.tar" and ".gz", while ".hidden" has an
        // empty title.
        ScanPathParts parts;
    } cases[] = {
        {"/data/run/Rawtext-500-Data.asc", {"/data/run/", "Rawtext-500-Data.asc", "Rawtext-500-Data", ".asc"}},
        {"/data/scan.tar.gz", {"/data/", "scan.tar.gz", "scan.tar", ".gz"}},
        {"/data/noext", {"/data/", "noext", "noext", ""}},
        {"/data/.hidden", {"/data/", ".hidden", "", ".hidden"}},
        {"/name with blanks.asc", {"/", "name with blanks.asc", "name with blanks", ".asc"}},
    };
    for (const auto& c : cases) {
        const ScanPathParts parts = ScanSplitPath(c.path);
        EXPECT_EQ(parts.folder, c.parts.folder) << c.path;
        EXPECT_EQ(parts.name, c.parts.name) << c.path;
        EXPECT_EQ(parts.title, c.parts.title) << c.path;
        EXPECT_EQ(parts.ext, c.parts.ext) << c.path;
    }
}

}  // namespace
