// The registry store's text form (see platform/registry.h): parsing and printing,
// pure functions over strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RegistryValue {
    std::string name;
    std::vector<uint8_t> data;
};

struct RegistryKey {
    std::string path;
    std::vector<RegistryValue> values;
};

struct RegistryStore {
    std::vector<RegistryKey> keys;
};

// Parses a store text. On failure returns false and sets problem to "line N: what".
// A key named twice merges; a value named twice keeps the later one.
bool RegistryParse(const std::string& text, RegistryStore* store, std::string* problem);

// Prints a store in the form RegistryParse reads back.
std::string RegistryFormat(const RegistryStore& store);

// ASCII comparison without regard to case, as registry names compare.
bool RegistrySameName(const std::string& a, const char* b);

RegistryKey* RegistryFindKey(RegistryStore& store, const char* path);
RegistryValue* RegistryFindValue(RegistryKey& key, const char* name);
const RegistryValue* RegistryFindValue(const RegistryKey& key, const char* name);
