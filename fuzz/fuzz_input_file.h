// The fuzz input as a file: the parser reads files only.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Writes the bytes to this process's scratch file (removed at exit) and returns its path.
inline const char* FuzzInputFile(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char name[] = "/tmp/kvrxtn-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) abort();
        close(fd);
        static std::string kept = name;
        atexit([] { unlink(kept.c_str()); });
        return kept;
    }();
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) abort();
    return path.c_str();
}
