#!/usr/bin/env bash
# Headless runs of the profile editor and the generated objects: a handle is dragged (also below
# the editor), the view is dragged to turn a segment, the segment switches, all three generated
# objects are shown, and the built-in heart is subdivided and saved.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" ball.3ds

# 1000 x 800 screen: a 600 x 700 view, the panel at (600, 0), the editor at (600, 300).
run() { "$bin" --headless --screen 1000x800 --seed 9 "$@"; }

cat > profile.trv <<'SCRIPT'
key F2            # hrt
key F2            # tetr
key F2            # r.s.
frame
dump editor editor0.raw
dump frame rs0.raw
ldown 612 315     # path end 0 at (15, 15): its square covers columns 10..14, rows 13..17
move 700 400      # to (100, 100)
frame
dump editor editor1.raw
move 650 790      # below the editor image: (50, 490)
lup 650 790
frame
dump editor editor2.raw
dump frame rs1.raw
ldown 100 100     # a press outside the editor turns the current segment
move 150 180
lup 150 180
frame
dump frame rs2.raw
key F9            # segment 1
frame
dump frame rs3.raw
key F2            # pipe
frame
dump frame pipe.raw
key F2            # r.sp
frame
dump frame rsp.raw
dump editor editor3.raw
key F2            # file
frame
dump frame file.raw
key F2            # hrt
key D             # displaced by the stripes, then subdivided twice
key T
key T
key F8            # object.asc and object.3ds of the twice subdivided heart
SCRIPT
run --script profile.trv ball.3ds

python3 - <<'PY'
import struct
def load(name, w, h):
    return struct.unpack(f"<{w * h}I", open(name, "rb").read())
def editor(name):
    return load(name, 400, 400)
def frame(name):
    return load(name, 600, 700)
def at(img, x, y, w=400):
    return img[y * w + x]
def path_end0(img, left, top):
    """The 5 x 5 square of path end 0 (id 0xfd, cyan), crossed at most by the path line."""
    pixels = [at(img, x, y) for x in range(left, left + 5) for y in range(top, top + 5)]
    return set(pixels) <= {0xfd00ffff, 0x0000ff00} and pixels.count(0xfd00ffff) >= 15

e0, e1, e2, e3 = (editor(f"editor{i}.raw") for i in range(4))
assert path_end0(e0, 10, 13), "path end 0 before the drag"
assert path_end0(e1, 95, 98), "path end 0 after the drag to (100, 100)"
assert at(e1, 12, 15) != 0xfd00ffff, "the old square is gone"
# Below the image the square is clamped to the bottom (y 395: rows 393..397) ...
assert path_end0(e2, 45, 393), "path end 0 dragged below the editor"
# ... and the path line from (50, 490) to (30, 30) is cut at the bottom row: its pixels in
# the image are green, and there are some in the bottom row.
assert any(at(e2, x, 399) == 0x0000ff00 for x in range(30, 51)), "path line cut at the bottom"
for e in (e0, e1, e2, e3):
    assert sum(p == 0xff1f1f1f for p in e) > 150000, "background"
    assert sum(p == 0x00ffffff for p in e) >= 20, "curve samples"
    assert 15 <= sum(p == 0xfe00ffff for p in e) <= 25, "path end 1"
    for k in range(8): # every control point square, 25 pixels unless covered by another
        assert 0 < sum(p == (k << 24) + 0xff0000 for p in e) <= 25, f"control point {k}"

GREEN = 0x0000ff00
frames = {n: frame(f"{n}.raw") for n in ("rs0", "rs1", "rs2", "rs3", "pipe", "rsp", "file")}
for n, f in frames.items():
    green = sum(p == GREEN for p in f)
    lit = sum(1 for p in f if p & 0xffffff and p != GREEN)
    assert lit > 5000, f"{n}: the object is drawn ({lit} pixels)"
    if n == "file":
        assert green == 0, "no segment outline for the file"
    else:
        assert green > 100, f"{n}: the current segment is outlined ({green} pixels)"
for a, b in (("rs0", "rs1"), ("rs1", "rs2"), ("rs2", "rs3"), ("rs3", "pipe"), ("pipe", "rsp")):
    assert frames[a] != frames[b], f"{a} and {b} differ"
# The view drag changed only the outline's segment: switching segments moves the outline.
outline = lambda f: {i for i, p in enumerate(f) if p == GREEN}
assert outline(frames["rs2"]) != outline(frames["rs3"])
PY

head -c 300 object.asc | grep -q "Tri-mesh, Vertices:  [0-9]* Faces:  1744"
echo "headless profile: ok"
