#!/usr/bin/env bash
# The panel as a user drives it in a headless run: clicks, slid-off presses and hotkeys seen
# in the panel dumps, the zoom seen in the frame, saving, and going back to the loaded file.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
font="$here/../../src/app/panel_font.cpp"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" ball.3ds

# 1000 x 700 screen: a 600 x 600 view, the panel at client x 600..999.
run() { "$bin" --headless --screen 1000x700 --seed 7 "$@"; }
panel() { python3 "$here/panel_reference.py" "$@"; }

# Panel points: "rotary" (640, 10), "mot. blur" (640, 30), "zoom out" (640, 70),
# "save obj." (640, 190), "cur object" (770, 50).
cat > panel.trv <<'SCRIPT'
ldown 640 10
dump panel held.raw
lup 640 30
dump panel slid.raw
ldown 770 50
lup 685 20
dump panel rotary.raw
key F2
key F2
key 0x0
click 640 30
key F12
dump panel final.raw
SCRIPT
run --script panel.trv ball.3ds
panel held.raw "$font" pressed=rotary
panel slid.raw "$font"
panel rotary.raw "$font" rotary=1
panel final.raw "$font" rotary=2 "cur object=2" "mot. blur=0"

# Zoom out scales the picture by 0.8.
cat > zoom.trv <<'SCRIPT'
key F11
frame
dump frame before.raw
click 640 70
frame
dump frame after.raw
SCRIPT
run --script zoom.trv ball.3ds
python3 - <<'PY'
import struct
def extent(path):
    px = struct.unpack("<360000I", open(path, "rb").read())
    xs = [i % 600 for i, p in enumerate(px) if p & 0xffffff]
    return max(xs) - min(xs) + 1
a, b = extent("before.raw"), extent("after.raw")
assert abs(b / a - 0.8) < 0.02, (a, b)
PY

# "save obj." writes both files into the current folder; both read back.
printf 'frame\nclick 640 190\n' > save.trv
run --script save.trv ball.3ds
python3 - <<'PY'
import struct
data = open("object.3ds", "rb").read()
v, f = 266, 528  # the ball of mesh3ds.py
assert len(data) == 41 + 12 * v + 8 * f, len(data)
assert struct.unpack_from("<HI", data, 0) == (0x4D4D, len(data))
text = open("object.asc", "rb").read()
assert text.startswith(b"Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n"), text[:60]
assert b"Tri-mesh, Vertices:  266 Faces:  528 \r\n" in text
PY
for saved in object.3ds object.asc; do
  printf 'frame\ndump frame %s.raw\n' "$saved" > back.trv
  run --script back.trv "$saved"
  python3 "$here/check_dump.py" "$saved.raw" 600 600 filled
done

# A file that cannot be written is reported and the run goes on to the other one.
mkdir -p blocked/object.asc
(cd blocked && run --script ../save.trv ../ball.3ds 2> err.txt)
grep -q "object.asc" blocked/err.txt
test -s blocked/object.3ds

# Round the "cur object" options back to "file": the loaded object again, drawn the same.
cat > again.trv <<'SCRIPT'
key F11
frame
dump frame first.raw
key F2
key F2
key F2
key F2
key F2
key F2
frame
dump frame again.raw
dump panel again-panel.raw
SCRIPT
run --script again.trv ball.3ds
cmp first.raw again.raw
panel again-panel.raw "$font" "run / stop=0"
echo "panel clicks: ok"
