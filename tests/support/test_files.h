// File helpers for tests: whole-file reads and writes, golden files, time zones.
#pragma once

#include <string>

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);
// Path of a file under the source tree's tests/ folder (golden files, fixtures).
std::string TestDataPath(const std::string& relative);

// Sets TZ for the life of the object and restores the old zone after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::string previous_;
    bool hadPrevious_;
};
