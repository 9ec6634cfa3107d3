#!/usr/bin/env bash
# The label strip of the real window on a virtual X server: the frame information right of the
# model's label, read back from the screen with the program's font, and key P, whose
# screenshot the strip names for a moment. Usage: desktop_strip.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"
font="$here/../../src/app/panel_font.cpp"
sphere="$PWD/samples/sphere.3ds" # 258 vertices, 512 faces
figures='^[0-9]+\.[0-9]{2} ms  [0-9]+ fps  258 vertices  512 faces$'

# strip_reads NAME PATTERN: screenshots until the strip's information matches (20 s at most).
strip_reads() {
    for _ in $(seq 100); do
        desktop_shot "$wid" "$1"
        text="$(python3 "$here/desktop_image.py" text "$scratch/$1.ppm" 306 10 "$font")"
        [[ "$text" =~ $2 ]] && return 0
        sleep 0.2
    done
    fail "the strip reads \"$text\", not $2"
    return 1
}

cd "$scratch" # screenshots go to the current folder
desktop_run strip --screen 1200x700 "$sphere"
if ! wid="$(desktop_window "Trivolta SSE2")"; then
    fail "no window titled \"Trivolta SSE2\" appeared"
    desktop_finish
fi

echo "== the frame information right of the label"
strip_reads figures "$figures"
label="$(python3 "$here/desktop_image.py" text "$scratch/figures.ppm" 10 10 "$font")"
[ "$label" = "Flat Shading" ] || fail "the model's label reads \"$label\""
fps="$(sed -E 's/.*  ([0-9]+) fps.*/\1/' <<< "$text")"
[ "$fps" -ge 1 ] && [ "$fps" -le 500 ] || fail "$fps frames per second with a 2 ms sleep per frame"

echo "== key P writes trivolta-1.png and the strip says so, then shows the figures again"
desktop_keys "$wid" p
strip_reads saved '^saved trivolta-1\.png$'
python3 - "$here" <<'PY' || fail "trivolta-1.png is not the 800 x 600 view"
import sys
sys.path.insert(0, sys.argv[1])
import png_rgb
w, h, rows = png_rgb.read("trivolta-1.png")
assert (w, h) == (800, 600), (w, h)
assert any(any(row) for row in rows[250:350]), "nothing drawn in the middle rows"
PY
strip_reads back "$figures"

desktop_keys "$wid" Escape
desktop_expect_exit "Escape" 0
desktop_finish
