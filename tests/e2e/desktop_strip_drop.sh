#!/usr/bin/env bash
# The label strip of the real window on a virtual X server: the frame information right of the
# model's label, read back from the screen with the program's font; key P, whose screenshot the
# strip names for a moment; and files dropped on the window as a file manager drops them, seen
# in the strip's counts and in the object that "save obj." writes.
# Usage: desktop_strip_drop.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"
font="$here/../../src/app/panel_font.cpp"
samples="$PWD/samples"
sphere="$samples/sphere.3ds" # 258 vertices, 512 faces
figures='^[0-9]+\.[0-9]{2} ms  [0-9]+ fps  258 vertices  512 faces$'
# python3-xlib is a package of the system's interpreter.
xpython=/usr/bin/python3
[ -x "$xpython" ] || xpython=python3
"$xpython" -c 'import Xlib' 2> /dev/null || { fail "python3-xlib is not installed"; desktop_finish; }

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

# drop_files NAME FILE...: drops the files on the window; the counts then read as NAME says.
drop_files() {
    "$xpython" "$here/xdnd_drop.py" "$wid" "${@:2}" > "$scratch/$1.drop" 2>&1 || fail "drop $1: $(cat "$scratch/$1.drop")"
}
# saved_counts: "save obj." (F8), then the vertex and face counts of the object.3ds it wrote.
saved_counts() {
    rm -f object.3ds
    desktop_keys "$wid" F8
    for _ in $(seq 100); do [ -s object.3ds ] && break; sleep 0.1; done
    python3 -c 'import struct, sys
d = open("object.3ds", "rb").read()
i = d.index(struct.pack("<H", 0x4110)); j = d.index(struct.pack("<H", 0x4120))
print(struct.unpack_from("<H", d, i + 6)[0], struct.unpack_from("<H", d, j + 6)[0])'
}

echo "== a dropped file becomes the object"
drop_files tetrahedron "$samples/tetrahedron.3ds"
strip_reads tetrahedron ' ms  [0-9]+ fps  4 vertices  4 faces$'
[ "$(saved_counts)" = "4 4" ] || fail "after the drop, object.3ds holds $(saved_counts) vertices and faces"

echo "== a file that cannot be used shows the error box and the object stays"
printf 'nothing here' > junk.asc
drop_files junk junk.asc
if box="$(desktop_window Error)"; then
    sleep 0.3
    desktop_close_box "$box" "the error box for the unusable file"
else
    fail "no box titled \"Error\" for the unusable file"
fi
strip_reads kept ' ms  [0-9]+ fps  4 vertices  4 faces$'
grep -q "junk.asc: not a usable 3DS or ASC object" "$scratch/strip.stderr" || fail "no reason on standard error"

echo "== of several files dropped at once, the first is opened"
drop_files several "$samples/cube.asc" junk.asc
strip_reads several ' ms  [0-9]+ fps  8 vertices  12 faces$'
sleep 0.5
! xwininfo -root -tree | grep -q '"Error": ' || fail "the second file of the drop was opened too"

desktop_keys "$wid" Escape
desktop_expect_exit "Escape" 0
desktop_finish
