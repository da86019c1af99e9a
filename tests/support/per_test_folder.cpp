// Runs every test in a fresh folder of its own, so that tests of one program,
// run in parallel by ctest, never share the files that the libraries write
// into the current folder. The folders live under the system's temporary
// folder; a passing test's folder is removed, a failing one's is kept.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path ScratchRoot() {
    return std::filesystem::temp_directory_path() / ("kvrxtn-tests-" + std::to_string(getuid())) /
           std::to_string(getpid());
}

class PerTestFolder : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override {
        base_ = std::filesystem::current_path();
        std::string name = std::string(info.test_suite_name()) + "." + info.name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = ScratchRoot() / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void OnTestEnd(const testing::TestInfo& info) override {
        std::filesystem::current_path(base_);
        std::error_code ignored;
        if (info.result() != nullptr && info.result()->Passed()) {
            std::filesystem::remove_all(folder_, ignored);
            std::filesystem::remove(folder_.parent_path(), ignored);  // only when empty
        } else {
            std::fprintf(stderr, "test files kept in %s\n", folder_.c_str());
        }
    }

    std::filesystem::path base_;
    std::filesystem::path folder_;
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestFolder);
    return true;
}();

}  // namespace
