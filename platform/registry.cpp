/*
 * Keeps registry keys and values in one text file, read whole for every open and rewritten whole
 * for every change. PlatformRegOpenKey takes one key out of a freshly loaded store, and queries
 * work on that copy until PlatformRegCloseKey frees it, so an open handle does not see later
 * changes. Setting and deleting hand a lambda to UpdateStore, which locks, loads, changes and
 * saves. The path and the last problem text are shared strings, so calls must not overlap between
 * threads.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/registry_text.h"
#include "platform/win_error.h"

struct PlatformRegKey {
    RegistryKey key;
};

namespace {

// Backs the pointer that PlatformRegistryPath returns; the next call that works out the path
// overwrites it.
std::string storePath;
// Worth reading only after a file or format failure: a bad parameter or a value that is not found
// returns its error without setting a text.
std::string lastProblem;

// Records why a file call failed, in words; returns its Windows number.
int FileFailure(int errnoValue) {
    char text[256];
    // This is the GNU strerror_r, which returns the text and may leave the buffer unused, so the
    // result is taken and not the buffer.
    lastProblem = strerror_r(errnoValue, text, sizeof text);
    return PlatformErrorFromErrno(errnoValue);
}

// Creates every missing folder above path.
void MakeParentFolders(const std::string& path) {
    // Results are ignored because most folders exist already; a real failure shows when
    // UpdateStore opens its lock file.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}

// Reads the whole store; a missing file is an empty store.
int LoadStore(RegistryStore* store) {
    const std::string path = PlatformRegistryPath();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        store->keys.clear();
        return errno == ENOENT ? PLATFORM_ERROR_SUCCESS : FileFailure(errno);
    }
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
    // Saved before close, which may change errno.
    const int readErrno = errno;
    close(fd);
    if (got < 0) return FileFailure(readErrno);
    // The error also stops UpdateStore before it saves, so a store that cannot be parsed is not
    // overwritten by a nearly empty one.
    if (!RegistryParse(text, store, &lastProblem)) return PLATFORM_ERROR_BADDB;
    return PLATFORM_ERROR_SUCCESS;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may accept only part of the text; the next round goes on from done.
        ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// Writes the store to a temporary file beside it and renames that over the store.
int SaveStore(const RegistryStore& store) {
    const std::string path = PlatformRegistryPath();
    const std::string temporary = path + ".tmp." + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return FileFailure(errno);
    // The bytes are forced to disk before the rename, so that after a crash the store's name does
    // not lead to a file whose contents were never written.
    bool written = WriteAll(fd, RegistryFormat(store)) && fsync(fd) == 0;
    const int writeErrno = errno;
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        // A failed write has its errno saved from before close; otherwise the rename failed and
        // errno is still its own.
        const int error = FileFailure(written ? errno : writeErrno);
        unlink(temporary.c_str());
        return error;
    }
    return PLATFORM_ERROR_SUCCESS;
}

// Runs change on the store under the writers' lock and saves the result when change returns 0.
template <typename Change>
int UpdateStore(Change change) {
    const std::string path = PlatformRegistryPath();
    MakeParentFolders(path);
    // The lock sits on a file of its own because SaveStore replaces the store by a rename. A lock
    // on the store itself would stay with the old file, and the next writer would lock a different
    // one.
    int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return FileFailure(errno);
    while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    RegistryStore store;
    // Must come after the lock is held: loaded earlier, the store could lack another writer's
    // change, and saving it would undo that change.
    int error = LoadStore(&store);
    if (error == PLATFORM_ERROR_SUCCESS) error = change(store);
    if (error == PLATFORM_ERROR_SUCCESS) error = SaveStore(store);
    // Closing the descriptor releases the lock. The lock file stays in place for the next writer.
    close(lock);
    return error;
}

}  // namespace

const char* PlatformRegistryPath() {
    const char* named = getenv("KVRXTN_REGISTRY");
    if (named != nullptr && named[0] != '\0') {
        storePath = named;
    } else {
        const char* config = getenv("XDG_CONFIG_HOME");
        const char* home = getenv("HOME");
        // A relative folder is passed over in favour of the one under $HOME.
        if (config != nullptr && config[0] == '/')
            storePath = config;
        else
            storePath = std::string(home != nullptr ? home : "") + "/.config";
        storePath += "/kvrxtn/registry";
    }
    return storePath.c_str();
}

const char* PlatformRegistryProblem() { return lastProblem.c_str(); }

int PlatformRegOpenKey(const char* keyPath, PlatformRegKey** key) {
    if (keyPath == nullptr || key == nullptr) return PLATFORM_ERROR_INVALID_PARAMETER;
    *key = nullptr;
    RegistryStore store;
    // No lock is needed to read, since SaveStore swaps in a finished file and a reader gets the
    // old store or the new one.
    int error = LoadStore(&store);
    if (error != PLATFORM_ERROR_SUCCESS) return error;
    RegistryKey* found = RegistryFindKey(store, keyPath);
    if (found == nullptr) return PLATFORM_ERROR_FILE_NOT_FOUND;
    *key = new PlatformRegKey{std::move(*found)};
    return PLATFORM_ERROR_SUCCESS;
}

int PlatformRegQueryValue(const PlatformRegKey* key, const char* name, uint8_t* data, uint32_t* size) {
    if (key == nullptr || name == nullptr || size == nullptr) return PLATFORM_ERROR_INVALID_PARAMETER;
    const RegistryValue* value = RegistryFindValue(key->key, name);
    if (value == nullptr) return PLATFORM_ERROR_FILE_NOT_FOUND;
    // *size is room on entry and the value's full size on return. A value of 6 bytes with room for
    // 4 sets it to 6 and copies nothing; null data asks for the size alone.
    const uint32_t room = *size;
    *size = static_cast<uint32_t>(value->data.size());
    if (data == nullptr) return PLATFORM_ERROR_SUCCESS;
    if (value->data.size() > room) return PLATFORM_ERROR_MORE_DATA;
    if (!value->data.empty()) memcpy(data, value->data.data(), value->data.size());
    return PLATFORM_ERROR_SUCCESS;
}

void PlatformRegCloseKey(PlatformRegKey* key) { delete key; }

int PlatformRegSetString(const char* keyPath, const char* name, const char* value) {
    if (keyPath == nullptr || keyPath[0] == '\0' || name == nullptr || value == nullptr)
        return PLATFORM_ERROR_INVALID_PARAMETER;
    return UpdateStore([&](RegistryStore& store) {
        RegistryKey* key = RegistryFindKey(store, keyPath);
        if (key == nullptr) {
            store.keys.push_back({keyPath, {}});
            // Taken only after push_back, which may move the keys to new memory.
            key = &store.keys.back();
        }
        // The terminating zero is stored as part of the value, so "ab" takes 3 bytes.
        std::vector<uint8_t> data(value, value + strlen(value) + 1);
        RegistryValue* existing = RegistryFindValue(*key, name);
        if (existing != nullptr)
            existing->data = std::move(data);
        else
            key->values.push_back({name, std::move(data)});
        return PLATFORM_ERROR_SUCCESS;
    });
}

int PlatformRegDeleteValue(const char* keyPath, const char* name) {
    if (keyPath == nullptr || name == nullptr) return PLATFORM_ERROR_INVALID_PARAMETER;
    return UpdateStore([&](RegistryStore& store) {
        RegistryKey* key = RegistryFindKey(store, keyPath);
        RegistryValue* value = key != nullptr ? RegistryFindValue(*key, name) : nullptr;
        // The error makes UpdateStore skip the save, so the file is left as it was.
        if (value == nullptr) return PLATFORM_ERROR_FILE_NOT_FOUND;
        // The find functions return pointers into the vectors; subtracting data() gives the index
        // that erase needs.
        key->values.erase(key->values.begin() + (value - key->values.data()));
        // A key goes together with its last value, so opening it afterwards reports that it is not
        // found.
        if (key->values.empty()) store.keys.erase(store.keys.begin() + (key - store.keys.data()));
        return PLATFORM_ERROR_SUCCESS;
    });
}
