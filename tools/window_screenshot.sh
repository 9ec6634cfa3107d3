#!/usr/bin/env bash
# Writes the README's picture of the window: the program on a virtual X server, a 900 x 760
# screen, the sample sphere turned into the generated "r.s." object in the Gouraud-textured
# model, the rotation stopped, the whole client area taken with ImageMagick.
#
#   tools/window_screenshot.sh OUT.png [TRIVOLTA]      (TRIVOLTA defaults to build/trivolta)
#
# Needs Xvfb, xdotool, x11-utils and imagemagick (./scripts/install-deps.sh --tests).
set -euo pipefail
out=$(realpath -m "$1")
bin=$(realpath -m "${2:-build/trivolta}")
top="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d)"
failures=0
source "$top/tests/e2e/desktop_lib.bash"
trap 'desktop_cleanup; rm -rf "$scratch"' EXIT
desktop_start_x 1200x900x24
desktop_run shot --screen 900x760 --seed 3 "$top/samples/sphere.3ds"
wid="$(desktop_window "Trivolta SSE2")" || { echo "no window appeared" >&2; exit 1; }
sleep 1
# "r.s.", the Gouraud-textured model, one third of a turn, then stop.
desktop_keys "$wid" F2 F2 F2 space space space space space
sleep 1.5
desktop_keys "$wid" F11
sleep 1
xdotool mousemove --window "$wid" 899 789
import -window "$wid" -depth 8 "$scratch/shot.png"
convert "$scratch/shot.png" -strip -define png:compression-level=9 "$out"
desktop_keys "$wid" Escape
desktop_wait_exit 10
echo "wrote $out"
