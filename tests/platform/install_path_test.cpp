/*
 * Checks how Windows-style paths below \QN\KVRXTN are turned into paths in the data folder, and
 * how that folder is found. KVRXTN_HOME is the shared state: the fixture's tests set or unset it,
 * and the fixture puts it back because the shipped-files test at the end reads it from the
 * environment. Files and folders made here are relative to the working directory.
 */
#include "platform/install_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class InstallPath : public testing::Test {
protected:
    void SetUp() override {
        const char* home = getenv("KVRXTN_HOME");
        // Kept as a copy, because a later setenv may invalidate the pointer that getenv returned.
        savedHome_ = home != nullptr ? home : "";
    }
    void TearDown() override { setenv("KVRXTN_HOME", savedHome_.c_str(), 1); }

private:
    std::string savedHome_;
};

TEST_F(InstallPath, WindowsPathsUnderTheInstallFolderMapToTheDataFolder) {
    setenv("KVRXTN_HOME", "/opt/kvrxtn/data", 1);
    struct Case {
        const char* legend;
        const char* windowsPath;
        const char* path;
    };
    // The folder prefix matches without regard to case and with either slash, and a drive letter
    // is dropped. The rest keeps its case, since the target file system may tell VMX from vmx.
    const Case cases[] = {
        {"help text", "\\QN\\KVRXTN\\VMX\\VmxHelp.txt", "/opt/kvrxtn/data/VMX/VmxHelp.txt"},
        {"manual with blanks", "\\QN\\KVRXTN\\Docs\\KVR4TN User Manual.pdf",
         "/opt/kvrxtn/data/Docs/KVR4TN User Manual.pdf"},
        {"drive letter and other case", "c:\\qn\\kvrxtn\\VMX\\Calibrate\\TrmHelp.txt",
         "/opt/kvrxtn/data/VMX/Calibrate/TrmHelp.txt"},
        {"forward slashes", "/QN/KVRXTN/VMX/VmxHelpIniSyntax.txt", "/opt/kvrxtn/data/VMX/VmxHelpIniSyntax.txt"},
    };
    for (const Case& c : cases) {
        char path[256] = "";
        EXPECT_EQ(PlatformInstallPath(c.windowsPath, path, sizeof path), 1) << c.legend;
        EXPECT_STREQ(path, c.path) << c.legend;
    }
}

TEST_F(InstallPath, OtherPathsAndShortBuffersAreRefused) {
    setenv("KVRXTN_HOME", "/opt/kvrxtn/data", 1);
    struct Case {
        const char* legend;
        const char* windowsPath;
        // The size counts the terminator: /opt/kvrxtn/data/a.txt has 22 characters, so 22 bytes
        // are refused and the call after the loop succeeds with 23.
        int size;
        int error;
    };
    const Case cases[] = {
        {"another folder", "\\WINDOWS\\Fonts\\Lcb_____.ttf", 256, EINVAL},
        {"a name that only starts like the folder", "\\QN\\KVRXTNX\\a.txt", 256, EINVAL},
        {"the folder alone, no separator", "\\QN\\KVRXTN", 256, EINVAL},
        {"relative", "QN\\KVRXTN\\a.txt", 256, EINVAL},
        {"null", nullptr, 256, EINVAL},
        {"result one byte too long", "\\QN\\KVRXTN\\a.txt", 22, ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        char path[256] = "untouched";
        int error = 0;
        EXPECT_EQ(PlatformInstallPath(c.windowsPath, path, c.size, &error), 0) << c.legend;
        EXPECT_EQ(error, c.error) << c.legend;
    }
    char path[256];
    EXPECT_EQ(PlatformInstallPath("\\QN\\KVRXTN\\a.txt", path, 23), 1) << "exactly fits";
}

TEST_F(InstallPath, WithoutKvrxtnHomeTheFolderIsFoundNextToTheProgram) {
    unsetenv("KVRXTN_HOME");
    const std::string root = std::filesystem::absolute("tree").string();
    std::filesystem::create_directories("tree/bin");
    // tree/data must not exist yet. The first search would otherwise find VMX/../data and never
    // show the fallback to the folder beside the program.
    std::filesystem::create_directories("tree/VMX/data");
    char folder[512] = "";
    // Voltwin itself is never created; the search works from the folder part of the path.
    ASSERT_EQ(PlatformFindDataFolder((root + "/VMX/Voltwin").c_str(), folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), root + "/VMX/data") << "<program folder>/data";
    std::filesystem::create_directories("tree/data");
    ASSERT_EQ(PlatformFindDataFolder((root + "/bin/Voltwin").c_str(), folder, sizeof folder), 1);
    EXPECT_EQ(std::string(folder), root + "/bin/../data") << "<program folder>/../data comes first";
    // With KVRXTN_HOME still unset, this call has to search from the running test program.
    ASSERT_EQ(PlatformDataFolder(folder, sizeof folder), 1);
    // Compares the folders themselves and not their spelling, as the found path may contain "..".
    // KVRXTN_SOURCE_DIR must be set, because a std::string cannot be built from null.
    EXPECT_TRUE(std::filesystem::equivalent(folder, std::string(getenv("KVRXTN_SOURCE_DIR")) + "/data"))
        << "a test program in the build tree finds the source tree's data folder: " << folder;
}

}  // namespace

namespace {

TEST(ShippedFiles, AreWhereTheProgramsLookForThem) {
    // Tests run with KVRXTN_HOME set to the source tree's data folder.
    for (const char* windowsPath : {"\\QN\\KVRXTN\\VMX\\VmxHelp.txt", "\\QN\\KVRXTN\\VMX\\VmxHelpIniSyntax.txt",
                                    "\\QN\\KVRXTN\\Docs\\KVR4TN User Manual.pdf"}) {
        char path[512] = "";
        ASSERT_EQ(PlatformInstallPath(windowsPath, path, sizeof path), 1) << windowsPath;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        // The size limit catches an empty or stub file that would pass the check above.
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
}

}  // namespace
