#!/usr/bin/env bash
# Installs what is missing, builds Trivolta and starts the viewer on a sample object.
# Arguments are passed to the program (for example --screen 1280x800, or another object file).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$top/build" --target trivolta
if [ $# -eq 0 ]; then
  set -- "$top/samples/sphere.3ds"
fi
exec "$top/build/trivolta" "$@"
