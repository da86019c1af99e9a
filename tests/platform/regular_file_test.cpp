// Opens of files named by users: only a regular file opens, in blocking mode,
// and no kind of file makes the open wait.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/file_kinds.h"
#include "tests/support/test_files.h"

namespace {

// What an open gave: "opened" for a descriptor that blocks and closes on exec, else the error.
std::string Outcome(int fd) {
    // errno is turned into text at once, before another call can change it.
    if (fd < 0) return strerror(errno);
    // An open that avoids waiting with O_NONBLOCK must clear the flag again, or later reads and
    // writes on the descriptor would not block.
    const bool blocking = (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0;
    const bool closeOnExec = (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
    close(fd);
    return blocking && closeOnExec ? "opened" : "opened without blocking mode or close-on-exec";
}

TEST(RegularFile, OnlyARegularFileOpensForReadingOrWritingAndNothingWaits) {
    // The entries are used by position: 0 is the named pipe, 1 the directory, 2 the device and 3
    // the regular file, which starts with the given text.
    const std::vector<FileKind> kinds = MakeFileKinds("kind", "text\n");
    ASSERT_EQ(mkfifo("held.pipe", 0644), 0);
    // On Linux, opening a pipe for both directions does not wait. With both ends held, even a
    // plain open of this pipe would succeed at once, so a refusal must come from the file's type.
    const int heldOpen = open("held.pipe", O_RDWR | O_NONBLOCK);  // a reader and a writer
    ASSERT_GE(heldOpen, 0);
    const std::string opened = "opened";
    const std::string isDirectory = strerror(EISDIR);
    // The error is also what a non-blocking write open gives for a pipe without a reader, so both
    // pipes are refused alike.
    const std::string notRegular = strerror(ENXIO);
    const struct {
        const char* legend;
        std::string path;
        std::string read;
        std::string write;
    } cases[] = {
        {"regular file", kinds[3].path, opened, opened},
        {"missing file: created by a write", "missing.txt", strerror(ENOENT), opened},
        {"named pipe that nobody holds open", kinds[0].path, notRegular, notRegular},
        {"named pipe with a reader and a writer", "held.pipe", notRegular, notRegular},
        {"directory", kinds[1].path, isDirectory, isDirectory},
        {"device (/dev/null)", kinds[2].path, notRegular, notRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        std::string read;
        std::string write;
        EXPECT_TRUE(EndsWithoutWaiting(
            [&] {
                // The read comes first on purpose: for missing.txt it must fail with ENOENT before
                // the write open creates the file.
                read = Outcome(PlatformOpenRegular(c.path.c_str(), O_RDONLY));
                write = Outcome(PlatformOpenRegular(c.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC));
            },
            {kinds[0].path, "held.pipe"}));
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(write, c.write);
    }
    close(heldOpen);
    EXPECT_EQ(ReadWholeFile(kinds[3].path), "") << "a write open truncates a regular file";
    struct stat status {};
    // Uses lstat so that the name itself is examined: opening with create and truncate must not
    // have put a regular file where the pipe was.
    EXPECT_TRUE(lstat(kinds[0].path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) << "the pipe stays";
}

TEST(RegularFile, StreamsOpenWithTheModesOfFopen) {
    const std::vector<FileKind> kinds = MakeFileKinds("kind", "old\n");
    // A reference into kinds, which therefore has to outlive it.
    const std::string& file = kinds[3].path;
    FILE* stream = PlatformFopenRegular(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    char text[8] = "";
    EXPECT_STREQ(fgets(text, sizeof text, stream), "old\n");
    fclose(stream);

    stream = PlatformFopenRegular(file.c_str(), "a");
    ASSERT_NE(stream, nullptr);
    fputs("more\n", stream);
    // Closing flushes the stream; before that the new text might not be in the file that is read
    // next.
    fclose(stream);
    EXPECT_EQ(ReadWholeFile(file), "old\nmore\n");

    stream = PlatformFopenRegular(file.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    fputs("new\n", stream);
    fclose(stream);
    EXPECT_EQ(ReadWholeFile(file), "new\n");

    // The refusals lie on different levels: an existing file under x, a mode such as r+ that the
    // function does not take, and a file of the wrong type.
    const struct {
        const char* legend;
        std::string path;
        const char* mode;
        int error;
    } refusals[] = {
        {"x on an existing file", file, "wx", EEXIST},
        {"a mode that is not offered", file, "r+", EINVAL},
        {"a named pipe for reading", kinds[0].path, "r", ENXIO},
        {"a named pipe for appending", kinds[0].path, "a", ENXIO},
        {"a device for writing", kinds[2].path, "w", ENXIO},
    };
    for (const auto& r : refusals) {
        // Cleared for each row, so that an error left by the previous one cannot pass for this
        // one's.
        errno = 0;
        FILE* refused = nullptr;
        EXPECT_TRUE(EndsWithoutWaiting([&] { refused = PlatformFopenRegular(r.path.c_str(), r.mode); }, {kinds[0].path}))
            << r.legend;
        EXPECT_EQ(refused, nullptr) << r.legend;
        if (refused != nullptr) fclose(refused);
        EXPECT_EQ(errno, r.error) << r.legend;
    }
    // The file must still hold its text: a "wx" that truncated before it noticed the existing file
    // would have emptied it.
    EXPECT_EQ(ReadWholeFile(file), "new\n");
}

TEST(RegularFile, ARenameMayReplaceOnlyARegularFileOrNothing) {
    const std::vector<FileKind> kinds = MakeFileKinds("kind");
    const struct {
        const char* legend;
        std::string path;
        int result;
        int error;  // errno of a refusal
    } cases[] = {
        {"regular file", kinds[3].path, 1, 0},     {"missing file", "missing.txt", 1, 0},
        {"named pipe", kinds[0].path, 0, ENXIO},   {"directory", kinds[1].path, 0, EISDIR},
        {"device", kinds[2].path, 0, ENXIO},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(PlatformRegularOrMissing(c.path.c_str()), c.result) << c.legend;
        // errno is compared only after a refusal, as a successful call need not leave it at 0.
        if (c.result == 0) {
            EXPECT_EQ(errno, c.error) << c.legend;
        }
    }
}

}  // namespace
