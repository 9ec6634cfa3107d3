"""Checks a raw 32-bit frame dump: python3 check_dump.py FILE WIDTH HEIGHT KIND.

KIND nodes: white opaque points near the centre; lines: green lines; filled: a lit, opaque,
round silhouette centred in the view, black outside it. The textured kinds expect the start-up
stripes (white 0xffffffff and red 0x00ff0000) on the texture:
  stripes: filled with the two stripe colours, texels copied whole;
  bumped: filled (a few black pixels allowed) with opaque environment texels;
  modulated: filled, the stripes times the light: opaque, red stripes with blue and green 0;
  products: filled (a few black pixels allowed), texels times the opaque environment map:
            alpha 0xfe on white stripes, 0 with only red on red stripes;
  shaded-lines: lines of several colours with alpha 0;
  env-lines: lines of several opaque environment colours;
  texture-lines: lines in exactly the two stripe colours."""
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
filled = kind in ("filled", "stripes", "bumped", "modulated", "products")
# Lines and nodes miss the border rows that the guard and the strict node test leave out; the
# texture-mapped model drops the faces with a coordinate of 512 at the right and bottom rims.
slack = 3 if filled and kind != "stripes" else height * 0.03
assert abs(cx - width // 2) <= slack and abs(cy - height // 2) <= slack, f"{path}: centred at {cx},{cy}"
# The object is scaled into the unit cube and zoomed by ViewHeight / 2: about ViewHeight wide.
extent = max(max(xs) - min(xs), max(ys) - min(ys))
assert abs(extent - height) <= height * 0.08, f"{path}: extent {extent} for a view {height} high"
colours = {p for p in px if p & 0xffffff}
WHITE, RED = 0xffffffff, 0x00ff0000
alpha = lambda p: p >> 24
only_red = lambda p: p & 0xffff == 0
if kind == "nodes":
    assert colours == {0xffffffff}, f"{path}: node colours {sorted(colours)[:5]}"
elif kind == "lines":
    assert colours == {0x0000ff00}, f"{path}: line colours {sorted(colours)[:5]}"
elif kind == "texture-lines":
    assert colours == {WHITE, RED}, f"{path}: line colours {sorted(colours)[:5]}"
elif kind in ("shaded-lines", "env-lines"):
    want = 0 if kind == "shaded-lines" else 0xff
    assert all(alpha(p) == want for p in colours), f"{path}: alpha other than {want:#x}"
    assert len(colours) > 3, f"{path}: only {len(colours)} colours"
else:
    assert len(colours) > 3 or kind == "stripes", f"{path}: only {len(colours)} colours: not lit"
    if kind in ("filled", "bumped"):
        assert all(alpha(p) == 0xff for p in colours), f"{path}: alpha 0xff expected"
    elif kind == "stripes":
        assert colours == {WHITE, RED}, f"{path}: colours {sorted(colours)[:5]}"
    elif kind == "modulated":
        assert all(alpha(p) == 0xff for p in colours), f"{path}: alpha 0xff expected"
        assert any(only_red(p) for p in colours) and any(not only_red(p) for p in colours), f"{path}: no stripes"
    else:
        bad = [p for p in colours if not (alpha(p) == 0xfe or (alpha(p) == 0 and only_red(p)))]
        assert not bad, f"{path}: not a stripe times an opaque texel: {[hex(p) for p in bad[:5]]}"
        assert any(alpha(p) == 0 for p in colours) and any(alpha(p) == 0xfe for p in colours), f"{path}: no stripes"
    # A filled disc: the centre row is covered across the silhouette (the bumped lookup may
    # leave a few pixels black).
    row = [px[int(cy) * width + x] for x in range(min(xs) + 3, max(xs) - 3)]
    covered = sum(1 for p in row if p & 0xffffff)
    need = len(row) if kind in ("filled", "stripes") else 0.9 * len(row)
    assert covered >= need, f"{path}: {len(row) - covered} holes in the centre row"
    assert px[0] == 0 and px[-1] == 0, f"{path}: background not black"
print(f"{path}: {kind} ok, {len(lit)} pixels, {len(colours)} colours")
