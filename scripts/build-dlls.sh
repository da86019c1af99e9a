#!/usr/bin/env bash
# Cross-builds Qnkit.dll and Qnparm.dll for 32-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-i686, installed by scripts/install-deps.sh) and checks their
# export and import tables. The DLLs cannot be run here.
#   scripts/build-dlls.sh [build folder]      (default: build-dlls)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-dlls}

command -v i686-w64-mingw32-g++ >/dev/null || { echo "i686-w64-mingw32-g++ not found: run scripts/install-deps.sh" >&2; exit 1; }
cmake -S "$root/support/windows" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/support/windows/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)"
"$root/tests/exports/check_dll.sh" i686-w64-mingw32-objdump "$build/Qnkit.dll" "$root/support/helper/qnkit.exports" 24
"$root/tests/exports/check_dll.sh" i686-w64-mingw32-objdump "$build/Qnparm.dll" "$root/support/iniparse/qnparm.exports" 20
