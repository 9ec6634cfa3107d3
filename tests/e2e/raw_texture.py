"""Writes RAW textures for the end-to-end tests: python3 raw_texture.py KIND PATH [SIZE].

KIND coords: every texel names its own position, blue = column & 255, green = row & 255,
red = 0x80 | column >> 8 | (row >> 8) << 1 (so no texel is black). KIND grey: every texel 0x40.
SIZE (default 786432) cuts or pads the file; padding bytes are 0xee."""
import sys

kind, path = sys.argv[1], sys.argv[2]
size = int(sys.argv[3]) if len(sys.argv) > 3 else 512 * 512 * 3
out = bytearray()
for y in range(512):
    for x in range(512):
        if kind == "coords":
            out += bytes((x & 255, y & 255, 0x80 | x >> 8 | (y >> 8) << 1))
        else:
            out += b"\x40\x40\x40"
out = out[:size] + b"\xee" * max(0, size - len(out))
open(path, "wb").write(out)
