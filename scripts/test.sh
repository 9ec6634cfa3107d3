#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows program under Wine, and the
# object-reader fuzzers for a bounded time.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-60}"

"$top/scripts/install-deps.sh" --tests

echo "== build and test (release)"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

echo "== build and test (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVOLTA_SANITIZE=ON > /dev/null
cmake --build "$top/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"

echo "== build the Windows program (mingw-w64) and test it under Wine"
"$top/scripts/build-windows.sh" "$top/build-windows" -DTRIVOLTA_NATIVE_PROGRAM="$top/build/trivolta"
ctest --test-dir "$top/build-windows" --output-on-failure -j "$jobs"

if [ -x "$top/fuzz/run.sh" ]; then
  echo "== fuzz the object readers (${fuzz_seconds} s each)"
  "$top/fuzz/run.sh" "$top/build-fuzz" "$fuzz_seconds"
fi
echo "== all tests passed"
