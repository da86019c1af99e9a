// File-backed registry store standing in for HKEY_LOCAL_MACHINE.
//
// The store file is named by the environment variable KVRXTN_REGISTRY, else it
// is $XDG_CONFIG_HOME/kvrxtn/registry (or ~/.config/kvrxtn/registry). Its text:
//
//   ; comment
//   [System\CurrentControlSet\Services\QnKvrXtn\Parameters]
//   "QnKvrXtn0"="\\??\\KVRSIM0"
//   "Raw"=hex:5c,3f,3f
//
// A quoted value is a string stored with its terminating zero ("\\" and "\""
// escape a backslash and a quote); a hex: value is stored byte for byte, with no
// terminator. Key paths and value names compare without regard to case.
// Writers lock "<store>.lock" and replace the store by renaming a finished temporary
// file, so concurrent writers and readers never see half a file.
//
// Every function returns 0 or a Windows error number (platform/win_error.h).
#pragma once

#include <cstdint>

struct PlatformRegKey;

// Path of the store file in use.
const char* PlatformRegistryPath();

// Why the last call that failed on the store file failed, in words: for a file that
// cannot be parsed (1009) the line and what is wrong ("line 3: missing closing quote"),
// for one that cannot be read or written the system's reason ("No such file or directory").
const char* PlatformRegistryProblem();

// Opens a key for reading: a snapshot of its values. 2 when the key is absent.
int PlatformRegOpenKey(const char* keyPath, PlatformRegKey** key);
// Reads a value. *size is the room in data on entry and the value's size on return;
// 2 for a missing value, 234 when the value is larger than the room (nothing copied).
int PlatformRegQueryValue(const PlatformRegKey* key, const char* name, uint8_t* data, uint32_t* size);
void PlatformRegCloseKey(PlatformRegKey* key);

// Sets a string value, creating the key and the store file when needed.
int PlatformRegSetString(const char* keyPath, const char* name, const char* value);
// Deletes a value; a key left without values is removed. 2 when the value is absent.
int PlatformRegDeleteValue(const char* keyPath, const char* name);
