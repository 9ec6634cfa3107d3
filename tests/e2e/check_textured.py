"""Checks a frame of the texture-mapped model drawn with the coordinate texture of
raw_texture.py: python3 check_textured.py FILE WIDTH HEIGHT SHIFT.

The object is the unit ball seen at rotation angle 0 with the "p.xy" projection, so the texel
at screen pixel (sx, sy) should be u = 256 + 256 (sx - cx) / zoom and v likewise from sy, with
cx, cy the view centre and zoom = height / 2. SHIFT is how many columns the texture has been
dragged to the right since it was loaded: the texel found there is then u - SHIFT. Every
pixel must be a texel of the coordinate texture with its alpha 0."""
import struct
import sys

path, width, height, shift = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
px = struct.unpack(f"<{width * height}I", open(path, "rb").read())
cx, cy, zoom = width // 2, height // 2, height // 2
checked = worst = 0
for i, p in enumerate(px):
    if p == 0:
        continue
    sx, sy = i % width, i // width
    b, g, r, a = p & 255, p >> 8 & 255, p >> 16 & 255, p >> 24
    assert a == 0 and r & 0x80 and r < 0x84, f"{path}: pixel {sx},{sy} = {p:#010x} is no texel"
    u, v = b | (r & 1) << 8, g | (r >> 1 & 1) << 8
    eu = 256 + 256 * (sx - cx) / zoom - shift
    ev = 256 + 256 * (sy - cy) / zoom
    if shift and eu < shift + 4:
        continue  # the columns the drag uncovered repeat the old left border
    worst = max(worst, abs(u - eu), abs(v - ev))
    checked += 1
assert checked > 0.6 * 3.14159 * zoom * zoom, f"{path}: only {checked} pixels drawn"
assert worst <= 4, f"{path}: a texel is {worst:.1f} away from the projection"
print(f"{path}: texture ok, {checked} pixels within {worst:.1f} texels")
