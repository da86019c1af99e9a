// The scangen program: its options, exit statuses and the sizes of what it writes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

// Runs the scangen program as a child process for a table of option lists and compares its exit
// status and the byte size of the file it leaves with expected values. The size comes from stat,
// with -1 standing for a file that isn't there, so a rejected command line has to leave nothing
// behind. The rows use different file names, which keeps a file left by one row from being
// measured in another.
int64_t FileSize(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

TEST(ScangenProgramTest, OptionsAndTheFilesTheyWrite) {
    // Sizes are a fixed part plus a part per point: 2 seconds at rate 10 make 20 points, so c.asc
    // has 165 + 20 * 137 = 2905 bytes.
    const struct {
        const char* legend;
        std::vector<std::string> arguments;
        int status;
        const char* file;
        int64_t size;  // -1: no file
    } cases[] = {
        {"fw_hex with LF", {"--format", "fw_hex", "--lf", "--points", "3", "a.asc"}, 0, "a.asc", 158 + 3 * 129},
        {"fw_debug header lines", {"--format", "fw_debug", "--header-lines", "20,30", "--points", "2", "b.asc"}, 0,
         "b.asc", 20 + 19 + 30 + 2 * 163},
        {"seconds at a rate", {"--seconds", "2", "--rate", "10", "--wave", "ramp", "--digital", "5", "c.asc"}, 0, "c.asc",
         165 + 20 * 137},
        {"unknown wave", {"--wave", "triangle", "d.asc"}, 2, "d.asc", -1},
        {"header lines need fw_debug", {"--header-lines", "20", "e.asc"}, 2, "e.asc", -1},
        {"header line shorter than its end", {"--format", "fw_debug", "--header-lines", "2", "f.asc"}, 2, "f.asc", -1},
        {"negative points", {"--points", "-1", "g.asc"}, 2, "g.asc", -1},
        {"digital word out of range", {"--digital", "16", "h.asc"}, 2, "h.asc", -1},
        {"no file", {"--points", "5"}, 2, "", -1},
    };
    for (const auto& c : cases) {
        ChildProcess program(SCANGEN_PATH, c.arguments);
        EXPECT_EQ(program.Stop(0), c.status) << c.legend;
        // The last row has an empty name, so there is nothing to measure.
        if (*c.file != '\0') {
            EXPECT_EQ(FileSize(c.file), c.size) << c.legend;
        }
    }
    ChildProcess help(SCANGEN_PATH, {"--help"});
    EXPECT_EQ(help.ReadLine(), "usage: scangen [options] FILE");
    EXPECT_EQ(help.Stop(0), 0);
}

}  // namespace
