#!/usr/bin/env bash
# Cross-builds the Windows program with Debian's mingw-w64 (installed if missing): one statically
# linked trivolta.exe that runs on Windows 10 or 11 without any further DLL.
# Usage: scripts/build-windows.sh [BUILD_DIR [CMAKE_OPTIONS...]]   (default build-windows)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build-windows}"
shift || true
"$top/scripts/install-deps.sh" --windows
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" "$@" > /dev/null
cmake --build "$build" -j "$(nproc)"
echo "built $build/trivolta.exe"
