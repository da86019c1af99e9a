/*
 * Finds the folder of installed files and maps Windows paths under one fixed prefix into it.
 * PlatformInstallPath measures the prefix and asks PlatformDataFolder for the folder; that reads
 * where the running program lies and lets PlatformFindDataFolder try the candidates in order.
 * Nothing is cached, so a changed environment or folder takes effect at the next call.
 */
#include "platform/install_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int CopyOut(const std::string& text, char* out, int size) {
    // The terminating zero needs a place too: four characters require a size of 5. A text that
    // does not fit is refused whole and out stays as it was.
    if (out == nullptr || size <= 0 || static_cast<int>(text.size()) >= size) return 0;
    snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
    return 1;
}

// Length of the "[X:]\QN\KVRXTN\" prefix of path, or 0 when it has none.
size_t InstallPrefixLength(const char* path) {
    size_t i = 0;
    if (isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') i = 2;
    for (const char* part : {"QN", "KVRXTN"}) {
        // A path that ends early fails here or in the letter comparison at its terminating zero,
        // so nothing beyond it is read.
        if (path[i] != '\\' && path[i] != '/') return 0;
        ++i;
        for (const char* p = part; *p != '\0'; ++p, ++i) {
            if (toupper(static_cast<unsigned char>(path[i])) != *p) return 0;
        }
    }
    if (path[i] != '\\' && path[i] != '/') return 0;
    // For "C:\QN\KVRXTN\a.txt", i is 2 + 3 + 7 = 12 at the last separator, so the rest starts at
    // 13.
    return i + 1;
}

}  // namespace

int PlatformFindDataFolder(const char* programPath, char* folder, int size) {
    const char* home = getenv("KVRXTN_HOME");
    // This setting is final: the folder is not checked for existence, and a name too long for the
    // buffer gives 0 without trying the other places.
    if (home != nullptr && home[0] != '\0') return CopyOut(home, folder, size);
    if (programPath != nullptr) {
        std::string programFolder = programPath;
        const size_t slash = programFolder.rfind('/');
        programFolder = slash == std::string::npos ? "." : programFolder.substr(0, slash);
        for (const char* candidate : {"/../data", "/data"}) {
            if (IsFolder(programFolder + candidate)) return CopyOut(programFolder + candidate, folder, size);
        }
    }
    if (IsFolder(KVRXTN_SOURCE_DATA_DIR)) return CopyOut(KVRXTN_SOURCE_DATA_DIR, folder, size);
    return 0;
}

int PlatformDataFolder(char* folder, int size) {
    char program[4096];
    // readlink adds no terminating zero, so one byte is held back for it.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return PlatformFindDataFolder(nullptr, folder, size);
    program[length] = '\0';
    return PlatformFindDataFolder(program, folder, size);
}

int PlatformInstallPath(const char* windowsPath, char* path, int size, int* error) {
    const size_t prefix = windowsPath != nullptr ? InstallPrefixLength(windowsPath) : 0;
    int code = 0;
    char folder[4096];
    if (prefix == 0) {
        code = EINVAL;
    } else if (!PlatformDataFolder(folder, sizeof folder)) {
        code = ENOENT;
    } else {
        std::string mapped = std::string(folder) + "/" + (windowsPath + prefix);
        for (char& c : mapped) {
            if (c == '\\') c = '/';
        }
        if (!CopyOut(mapped, path, size)) code = ENAMETOOLONG;
    }
    if (code != 0 && error != nullptr) *error = code;
    return code == 0 ? 1 : 0;
}
