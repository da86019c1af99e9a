/*
 * Exercises the steps before a settings file is parsed: choosing its path, taking the file name
 * out of it, checking a channel's places against its digits, and sending messages to the host.
 * VmxIniChoose works on the global gVmxSettings, so the tests plant an old path there first and
 * then see whether it was replaced or kept. A recorder object must be alive during a call for its
 * messages to be compared afterwards.
 */
#include <sys/stat.h>

#include "tests/vmx/vmx_fixture.h"

namespace {

void SetIniFile(const char* path) {
    snprintf(gVmxSettings.IniFile, VMX_TEXT_SIZE, "%s", path);
}

TEST(SettingsChoose, WithoutAPathTheDefaultFileIsWritten) {
    VmxRecorder recorder;
    // A file left by an earlier run would hide a failure to write it. The result is ignored, as
    // there may be nothing to remove.
    remove("VmxSetupDefault.ini");
    SetIniFile("old.ini");
    // The result is 2 when defaults are saved and used, 1 when the given path is accepted and 0
    // when it is refused.
    EXPECT_EQ(VmxIniChoose(nullptr), 2);
    EXPECT_STREQ(gVmxSettings.IniFile, "VmxSetupDefault.ini");
    EXPECT_STREQ(gVmxSettings.IniFileName, "VmxSetupDefault.ini");
    EXPECT_EQ(VmxMessages(),
              (std::vector<VmxSentMessage>{{1, 0,
                                            "No ini file       \n\n  ... saving settings to default ini file\n"
                                            "  ... running with defaults\n"}}));
    EXPECT_EQ(ReadWholeFile("VmxSetupDefault.ini"), ReadWholeFile(TestDataPath("vmx/golden/VmxSetupDefault.ini")));
}

TEST(SettingsChoose, AGivenPath) {
    WriteWholeFile("exists.ini", "");
    ASSERT_TRUE(mkdir("sub", 0755) == 0 || errno == EEXIST);
    WriteWholeFile("sub/nested.ini", "");
    // A path longer than the 255-character field, to a file that exists.
    std::string longPath = ".";
    // Each pass adds 61 characters, so the path grows 1, 62, 123, 184, 245, 306, and the file name
    // brings it to 315. The file really exists, so a refusal can only come from the length.
    while (longPath.size() < 250) {
        longPath += "/" + std::string(60, 'd');
        mkdir(longPath.c_str(), 0755);
    }
    longPath += "/long.ini";
    WriteWholeFile(longPath, "");
    ASSERT_GT(longPath.size(), 255u);

    struct Case {
        const char* legend;
        std::string path;
        int result;
        const char* iniFile;
        const char* iniFileName;
        std::vector<VmxSentMessage> messages;
    };
    const Case cases[] = {
        {"existing file", "exists.ini", 1, "exists.ini", "exists.ini", {}},
        {"existing file in a folder", "sub/nested.ini", 1, "sub/nested.ini", "nested.ini", {}},
        {"missing file", "missing.ini", 0, "old/kept.ini", "kept.ini",
         {{2, 1, "ini file missing.ini does not exist     \n\n   Try again or run with no ini file"}}},
        {"path longer than the field", longPath, 0, "old/kept.ini", "kept.ini",
         {{2, 1,
           ("ini file path longer than 255 characters     \n\n   Try again with a shorter path:\n" + longPath)
               .substr(0, 255)}}},
    };
    for (const Case& c : cases) {
        VmxRecorder recorder;
        // Only IniFile is planted here. The refused cases still expect kept.ini as IniFileName, so
        // the name is derived from the kept path even when the new one is refused.
        SetIniFile("old/kept.ini");
        EXPECT_EQ(VmxIniChoose(c.path.c_str()), c.result) << c.legend;
        EXPECT_STREQ(gVmxSettings.IniFile, c.iniFile) << c.legend;
        EXPECT_STREQ(gVmxSettings.IniFileName, c.iniFileName) << c.legend;
        EXPECT_EQ(VmxMessages(), c.messages) << c.legend;
    }
}

TEST(SettingsChoose, FileNamePart) {
    struct Case {
        const char* legend;
        const char* path;
        const char* name;
    };
    // A backslash, a slash and a colon each end the folder part, whatever the platform.
    const Case cases[] = {
        {"drive, folders, name and extension", "C:\\QN\\KVRXTN\\VMX\\setup.ini", "setup.ini"},
        {"Linux folders", "/home/lab/vmx/setup.ini", "setup.ini"},
        {"drive and name", "d:setup.ini", "setup.ini"},
        {"name only", "setup.ini", "setup.ini"},
        {"folder only", "data/", ""},
        {"empty path", "", ""},
    };
    for (const Case& c : cases) {
        // VmxFileNamePart is given no size, so the caller's buffer must hold VMX_TEXT_SIZE
        // characters; longer names are cut to 255.
        char name[VMX_TEXT_SIZE] = "junk";
        EXPECT_EQ(VmxFileNamePart(c.path, name), 1) << c.legend;
        EXPECT_STREQ(name, c.name) << c.legend;
    }
    char name[VMX_TEXT_SIZE];
    EXPECT_EQ(VmxFileNamePart(nullptr, name), 0);
    EXPECT_EQ(VmxFileNamePart("a", nullptr), 0);
    const std::string longName(300, 'n');
    EXPECT_EQ(VmxFileNamePart(longName.c_str(), name), 1);
    EXPECT_EQ(std::string(name), longName.substr(0, 255));
}

TEST(SettingsChoose, PlacesAndDigits) {
    struct Case {
        int places;
        int digits;
        int valid;
    };
    // The cases fit this rule: places 1 to 10, digits 0 to 6, and with any digits at all at least
    // two places more than digits, for a leading digit and the point. So 8 with 6 is valid and 7
    // with 6 is not, while 1 with 0 needs no point.
    const Case cases[] = {
        {7, 5, 1}, {8, 3, 1}, {1, 0, 1}, {2, 1, 0}, {3, 2, 0}, {11, 0, 0},
        {7, 6, 0}, {8, 6, 1}, {10, 6, 1}, {0, 0, 0}, {5, -1, 0}, {10, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VmxPlacesDigitsValid(c.places, c.digits), c.valid) << "places " << c.places << ", digits " << c.digits;
}

TEST(SettingsChoose, MessagesAreCutToTheScratchText) {
    VmxRecorder recorder;
    const std::string longText(400, 'm');
    VmxMessageSend(3, 0, "%s", longText.c_str());
    EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{{3, 0, longText.substr(0, 255)}}));
    // This comes last, because without a function nothing more can be recorded and only the
    // scratch text is left to check.
    gVmxState.MessageFunction = nullptr;
    VmxMessageSend(2, 1, "no host %d", 1);
    EXPECT_STREQ(MessageScratch, "no host 1") << "formatted even without a message function";
}

}  // namespace
