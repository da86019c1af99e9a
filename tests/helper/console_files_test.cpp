/*
 * Checks the helper library's file queries, line and key input, and sleeping against real files, a
 * real pipe and a fake clock. Input tests replace descriptor 0 with a pipe for the life of a guard
 * object, so the code under test reads standard input as usual. The guard must be destroyed before
 * the next one is made for the old input to come back in order. Sleeps are added up by the clock,
 * not waited for.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/helper/qnkit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"

namespace {

// Standard input fed from a pipe for the life of the object.
class PipedStdin {
public:
    // Writes all the input before anyone reads, so it must fit into the pipe's buffer. With
    // closeWriter the reader meets end of file after the input; without it an empty pipe stays
    // open, and a blocking read would wait.
    explicit PipedStdin(const std::string& input, bool closeWriter = true) {
        saved_ = dup(STDIN_FILENO);
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        dup2(ends[0], STDIN_FILENO);
        // Descriptor 0 is now a duplicate of the read end, so the first one is no longer needed.
        close(ends[0]);
        writer_ = ends[1];
        EXPECT_EQ(write(writer_, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        if (closeWriter) {
            close(writer_);
            writer_ = -1;
        }
        // The end-of-file mark of an earlier pipe stays on the stdin stream although the
        // descriptor has changed, and would end the next read early.
        clearerr(stdin);
    }
    // Puts the saved descriptor back on 0 and clears the stream's mark, so later tests see the
    // input they started with.
    ~PipedStdin() {
        if (writer_ >= 0) close(writer_);
        dup2(saved_, STDIN_FILENO);
        close(saved_);
        clearerr(stdin);
    }

private:
    int saved_ = -1;
    int writer_ = -1;
};

}  // namespace

TEST(QnFiles, ExistenceLengthModTimeAndDirectories) {
    WriteWholeFile("five.txt", "12345");
    EXPECT_EQ(QnFileExist("five.txt"), 1);
    EXPECT_EQ(QnFileReadable("five.txt"), 1);
    EXPECT_EQ(QnFileExist("no-such-file"), 0);
    EXPECT_EQ(QnFileReadable("no-such-file"), 0);

    FILE* f = std::fopen("five.txt", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(QnFileLength(f), 5);
    struct stat status {};
    ASSERT_EQ(stat("five.txt", &status), 0);
    EXPECT_EQ(QnFileModTime(f), static_cast<int32_t>(status.st_mtime));
    std::fclose(f);

    // Removes a directory left by an earlier run; otherwise the first QnMkDir would fail. The
    // result does not matter.
    rmdir("made-dir");
    EXPECT_EQ(QnMkDir("made-dir"), 0);
    EXPECT_EQ(QnMkDir("made-dir"), -1) << "exists already";
    // Only the last part of a path is created, so a missing parent is a failure.
    EXPECT_EQ(QnMkDir("missing-parent/child"), -1);
    rmdir("made-dir");
}

TEST(QnFiles, StatusFailurePrintsAndGivesMinusOne) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(QnFileLength(nullptr), -1);
    EXPECT_EQ(QnFileModTime(nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not get file stats\nCould not get file stats\n");
}

TEST(QnGetLine, StoresUpToTheBoundAndDropsTheRest) {
    PipedStdin in("hello world\nnext\nlast-without-newline");
    char buffer[6];
    // The result counts the NUL: five characters and the NUL fill the six bytes. The rest of the
    // line, " world", is read and dropped, so the next call starts at "next" and gives 4 + 1 = 5.
    EXPECT_EQ(QnGetLine(buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(QnGetLine(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "next");
    // A closed pipe ends the line instead of waiting for ever.
    EXPECT_EQ(QnGetLine(buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "last-");
    EXPECT_EQ(QnGetLine(nullptr, 4), 0);
}

TEST(QnGetKey, KeysEnterAndCursorSequences) {
    {
        // The block ends this pipe before the cases below open their own.
        PipedStdin nothing("", false);
        EXPECT_EQ(QnGetKeyCheck(), -1) << "no key waiting must not wait";
    }
    struct Case {
        const char* legend;
        std::string input;
        int key;
    };
    // An escape sequence of several bytes comes back as one key code, while an Escape with nothing
    // after it is the key 27.
    const Case cases[] = {
        {"plain key", "a", 'a'},       {"Enter", "\r", 13},         {"cursor up", "\x1b[A", 72},
        {"cursor left", "\x1b[D", 75}, {"Delete", "\x1b[3~", 83},   {"F1", "\x1bOP", 59},
        {"Page Down", "\x1b[6~", 81},  {"lone Escape", "\x1b", 27},
    };
    for (const Case& c : cases) {
        PipedStdin in(c.input);
        testing::internal::CaptureStdout();
        EXPECT_EQ(QnGetKeyCheck(), c.key) << c.legend;
        const std::string printed = testing::internal::GetCapturedStdout();
        // Enter is the one key here that prints: a newline goes to standard output.
        EXPECT_EQ(printed, c.key == 13 ? "\n" : "") << c.legend;
    }
    PipedStdin in("z");
    EXPECT_EQ(QnGetKeyWait(), 'z');
}

TEST(QnSleep, NonPositiveReturnsAtOnce) {
    FakeClock clock(1000);
    EXPECT_EQ(QnSleep(0), 0);
    EXPECT_EQ(QnSleep(-5), 0);
    EXPECT_EQ(clock.TotalSleptMs(), 0);
    EXPECT_EQ(QnWait(250), 0);
    EXPECT_EQ(clock.TotalSleptMs(), 250);
    EXPECT_EQ(QnKeyboardMode(1), 1);
    EXPECT_EQ(QnKeyboardMode(0), 0);
}
