#!/usr/bin/env bash
# Makes the Wine prefix of the Windows tests in the build folder, once.
# Usage: wine_prefix.sh PREFIX
set -euo pipefail
source "$(dirname "$0")/wine_env.bash"
wine_setup "$1"
if [ -f "$WINEPREFIX/system.reg" ]; then
    echo "prefix $WINEPREFIX is there"
    exit 0
fi
mkdir -p "$WINEPREFIX"
env -u DISPLAY -u WAYLAND_DISPLAY "$wine" wineboot --init > "$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; exit 1; }
wine_stop
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot made no prefix"; cat "$WINEPREFIX.log"; exit 1; }
echo "prefix $WINEPREFIX made"
