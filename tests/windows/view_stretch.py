#!/usr/bin/env python3
"""Checks that a window screenshot shows a frame dump stretched vertically, top row first.

  view_stretch.py SHOT.ppm FRAME.raw WIDTH HEIGHT TOP

The frame (WIDTH x HEIGHT raw 32-bit pixels) must appear at client rows TOP .. TOP + HEIGHT + 29,
each screen row looking like the frame row it is stretched from. The window and the dump need
not show the same rotation angle: a Gouraud-shaded sphere looks almost the same at every angle
about y, while the same picture upside down or not stretched does not.
"""
import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0] + "/../e2e")
from desktop_image import read_ppm  # noqa: E402


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    width, height, shot = read_ppm(argv[1])
    frame = open(argv[2], "rb").read()
    fw, fh, top = int(argv[3]), int(argv[4]), int(argv[5])
    rows = fh + 30
    assert width >= fw and height >= top + rows, f"the screenshot is {width} x {height}"

    def difference(source_row):
        total = count = 0
        for row in range(0, rows, 3):
            s = source_row(row)
            for x in range(0, fw, 3):
                i = ((top + row) * width + x) * 3
                j = (s * fw + x) * 4
                total += abs(shot[i] - frame[j + 2]) + abs(shot[i + 1] - frame[j + 1]) + abs(shot[i + 2] - frame[j])
                count += 3
        return total / count

    straight = difference(lambda r: r * fh // rows)
    mirrored = difference(lambda r: fh - 1 - r * fh // rows)
    unstretched = difference(lambda r: min(r, fh - 1))
    print(f"mean difference {straight:.2f}; upside down {mirrored:.2f}; not stretched {unstretched:.2f}")
    return 0 if straight < 3 and mirrored > 3 * straight and unstretched > 1.5 * straight else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
