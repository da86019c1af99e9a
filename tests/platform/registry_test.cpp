/*
 * Checks the registry substitute, a text file of [key] lines and named values that KVRXTN_REGISTRY
 * points to. The fixture gives each of its tests a store of its own. Tests write through
 * PlatformRegSetString or place text in the file directly, then read back through Query or compare
 * the file's bytes, so both the calls and the file format are pinned. The path test at the end
 * stands outside the fixture and restores the environment itself.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/win_error.h"
#include "tests/support/test_files.h"

namespace {

const char kKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests that share a working directory do not meet in one
        // store. A file left by an earlier run is removed, because some tests start from a missing
        // store.
        path = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".registry";
        remove(path.c_str());
        setenv("KVRXTN_REGISTRY", path.c_str(), 1);
    }

    // Reads a value of kKey: the Windows error, and the bytes when found.
    static int Query(const char* keyPath, const char* name, std::string* bytes, uint32_t room = 256) {
        // The key is closed on both the found and the failed path of the value query, and bytes
        // stays as it was unless the query succeeds. An open that fails leaves nothing to close.
        PlatformRegKey* key = nullptr;
        int error = PlatformRegOpenKey(keyPath, &key);
        if (error != 0) return error;
        uint8_t data[512];
        // Goes in as the room in the buffer and comes back as the value's length. room must not
        // exceed the 512 bytes of data.
        uint32_t size = room;
        error = PlatformRegQueryValue(key, name, data, &size);
        PlatformRegCloseKey(key);
        if (error == 0) bytes->assign(reinterpret_cast<char*>(data), size);
        return error;
    }

    std::string path;
};

TEST_F(RegistryTest, NamesCompareWithoutCaseAndStringsKeepTheirTerminator) {
    ASSERT_EQ(PlatformRegSetString(kKey, "QnKvrXtn0", "\\??\\KVRSIM0"), 0);
    std::string bytes;
    EXPECT_EQ(Query("system\\currentcontrolset\\services\\qnkvrxtn\\PARAMETERS", "QNKVRXTN0", &bytes), 0);
    // The text has 11 characters; the twelfth byte is the stored terminator, which the explicit
    // length takes from the literal.
    EXPECT_EQ(bytes, std::string("\\??\\KVRSIM0", 12));
    ASSERT_EQ(PlatformRegSetString(kKey, "qnkvrxtn0", "\\??\\OTHER"), 0) << "replaces, whatever the case";
    // The value keeps the spelling of its first write, QnKvrXtn0, although the second used lower
    // case. Backslashes are doubled inside quoted text but not in the key line.
    EXPECT_EQ(ReadWholeFile(path), std::string("; KVRxTN registry store\n\n[") + kKey +
                                       "]\n\"QnKvrXtn0\"=\"\\\\??\\\\OTHER\"\n");
}

TEST_F(RegistryTest, MissingThingsAndSmallBuffersGiveWindowsErrors) {
    std::string bytes;
    EXPECT_EQ(Query(kKey, "QnKvrXtn0", &bytes), PLATFORM_ERROR_FILE_NOT_FOUND) << "no store file";
    ASSERT_EQ(PlatformRegSetString(kKey, "QnKvrXtn0", "0123456789"), 0);
    EXPECT_EQ(Query("Other\\Key", "QnKvrXtn0", &bytes), PLATFORM_ERROR_FILE_NOT_FOUND) << "no such key";
    EXPECT_EQ(Query(kKey, "QnKvrXtn1", &bytes), PLATFORM_ERROR_FILE_NOT_FOUND) << "no such value";
    // Ten digits and the terminator make 11 bytes, so 10 is the largest room that fails and 11 the
    // smallest that works.
    EXPECT_EQ(Query(kKey, "QnKvrXtn0", &bytes, 10), PLATFORM_ERROR_MORE_DATA) << "11 bytes into 10";
    EXPECT_EQ(Query(kKey, "QnKvrXtn0", &bytes, 11), 0);
    EXPECT_EQ(PlatformRegDeleteValue(kKey, "QnKvrXtn1"), PLATFORM_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(PlatformRegDeleteValue(kKey, "QNKVRXTN0"), 0);
    EXPECT_EQ(Query(kKey, "QnKvrXtn0", &bytes), PLATFORM_ERROR_FILE_NOT_FOUND) << "the emptied key is gone";
}

TEST_F(RegistryTest, HexValuesAndEscapesSurviveARewrite) {
    WriteWholeFile(path, "; hand-written\n[A\\B]\n  \"Raw\"=hex:5c,3F,00,ff\n\"Quote \\\"q\\\"\"=\"a\\\\b\"\n\"Empty\"=hex:\n");
    // Adding a value before anything is queried makes the reads below see the store after the
    // writer has been over the hand-written text.
    ASSERT_EQ(PlatformRegSetString("A\\B", "New", "x"), 0);
    std::string bytes;
    EXPECT_EQ(Query("A\\B", "Raw", &bytes), 0);
    // A hex value is returned byte for byte, with its embedded zero and no terminator added. The
    // quoted value below does gain one: a\b is 3 characters and reads as 4 bytes.
    EXPECT_EQ(bytes, std::string("\x5c\x3f\x00\xff", 4));
    EXPECT_EQ(Query("A\\B", "quote \"Q\"", &bytes), 0);
    EXPECT_EQ(bytes, std::string("a\\b", 4));
    // A value of no bytes is still found: the result is success with length 0, not a missing
    // value.
    EXPECT_EQ(Query("A\\B", "Empty", &bytes), 0);
    EXPECT_EQ(bytes, "");
}

TEST_F(RegistryTest, MalformedStoreIsReportedWithLine) {
    struct Case {
        const char* legend;
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"value before any key", "\"A\"=\"b\"\n", "line 1: value before the first [key] line"},
        {"unquoted value name", "[K]\n\nA=\"b\"\n", "line 3: expected [key] or \"name\"=value"},
        {"missing =", "[K]\n\"A\" \"b\"\n", "line 2: expected = after the value name"},
        {"open quote", "[K]\n\"A\"=\"b\n", "line 2: missing closing quote"},
        {"bad escape", "[K]\n\"A\"=\"\\n\"\n", "line 2: unknown escape (only \\\\ and \\\" are allowed)"},
        {"bad hex digit", "[K]\n\"A\"=hex:5g\n", "line 2: hex value needs two hexadecimal digits per byte"},
        {"hex without commas", "[K]\n\"A\"=hex:5c3f\n", "line 2: hex bytes must be separated by commas"},
        {"text after the value", "[K]\n\"A\"=\"b\" c\n", "line 2: unexpected text after the value"},
        {"empty key", "[]\n", "line 1: a key line must be [path] with a non-empty path"},
        {"unknown value kind", "[K]\n\"A\"=dword:1\n", "line 2: expected a quoted string or hex: after ="},
    };
    for (const Case& c : cases) {
        WriteWholeFile(path, c.text);
        PlatformRegKey* key = nullptr;
        EXPECT_EQ(PlatformRegOpenKey("K", &key), PLATFORM_ERROR_BADDB) << c.legend;
        EXPECT_STREQ(PlatformRegistryProblem(), c.problem) << c.legend;
        // A writer must refuse a store it cannot parse, since rewriting it would drop the lines it
        // did not understand. The comparison below shows that the bytes are unchanged.
        EXPECT_EQ(PlatformRegSetString("K", "A", "b"), PLATFORM_ERROR_BADDB) << c.legend << ": a writer keeps the file";
        EXPECT_EQ(ReadWholeFile(path), c.text) << c.legend;
    }
}

TEST_F(RegistryTest, StoreThatCannotBeWrittenSaysWhy) {
    WriteWholeFile("plain-file", "");
    ASSERT_EQ(mkdir("folder", 0700), 0);
    struct Case {
        const char* legend;
        const char* store;
        int error;
        const char* problem;
    };
    // The first two causes share one Windows error, so only the problem text tells them apart.
    const Case cases[] = {
        {"no files can be made beside it", "/proc/version", PLATFORM_ERROR_FILE_NOT_FOUND, "No such file or directory"},
        {"a file where its folder should be", "plain-file/registry", PLATFORM_ERROR_FILE_NOT_FOUND, "Not a directory"},
        {"a folder in its place", "folder", PLATFORM_ERROR_GEN_FAILURE, "Is a directory"},
    };
    for (const Case& c : cases) {
        setenv("KVRXTN_REGISTRY", c.store, 1);
        EXPECT_EQ(PlatformRegSetString(kKey, "QnKvrXtn0", "\\??\\KVRSIM0"), c.error) << c.legend;
        EXPECT_STREQ(PlatformRegistryProblem(), c.problem) << c.legend;
    }
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 6;
    constexpr int kValuesEach = 15;
    // Separate processes, not threads, so the store must be protected between programs. Without
    // that, two writers could read the same old file and the later one would wipe out the other's
    // value.
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            int failures = 0;
            for (int v = 0; v < kValuesEach; ++v) {
                const std::string name = "W" + std::to_string(w) + "V" + std::to_string(v);
                // Adds 1 for each failed write. The sum is at most 15, so it fits in an exit
                // status.
                failures += PlatformRegSetString(kKey, name.c_str(), name.c_str()) != 0;
            }
            // Leaves the child at once, so that it neither runs the rest of the test nor flushes
            // output buffers copied from the parent.
            _exit(failures);
        }
    }
    // All writers must have ended before the 90 values are counted, or a late one would look lost.
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    for (int w = 0; w < kWriters; ++w) {
        for (int v = 0; v < kValuesEach; ++v) {
            const std::string name = "W" + std::to_string(w) + "V" + std::to_string(v);
            std::string bytes;
            EXPECT_EQ(Query(kKey, name.c_str(), &bytes), 0) << name << " lost";
            EXPECT_EQ(bytes, name + '\0');
        }
    }
}

TEST(RegistryPath, EnvironmentThenConfigFolderThenHome) {
    const char* saved[3] = {getenv("KVRXTN_REGISTRY"), getenv("XDG_CONFIG_HOME"), getenv("HOME")};
    // Copies the texts before the environment changes; the pointers then only tell whether a
    // variable was set, so that an unset one is unset again and not left empty.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    // Each step removes the source that won before, which lets the next one in the order show.
    setenv("KVRXTN_REGISTRY", "/x/store", 1);
    EXPECT_STREQ(PlatformRegistryPath(), "/x/store");
    unsetenv("KVRXTN_REGISTRY");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_STREQ(PlatformRegistryPath(), "/cfg/kvrxtn/registry");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_STREQ(PlatformRegistryPath(), "/home/u/.config/kvrxtn/registry");
    const char* names[3] = {"KVRXTN_REGISTRY", "XDG_CONFIG_HOME", "HOME"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i] != nullptr)
            setenv(names[i], keep[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
