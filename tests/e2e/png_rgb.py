"""Reads the 8-bit RGB PNGs that the program writes: read(path) -> (width, height, rows), each
row a bytes object of width * 3 (red, green, blue). Only what the program's writer produces
(no interlace, filter 0 on every row) is accepted."""
import struct
import zlib


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 2, 0), f"{path}: {header}"
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    assert len(raw) == stride * height, f"{path}: {len(raw)} bytes of pixels"
    rows = []
    for y in range(height):
        assert raw[y * stride] == 0, f"{path}: row {y} filter {raw[y * stride]}"
        rows.append(raw[y * stride + 1:(y + 1) * stride])
    return width, height, rows
