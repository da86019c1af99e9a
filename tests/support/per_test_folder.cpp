// Runs every test in a fresh folder of its own under the program's working
// folder, so that tests of one program, run in parallel by ctest, never share
// the files that the libraries write into the current folder.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class PerTestFolder : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override {
        base_ = std::filesystem::current_path();
        std::string name = std::string(info.test_suite_name()) + "." + info.name();
        for (char& c : name)
            if (c == '/') c = '_';
        const std::filesystem::path folder = base_ / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void OnTestEnd(const testing::TestInfo&) override { std::filesystem::current_path(base_); }

    std::filesystem::path base_;
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestFolder);
    return true;
}();

}  // namespace
