/*
 * Small helpers that report file errors as test failures without stopping the test, and a guard
 * that switches the time zone.
 */
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

std::string TestDataPath(const std::string& relative) {
    const char* root = std::getenv("KVRXTN_SOURCE_DIR");
    // Without the variable, the path is relative to the current folder.
    return std::string(root != nullptr ? root : ".") + "/tests/" + relative;
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    hadPrevious_ = old != nullptr;
    if (hadPrevious_) previous_ = old;
    setenv("TZ", zone, 1);
    // The C library keeps the zone it last parsed, so tzset must follow each change of TZ, here
    // and on restoring.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (hadPrevious_)
        setenv("TZ", previous_.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
