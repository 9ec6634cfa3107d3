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
# On a busy machine this has once failed at once, with no output. A failed first start is tried
# again from a stopped server, once, and each failed try shows its status and output.
for try in 1 2; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$wine" wineboot --init > "$WINEPREFIX.log" 2>&1 || status=$?
    wine_stop
    [ "$status" -ne 0 ] || break
    echo "wineboot (try $try) ended with status $status:"
    cat "$WINEPREFIX.log"
    [ "$try" -lt 2 ] || exit 1
    sleep 1
done
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot made no prefix"; cat "$WINEPREFIX.log"; exit 1; }
echo "prefix $WINEPREFIX made"
