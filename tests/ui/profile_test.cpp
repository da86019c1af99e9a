/*
 * Exercises the INI profile through its process-wide functions: one profile is open at a time, and
 * reads and writes go to it without a handle. The tests write a value, then look at the file's
 * bytes or reopen the profile, so that a value held only in memory cannot pass. Failed reads give
 * the caller's default, failed writes give 0.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/ui_profile.h"
#include "tests/support/file_kinds.h"
#include "tests/support/test_files.h"

namespace {

class Profile : public testing::Test {
protected:
    // The open profile outlives a test, so it is closed here.
    // WithoutAProfileReadsGiveDefaultsAndWritesFail relies on that: it opens nothing itself.
    void TearDown() override { UiProfileClose(); }
};

TEST_F(Profile, WritesReachTheFileAtOnceAndReadBack) {
    ASSERT_EQ(UiProfileOpen("profile/Gpstune.INI"), 1);
    EXPECT_EQ(UiProfileGetInt("Communications", "Port", 2), 2) << "no file yet: the default";
    EXPECT_EQ(UiProfileWriteInt("Communications", "Port", 5), 1);
    EXPECT_EQ(UiProfileWriteString("Window size", "Rect", "0008 0016 0708 0516"), 1);
    EXPECT_EQ(UiProfileWriteString("Recent File List", "File1", "C:\\cfg\\base.cfg"), 1);
    EXPECT_EQ(ReadWholeFile("profile/Gpstune.INI"),
              "[Communications]\nPort=5\n[Window size]\nRect=0008 0016 0708 0516\n"
              "[Recent File List]\nFile1=C:\\cfg\\base.cfg\n");

    // After closing and reopening, the values can come only from the file. Port then reads 5, not
    // the default 2.
    UiProfileClose();
    ASSERT_EQ(UiProfileOpen("profile/Gpstune.INI"), 1);
    EXPECT_EQ(UiProfileGetInt("Communications", "Port", 2), 5);
    EXPECT_EQ(UiProfileGetString("Window size", "Rect", ""), "0008 0016 0708 0516");
    EXPECT_EQ(UiProfileGetString("Recent File List", "File1", ""), "C:\\cfg\\base.cfg");
}

TEST_F(Profile, ReadsAHandWrittenFileWithoutRegardToCase) {
    WriteWholeFile("hand.INI",
                   "[communications]\nPORT=3\nManualBaudRate=x7\n; a comment\n[Window Size]\nmax=1\n");
    ASSERT_EQ(UiProfileOpen("hand.INI"), 1);
    struct Case {
        const char* legend;
        const char* section;
        const char* key;
        int defaultValue;
        int expected;
    };
    const Case cases[] = {
        {"section and key in other cases", "Communications", "Port", 0, 3},
        {"not a number: 0", "Communications", "ManualBaudRate", 9, 0},
        {"missing key: the default", "Communications", "AutoBaudRate", 5, 5},
        {"section name with a blank", "Window size", "max", 0, 1},
        {"missing section: the default", "Settings", "PreviewPages", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiProfileGetInt(c.section, c.key, c.defaultValue), c.expected) << c.legend;
    }
}

TEST_F(Profile, WithoutAProfileReadsGiveDefaultsAndWritesFail) {
    EXPECT_EQ(UiProfileGetString("Communications", "Port", "2"), "2");
    EXPECT_EQ(UiProfileWriteInt("Communications", "Port", 1), 0);
}

TEST_F(Profile, AWriteThatCannotReachTheFileFails) {
    WriteWholeFile("blocker", "a file where the profile's folder should be");
    // Opening succeeds although the parent of the path is a regular file; the failure appears only
    // when a write needs the folder.
    ASSERT_EQ(UiProfileOpen("blocker/Gpstune.INI"), 1);
    EXPECT_EQ(UiProfileWriteInt("Communications", "Port", 1), 0);
}

// A profile that is a named pipe (whose open would wait for a writer), a directory or
// a device reads as empty and refuses writes at once, staying what it was.
TEST_F(Profile, OnlyARegularFileIsReadOrReplaced) {
    // The order of the kinds matters below: index 0 is the named pipe, 2 a symbolic link and 3 a
    // regular file.
    const std::vector<FileKind> kinds = MakeFileKinds("Gpstune", "[Communications]\nPort=4\n");
    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.legend);
        ASSERT_EQ(UiProfileOpen(kind.path), 1);
        // No expected result is -1, so a call that did not run cannot pass for a default or a
        // refusal.
        int port = -1;
        int written = -1;
        EXPECT_TRUE(EndsWithoutWaiting(
            [&] {
                port = UiProfileGetInt("Communications", "Port", 2);
                written = UiProfileWriteInt("Communications", "Port", 5);
            },
            {kinds[0].path}));
        EXPECT_EQ(port, kind.regular ? 4 : 2);
        EXPECT_EQ(written, kind.regular ? 1 : 0);
    }
    EXPECT_EQ(ReadWholeFile(kinds[3].path), "[Communications]\nPort=5\n");
    struct stat status {};
    // lstat looks at the entry itself and not at a link's target, so a pipe or link replaced by a
    // regular file would be noticed.
    EXPECT_TRUE(lstat(kinds[0].path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_TRUE(lstat(kinds[2].path.c_str(), &status) == 0 && S_ISLNK(status.st_mode));
}

TEST_F(Profile, DefaultPathIsUnderTheConfigFolder) {
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(UiProfileDefaultPath("Gpstune"), "/tmp/xdg/kvrxtn/Gpstune.INI");
    // Without the variable the path falls back to .config. Only its end is compared, as the home
    // folder differs between machines.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(UiProfileDefaultPath("Gpstune").EndsWith("/.config/kvrxtn/Gpstune.INI"));
}

}  // namespace
