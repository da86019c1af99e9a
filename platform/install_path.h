// Where the files that the programs open are installed.
//
// The programs name them by Windows paths under "\QN\KVRXTN\" (the help
// texts, the manual). Here they live in the project's data folder: the folder
// named by $KVRXTN_HOME, else "<program folder>/../data" or
// "<program folder>/data" when that folder exists, else the source tree's
// data folder (for programs run from a build tree).
#pragma once

// The data folder for the running program, without a trailing '/'.
// Returns 1, or 0 when no folder was found or it does not fit in size.
int PlatformDataFolder(char* folder, int size);

// The same search for the program file at programPath.
int PlatformFindDataFolder(const char* programPath, char* folder, int size);

// Maps "\QN\KVRXTN\rest" (an optional drive letter before it, any case, '\'
// or '/' as separators) to "<data folder>/rest" with '/' separators.
// Returns 1, or 0 with *error EINVAL for a path not under \QN\KVRXTN\, ENOENT
// when there is no data folder, ENAMETOOLONG when the result does not fit.
int PlatformInstallPath(const char* windowsPath, char* path, int size, int* error = nullptr);
