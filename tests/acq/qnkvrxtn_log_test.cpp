/*
 * Checks the text that the library's log functions write to their files and to standard output,
 * under a fake clock that makes every timestamp predictable. The logs are opened by bare file name
 * in the working directory, so the fixture moves each test into a folder of its own and reads the
 * files back whole. Small tests of the error text table, the revision number and the time wrappers
 * need no folder.
 */
#include "acq/qnkvrxtn_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acq/qnkvrxtn_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"

namespace {

constexpr int64_t kInstant = 1286923955;  // 2010-10-12 22:52:35 UTC

// Each test writes its logs in a fresh folder of its own (tests may run in parallel).
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "log-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        // mkdtemp has filled in the name in place. It is relative to the parent folder, where
        // TearDown returns before using it.
        folder_ = folder;
        ASSERT_EQ(chdir(folder), 0);
    }
    void TearDown() override {
        // Some tests put a directory where a log file belongs, so both kinds of removal are tried
        // and failures are ignored. A new log file must be added to this list, or the folder is
        // not empty and stays behind.
        for (const char* name : {"QNDAT.ERR", "QnKvrXtn.err", "QnKvrXtnT.err"}) {
            remove(name);
            rmdir(name);
        }
        EXPECT_EQ(chdir(".."), 0);
        rmdir(folder_.c_str());
    }

private:
    std::string folder_;
};

TEST(ErrorText, FirstAndLastEntries) {
    EXPECT_STREQ(QnKvrXtnErrorText[0], "NONE");
    EXPECT_STREQ(QnKvrXtnErrorText[73], "OPERATION NOT ALLOWED WITH SELECTED GPS MODEL");
}

// The caller supplies the line end. "first" has none, so the next entry continues on the same
// line.
TEST_F(LogTest, DeviceLineHasMillisecondsAndNoAddedLineEnd) {
    FakeClock clock(kInstant, 5);
    EXPECT_EQ(QnKvrXtnLog("first"), 0);
    clock.Set(kInstant, 123);
    QnKvrXtnLog("second\n");
    EXPECT_EQ(ReadWholeFile("QnKvrXtn.err"), "2010/10/12 22:52:35.005 first2010/10/12 22:52:35.123 second\n");
}

TEST_F(LogTest, SecondDeviceLogHasItsOwnFile) {
    FakeClock clock(kInstant, 999);
    EXPECT_EQ(QnKvrXtnLogT("t\n"), 0);
    EXPECT_EQ(ReadWholeFile("QnKvrXtnT.err"), "2010/10/12 22:52:35.999 t\n");
    remove("QnKvrXtnT.err");
    // A directory of that name makes opening the log fail, even for a user whom file permissions
    // would not stop.
    ASSERT_EQ(mkdir("QnKvrXtnT.err", 0700), 0);
    EXPECT_EQ(QnKvrXtnLogT("t\n"), 0) << "a log that cannot be opened is skipped";
}

TEST_F(LogTest, LogMsgMarksTheTextAsConsumed) {
    FakeClock clock(kInstant);
    struct Case {
        const char* legend;
        const char* text;
        const char* after;
    };
    const Case cases[] = {
        {"six letters: first three become x", "abcdef", "xxxdef"},
        {"shorter than three: only its own letters", "ab", "xx"},
        {"empty text stays empty", "", ""},
    };
    for (const Case& c : cases) {
        char text[16] = {};
        // Fills the buffer with # so that a write beyond the text shows. For "ab" the zero is at
        // index 2, and the # at index 3 must survive.
        memset(text, '#', sizeof text - 1);
        strcpy(text, c.text);
        QnKvrXtnLogMsg(text);
        EXPECT_STREQ(text, c.after) << c.legend;
        EXPECT_EQ(text[strlen(c.text) + 1], '#') << c.legend << ": wrote past the text's end";
    }
    // The original letters were logged before being overwritten, and the empty text still produced
    // a timestamp.
    EXPECT_EQ(ReadWholeFile("QnKvrXtn.err"), "2010/10/12 22:52:35.000 abcdef2010/10/12 22:52:35.000 ab"
                                             "2010/10/12 22:52:35.000 ");
}

TEST_F(LogTest, OverlongTextIsCutKeepingItsLineEnd) {
    FakeClock clock(kInstant);
    const std::string text = std::string(300, 'a') + "\n";
    QnKvrXtnLog(text.c_str());
    const std::string line = ReadWholeFile("QnKvrXtn.err");
    // The timestamp and its space take 24 characters, so 230 of the 300 letters fit before the
    // line end: 24 + 230 + 1 = 255.
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.back(), '\n');
}

TEST_F(LogTest, DataFileLogWritesLocalTimeAndStdout) {
    // This log uses local time, so the zone is pinned to make the expected hour hold on every
    // machine.
    ScopedTimeZone zone("UTC");
    FakeClock clock(kInstant);
    testing::internal::CaptureStdout();
    QnDatLogError("bad packet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR[qndat]: bad packet\n");
    EXPECT_EQ(ReadWholeFile("QNDAT.ERR"), "[10/12/10] [22:52:35] : bad packet\n");
}

TEST_F(LogTest, DataFileLogPrintsEvenWhenTheFileCannotBeOpened) {
    ASSERT_EQ(mkdir("QNDAT.ERR", 0700), 0);
    testing::internal::CaptureStdout();
    QnDatLogError("no file");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR[qndat]: no file\n");
}

TEST(DataFileRevision, StoredOnlyThroughAGivenPointer) {
    EXPECT_EQ(QnDatRev(nullptr), 102);
    int revision = 0;
    EXPECT_EQ(QnDatRev(&revision), 102);
    EXPECT_EQ(revision, 102);
}

TEST(LibraryTime, WrappersKeepTheHelperSemantics) {
    FakeClock clock(kInstant, 250);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, microsecond = 0;
    EXPECT_EQ(QnDatGetPcTime(&year, &month, &day, &hour, &minute, &second, &microsecond), 1);
    EXPECT_EQ(year * 10000 + month * 100 + day, 20101012);
    EXPECT_EQ(hour * 10000 + minute * 100 + second, 225235);
    EXPECT_EQ(microsecond, 250000);

    double combined = 0;
    EXPECT_EQ(QnDatSecTimeCombine(2010, 10, 12, 22, 52, 35, 250000, &combined), 1);
    EXPECT_DOUBLE_EQ(combined, 1286923955.25);
    // Null pointers skip the parts that the caller does not want.
    EXPECT_EQ(QnDatSecTimeSplit(1286923955.25, &year, nullptr, nullptr, &hour, nullptr, nullptr, &microsecond), 1);
    EXPECT_EQ(year, 2010);
    EXPECT_EQ(hour, 22);
    EXPECT_EQ(microsecond, 250000);
}

}  // namespace
