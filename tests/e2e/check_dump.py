"""Checks a raw 32-bit frame dump: python3 check_dump.py FILE WIDTH HEIGHT KIND.

KIND nodes: white opaque points near the centre; lines: green lines; filled: a lit, opaque,
round silhouette centred in the view, black outside it."""
import struct
import sys

path, width, height, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
data = open(path, "rb").read()
assert len(data) == width * height * 4, f"{path}: {len(data)} bytes, expected {width * height * 4}"
px = struct.unpack(f"<{width * height}I", data)
lit = [(i % width, i // width) for i, p in enumerate(px) if p & 0xffffff]
assert lit, f"{path}: nothing drawn"
xs = [x for x, _ in lit]
ys = [y for _, y in lit]
cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
# Lines and nodes miss the border rows that the guard and the strict node test leave out.
slack = 3 if kind == "filled" else height * 0.03
assert abs(cx - width // 2) <= slack and abs(cy - height // 2) <= slack, f"{path}: centred at {cx},{cy}"
# The object is scaled into the unit cube and zoomed by ViewHeight / 2: about ViewHeight wide.
extent = max(max(xs) - min(xs), max(ys) - min(ys))
assert abs(extent - height) <= height * 0.08, f"{path}: extent {extent} for a view {height} high"
colours = {p for p in px if p & 0xffffff}
if kind == "nodes":
    assert colours == {0xffffffff}, f"{path}: node colours {sorted(colours)[:5]}"
elif kind == "lines":
    assert colours == {0x0000ff00}, f"{path}: line colours {sorted(colours)[:5]}"
else:
    assert all(p >> 24 == 0xff for p in colours), f"{path}: triangles write alpha 0xff"
    assert len(colours) > 3, f"{path}: only {len(colours)} colours: not lit"
    # A filled disc: the centre row is covered across the silhouette.
    row = [px[int(cy) * width + x] for x in range(min(xs) + 3, max(xs) - 3)]
    assert all(p & 0xffffff for p in row), f"{path}: holes in the centre row"
    assert px[0] == 0 and px[-1] == 0, f"{path}: background not black"
print(f"{path}: {kind} ok, {len(lit)} pixels, {len(colours)} colours")
