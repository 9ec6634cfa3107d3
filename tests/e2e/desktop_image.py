#!/usr/bin/env python3
"""Pixel checks on window screenshots (binary PPM, as `import -window ID shot.ppm` writes them).

  desktop_image.py size SHOT                         prints "W H"
  desktop_image.py pixel SHOT X Y                    prints the pixel as 0xRRGGBB
  desktop_image.py only SHOT X0 Y0 X1 Y1 COLOURS [HX0 HY0 HX1 HY1]
                                                     every pixel of the rectangle is one of COLOURS,
                                                     except those of the hole rectangle when given
  desktop_image.py count SHOT X0 Y0 X1 Y1 COLOURS    prints how many pixels of the rectangle are
  desktop_image.py outline SHOT L T R B COLOUR       every pixel of the rectangle's four edges is COLOUR
  desktop_image.py differ SHOT OTHER X0 Y0 X1 Y1     prints how many pixels of the rectangle differ
  desktop_image.py dump SHOT RAW W H X Y             prints how many pixels differ from a raw W x H
                                                     dump of the program shown at (X, Y)
  desktop_image.py digest SHOT X0 Y0 X1 Y1           prints a digest of the rectangle's pixels
  desktop_image.py text SHOT X Y FONT_CPP            prints the text of the black-on-white 8 x 16
                                                     cells from (X, Y) rightwards, read with the
                                                     program's font, up to the first cell that is
                                                     no glyph
  desktop_image.py match SHOT [--hole X0 Y0 X1 Y1] X Y ROWS DUMP.png [X Y ROWS DUMP.png]...
                                                     prints, per area, how many pixels differ from a
                                                     PNG dump of the program shown at (X, Y) and
                                                     stretched to ROWS rows (screen row y shows dump
                                                     row y * height / ROWS, as the window copies it),
                                                     leaving out the pixels of the hole rectangle
  desktop_image.py index OUT DUMP.png...             writes the digests of the dumps' pictures to OUT
  desktop_image.py find SHOT X Y ROWS INDEX          prints the position in INDEX of the dump that the
                                                     area shows (stretched as for match), -1 for none
                                                     or for an area that is no stretched picture
  desktop_image.py alpha RAW WIDTH VALUE             prints "X Y" of the first pixel of a raw dump
                                                     whose alpha byte is VALUE, nothing when none is

Rectangles are inclusive client coordinates; COLOURS are comma-separated 0xRRGGBB values.
"only" and "outline" exit 1 and name the first wrong pixel when the check fails.
"""
import hashlib
import os
import struct
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, with comments allowed between
        while data[pos:pos + 1].isspace():
            pos += 1
        if pos >= len(data):
            sys.exit(f"{path}: the PPM header ends after {len(fields)} of its 4 fields ({len(data)} bytes)")
        if data[pos:pos + 1] == b"#":
            pos = data.find(b"\n", pos)
            if pos < 0:
                sys.exit(f"{path}: the PPM header ends in a comment")
            continue
        end = pos
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or not all(f.isdigit() for f in fields[1:]) or int(fields[3]) != 255:
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    rgb = data[pos + 1:pos + 1 + width * height * 3]
    if len(rgb) != width * height * 3:
        sys.exit(f"{path}: {len(rgb)} bytes of pixels, not the {width * height * 3} of {width} x {height}")
    return width, height, rgb


class Shot:
    def __init__(self, path):
        self.path = path
        self.width, self.height, self.rgb = read_ppm(path)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            sys.exit(f"{self.path}: ({x}, {y}) lies outside the {self.width} x {self.height} picture")
        i = (y * self.width + x) * 3
        r, g, b = self.rgb[i:i + 3]
        return (r << 16) | (g << 8) | b

    def rectangle(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                yield x, y, self.pixel(x, y)


def read_text(shot, x, y, font_path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from panel_reference import load_font
    font = load_font(font_path)
    glyphs = {}
    for ch in range(32, 127):  # printable ASCII; the first glyph of a shape wins (space before others)
        rows = tuple(font[(ch // 16) * 256 + 16 * r + 15 - ch % 16] for r in range(16))
        glyphs.setdefault(rows, chr(ch))
    text = ""
    while x + 8 <= shot.width:
        rows = []
        for r in range(16):
            bits = 0
            for c in range(8):
                value = shot.pixel(x + c, y + r)
                if value not in (0x000000, 0xFFFFFF):
                    return text.rstrip()
                bits |= (value == 0xFFFFFF) << c  # a 1 bit is background, here white
            rows.append(bits)
        if tuple(rows) not in glyphs:
            break
        text += glyphs[tuple(rows)]
        x += 8
    return text.rstrip()


def stretched_rows(shot, x, y, rows, width, height):
    """The dump rows that an area of the screenshot shows, or None when two screen rows stretched
    from the same dump row differ (a torn or wrongly stretched picture)."""
    picture = [None] * height
    for dy in range(rows):
        start = ((y + dy) * shot.width + x) * 3
        row = shot.rgb[start:start + width * 3]
        source = dy * height // rows
        if picture[source] is None:
            picture[source] = row
        elif picture[source] != row:
            return None
    return picture


def differing_pixels(a, b, first, skip):
    """Differing pixels of two rows of RGB pixels starting at column first, except those of
    the column range skip."""
    return sum(1 for i in range(0, len(a), 3)
               if a[i:i + 3] != b[i:i + 3] and not skip[0] <= first + i // 3 <= skip[1])


def match_area(shot, x, y, rows, dump, hole=(0, 0, -1, -1)):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import png_rgb
    width, height, dump_rows = png_rgb.read(dump)
    if x + width > shot.width or y + rows > shot.height:
        sys.exit(f"{shot.path}: the area of {dump} at ({x}, {y}) lies outside the picture")
    total = 0
    for dy in range(rows):
        start = ((y + dy) * shot.width + x) * 3
        row = shot.rgb[start:start + width * 3]
        wanted = dump_rows[dy * height // rows]
        if row != wanted:
            in_hole = hole[1] <= y + dy <= hole[3]
            total += differing_pixels(row, wanted, x, (hole[0], hole[2]) if in_hole else (0, -1))
    return total


def picture_digest(width, height, rows):
    return f"{width}x{height}:" + hashlib.sha1(b"".join(rows)).hexdigest()


def colours(text):
    return {int(c, 16) for c in text.split(",")}


def fail(shot, x, y, value, wanted):
    print(f"{shot.path}: pixel ({x}, {y}) is 0x{value:06x}, wanted {wanted}")
    sys.exit(1)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    if argv[1] == "index":
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import png_rgb
        with open(argv[2], "w") as out:
            for dump in argv[3:]:
                out.write(picture_digest(*png_rgb.read(dump)) + "\n")
        return
    if argv[1] == "alpha":
        width, value = int(argv[3]), int(argv[4])
        with open(argv[2], "rb") as f:
            raw = f.read()
        for i in range(3, len(raw), 4):
            if raw[i] == value:
                print((i // 4) % width, (i // 4) // width)
                break
        return
    command, shot = argv[1], Shot(argv[2])
    ints = lambda args: [int(a) for a in args]
    if command == "size":
        print(shot.width, shot.height)
    elif command == "pixel":
        print(f"0x{shot.pixel(*ints(argv[3:5])):06x}")
    elif command == "only":
        allowed = colours(argv[7])
        hx0, hy0, hx1, hy1 = ints(argv[8:12]) if len(argv) >= 12 else (0, 0, -1, -1)
        for x, y, value in shot.rectangle(*ints(argv[3:7])):
            if value not in allowed and not (hx0 <= x <= hx1 and hy0 <= y <= hy1):
                fail(shot, x, y, value, argv[7])
    elif command == "count":
        allowed = colours(argv[7])
        print(sum(1 for _, _, value in shot.rectangle(*ints(argv[3:7])) if value in allowed))
    elif command == "outline":
        left, top, right, bottom = ints(argv[3:7])
        wanted = int(argv[7], 16)
        edges = [(x, y) for x in range(left, right + 1) for y in (top, bottom)]
        edges += [(x, y) for y in range(top, bottom + 1) for x in (left, right)]
        for x, y in edges:
            if shot.pixel(x, y) != wanted:
                fail(shot, x, y, shot.pixel(x, y), argv[7])
    elif command == "differ":
        other = Shot(argv[3])
        print(sum(1 for x, y, value in shot.rectangle(*ints(argv[4:8])) if other.pixel(x, y) != value))
    elif command == "dump":
        width, height, left, top = ints(argv[4:8])
        with open(argv[3], "rb") as f:
            raw = struct.unpack(f"<{width * height}I", f.read(width * height * 4))
        print(sum(1 for y in range(height) for x in range(width)
                  if raw[y * width + x] & 0xFFFFFF != shot.pixel(left + x, top + y)))
    elif command == "text":
        print(read_text(shot, *ints(argv[3:5]), argv[5]))
    elif command == "match":
        areas, hole = argv[3:], (0, 0, -1, -1)
        if areas[:1] == ["--hole"]:
            hole, areas = tuple(ints(areas[1:5])), areas[5:]
        if len(areas) % 4 != 0 or not areas:
            sys.exit(__doc__)
        print(" ".join(str(match_area(shot, *ints(areas[i:i + 3]), areas[i + 3], hole))
                       for i in range(0, len(areas), 4)))
    elif command == "find":
        x, y, rows = ints(argv[3:6])
        with open(argv[6]) as f:
            digests = f.read().split()
        found = -1
        if digests:
            width, height = ints(digests[0].split(":")[0].split("x"))
            picture = stretched_rows(shot, x, y, rows, width, height)
            if picture is not None and None not in picture:
                digest = picture_digest(width, height, picture)
                found = digests.index(digest) if digest in digests else -1
        print(found)
    elif command == "digest":
        x0, y0, x1, y1 = ints(argv[3:7])
        if not (0 <= x0 <= x1 < shot.width and 0 <= y0 <= y1 < shot.height):
            sys.exit(f"{shot.path}: ({x0}, {y0}) .. ({x1}, {y1}) lies outside the {shot.width} x {shot.height} picture")
        digest = hashlib.sha1()
        for y in range(y0, y1 + 1):
            digest.update(shot.rgb[(y * shot.width + x0) * 3:(y * shot.width + x1 + 1) * 3])
        print(digest.hexdigest())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
