#!/usr/bin/env bash
# The profile editor in the real window on a virtual X server: not painted while the file is
# current, shown at the bottom right once a generated object is chosen, and a path end dragged
# with the mouse is drawn where it was dropped. Usage: desktop_editor.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"
# Screen 1200 x 800: the editor at client (800, 300) .. (1199, 699), below the panel.
ex=800 ey=300
background=0x1f1f1f cyan=0x00ffff

desktop_run editor --screen 1200x800 "$object"
if ! wid="$(desktop_window "Trivolta SSE2")"; then
    fail "no window titled \"Trivolta SSE2\" appeared"
    desktop_finish
fi
desktop_shot_when "$wid" start 802 2 0x00ff00

echo "== with the file current the editor area is not painted"
[ "$(count_pixels start $ex $ey 1199 699 $background)" -eq 0 ] || fail "editor pixels while the file is current"

echo "== a generated object shows the editor"
desktop_keys "$wid" F2 F2 F2
# Path end 0 at (15, 15): its cyan square covers columns 10..14 and rows 13..17.
desktop_shot_when "$wid" shown $((ex + 2)) $((ey + 2)) $background
[ "$(count_pixels shown $ex $ey 1199 699 $background)" -gt 150000 ] || fail "the editor background is not shown"
[ "$(count_pixels shown $((ex + 10)) $((ey + 13)) $((ex + 14)) $((ey + 17)) $cyan)" -ge 10 ] ||
    fail "path end 0 is not drawn at (15, 15)"

echo "== a path end dragged with the mouse is drawn where it was dropped"
press=""
for x in 10 11 12 13 14; do
    for y in 13 15 17; do
        if [ "$(python3 "$here/desktop_image.py" pixel "$scratch/shown.ppm" $((ex + x)) $((ey + y)))" = $cyan ]; then
            press="$((ex + x)) $((ey + y))"
            break 2
        fi
    done
done
if [ -n "$press" ]; then
    # The handle goes to the pointer's editor point: the square then lies left of (200, 200).
    set -- $press
    dx=$(($1 - ex - 15)) dy=$(($2 - ey - 15))
    xdotool mousemove --window "$wid" $press mousedown 1
    sleep 0.2
    xdotool mousemove --window "$wid" $((ex + 200 + dx)) $((ey + 200 + dy))
    sleep 0.2
    xdotool mouseup 1
    moved=""
    for _ in $(seq 100); do
        desktop_shot "$wid" dragged
        if [ "$(count_pixels dragged $((ex + 195 + dx)) $((ey + 198 + dy)) $((ex + 199 + dx)) $((ey + 202 + dy)) $cyan)" -ge 10 ]; then
            moved=1
            break
        fi
        sleep 0.2
    done
    [ -n "$moved" ] || fail "path end 0 is not drawn where it was dropped"
    [ "$(count_pixels dragged $((ex + 10)) $((ey + 13)) $((ex + 14)) $((ey + 17)) $cyan)" -lt 10 ] ||
        fail "path end 0 is still drawn at (15, 15)"
else
    fail "no cyan pixel of path end 0 to press on"
fi

desktop_keys "$wid" Escape
desktop_expect_exit "Escape with the editor shown" 0
desktop_finish
