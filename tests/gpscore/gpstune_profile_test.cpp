/*
 * Checks where the profile is looked for, what its keys give when there is no file, and how a file
 * written by hand survives changes. The environment and the open profile are shared by the whole
 * process, so the fixture closes the one and clears the other after each test. A test that reads
 * or writes keys names the file first and then opens it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gpstune/core/gpstune_profile.h"
#include "platform/ini_profile.h"
#include "tests/support/test_files.h"

namespace {

class Profile : public testing::Test {
protected:
    void TearDown() override {
        IniProfileClose();
        unsetenv("GPSTUNE_PROFILE");
    }
};

TEST_F(Profile, TheFileIsNamedByTheEnvironmentOrLivesInTheConfigFolder) {
    setenv("GPSTUNE_PROFILE", "elsewhere/mine.ini", 1);
    EXPECT_EQ(GpstuneProfilePath(), "elsewhere/mine.ini");
    unsetenv("GPSTUNE_PROFILE");
    // With GPSTUNE_PROFILE gone the path falls back to the configuration folder. TearDown does not
    // clear this variable, so the test does it itself.
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(GpstuneProfilePath(), "/tmp/xdg/kvrxtn/Gpstune.INI");
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Profile, WithoutAFileEveryKeyGivesItsDefault) {
    setenv("GPSTUNE_PROFILE", "none/Gpstune.INI", 1);
    ASSERT_EQ(OpenGpstuneProfile(), 1);
    struct Row {
        const char* section;
        const char* key;
        int defaultValue;
        int expected;
    };
    // The expected numbers are written out beside the constants, so changing a default makes its
    // row fail.
    const Row rows[] = {
        {PROFILE_COMMUNICATIONS, PROFILE_PORT, PROFILE_PORT_DEFAULT, 2},
        {PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_SELECT, PROFILE_MANUAL_BAUD_SELECT_DEFAULT, 0},
        {PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_RATE, PROFILE_MANUAL_BAUD_RATE_DEFAULT, 3},
        {PROFILE_COMMUNICATIONS, PROFILE_AUTO_BAUD_RATE, PROFILE_AUTO_BAUD_RATE_DEFAULT, 5},
        {PROFILE_COMMUNICATIONS, PROFILE_DISPLAY_ATTEMPTS, PROFILE_DISPLAY_ATTEMPTS_DEFAULT, 0},
        {PROFILE_WINDOW_SIZE, PROFILE_WINDOW_ICON, PROFILE_WINDOW_ICON_DEFAULT, 0},
        {PROFILE_WINDOW_SIZE, PROFILE_WINDOW_MAX, PROFILE_WINDOW_MAX_DEFAULT, 0},
        {PROFILE_WINDOW_SIZE, PROFILE_WINDOW_TOOL, PROFILE_WINDOW_TOOL_DEFAULT, 1},
        {PROFILE_WINDOW_SIZE, PROFILE_WINDOW_STATUS, PROFILE_WINDOW_STATUS_DEFAULT, 1},
        {PROFILE_SETTINGS, PROFILE_PREVIEW_PAGES, PROFILE_PREVIEW_PAGES_DEFAULT, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IniProfileGetInt(row.section, row.key, row.defaultValue), row.expected) << row.key;
    }
    EXPECT_EQ(ReadProfilePort(), 2);
    EXPECT_EQ(IniProfileGetString(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_RECT, ""), "");
    EXPECT_EQ(RecentFileKey(1), "File1");
    EXPECT_EQ(IniProfileGetString(PROFILE_RECENT_FILES, RecentFileKey(PROFILE_RECENT_FILE_COUNT), ""), "");
}

TEST_F(Profile, AWriteKeepsTheRestOfAHandWrittenFileAndItsLineEnds) {
    // The section is in capitals and the key in small letters with blanks around it, yet both must
    // be found under their usual names.
    const std::string before =
        "; written by hand\r\n[Window size]\r\nRect=0008 0016 0708 0516\r\n\r\n"
        "[COMMUNICATIONS]\r\n  port = 4 \r\nManualBaudSelect=yes\r\n[Recent File List]\r\nFile1=C:\\cfg\\a.cfg\r\n";
    WriteWholeFile("Gpstune.INI", before);
    setenv("GPSTUNE_PROFILE", "Gpstune.INI", 1);
    ASSERT_EQ(OpenGpstuneProfile(), 1);
    EXPECT_EQ(ReadProfilePort(), 4);
    // The default 1 applies to an absent key; text that is no number gives 0 instead.
    EXPECT_EQ(IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_SELECT, 1), 0) << "not a number: 0";
    EXPECT_EQ(IniProfileGetString(PROFILE_RECENT_FILES, "file1", ""), "C:\\cfg\\a.cfg");

    // The three writes cover three cases: a key that exists has its line replaced, a new key goes
    // to the end of its section, and a new section goes to the end of the file.
    EXPECT_EQ(WriteProfilePort(12), 1);
    EXPECT_EQ(IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_RATE, 8), 1);
    EXPECT_EQ(IniProfileWriteInt(PROFILE_SETTINGS, PROFILE_PREVIEW_PAGES, 1), 1);
    EXPECT_EQ(ReadWholeFile("Gpstune.INI"),
              "; written by hand\r\n[Window size]\r\nRect=0008 0016 0708 0516\r\n\r\n"
              "[COMMUNICATIONS]\r\nPort=12\r\nManualBaudSelect=yes\r\nManualBaudRate=8\r\n[Recent File List]\r\n"
              "File1=C:\\cfg\\a.cfg\r\n[Settings]\r\nPreviewPages=1\r\n");

    EXPECT_EQ(IniProfileWriteString(PROFILE_RECENT_FILES, "File2", "evil\n[Communications]\nPort=9"), 0)
        << "a line end in a value would make lines of its own";
    // Still 12, so the refused write has not reached the port.
    EXPECT_EQ(ReadProfilePort(), 12);
}

}  // namespace
