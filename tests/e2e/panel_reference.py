"""Compares a raw panel dump with the panel drawn here from the font table of the sources.

python3 panel_reference.py DUMP FONT_CPP [NAME=OPTION ...] [pressed=NAME ...]

NAME is a button label without its padding ("rotary", "cur object"); buttons not named keep
their start-up option. pressed=NAME adds the inner outline of a button held down."""
import re
import struct
import sys

W, H = 400, 250
GREEN, WHITE = 0x0000FF00, 0x00FFFFFF

# label, rectangle, start option, option labels
BUTTONS = [
    ("rotary    ", (2, 2, 85, 20), 0, ["y   ", "x   ", "z   "]),
    ("mot. blur ", (2, 22, 85, 40), 1, ["on  ", "off "]),
    ("zoom in   ", (2, 42, 85, 60), 0, None),
    ("zoom out  ", (2, 62, 85, 80), 0, None),
    ("tex. mapp.", (2, 82, 85, 100), 0, ["p.xy", "p.xz", "p.yz", "sph."]),
    ("ran. light", (2, 102, 85, 120), 0, None),
    ("dr. model ", (2, 122, 85, 140), 1, None),
    ("bumps     ", (2, 142, 85, 160), 0, ["rand", "tex "]),
    ("texture   ", (2, 162, 85, 180), 0, ["str.", "xor ", "none"]),
    ("save obj. ", (2, 182, 85, 200), 0, None),
    ("run / stop", (2, 202, 85, 220), 1, ["stop", "run "]),
    ("cur.segm. ", (2, 222, 85, 240), 0, None),
    ("do displ. ", (130, 2, 212, 20), 0, None),
    ("do triang.", (130, 22, 212, 40), 0, None),
    ("cur object", (130, 42, 212, 60), 0, ["file", "hrt ", "tetr", "r.s.", "pipe", "r.sp"]),
]


def load_font(path):
    body = open(path).read().split("= {", 1)[1].split("};", 1)[0]
    values = [int(v, 16) for v in re.findall(r"0x([0-9a-f]{2}),", body)]
    assert len(values) == 4096, len(values)
    return values


def main():
    dump, font_path, *settings = sys.argv[1:]
    font = load_font(font_path)
    options = {b[0].strip(): b[2] for b in BUTTONS}
    pressed = set()
    for s in settings:
        name, value = s.split("=")
        if name == "pressed":
            pressed.add(value)
        else:
            options[name] = int(value)

    image = [0] * (W * H)

    def outline(l, t, r, b):
        for x in range(l, r + 1):
            image[t * W + x] = image[b * W + x] = GREEN
        for y in range(t, b + 1):
            image[y * W + l] = image[y * W + r] = GREEN

    def text(x, y, s):
        for i, ch in enumerate(s.encode("latin-1")):
            for r in range(16):
                bits = font[(ch // 16) * 256 + 16 * r + 15 - ch % 16]
                for c in range(8):
                    if not (bits >> c) & 1:
                        image[(y + r) * W + x + 8 * i + c] = WHITE

    for label, (l, t, r, b), _, labels in BUTTONS:
        outline(l, t, r, b)
        text(l + 3, t, label)
        if labels:
            text(l + 93, t, labels[options[label.strip()]])
    for label, (l, t, r, b), _, _ in BUTTONS:
        if label.strip() in pressed:
            outline(l + 2, t + 2, r - 2, b - 2)

    got = struct.unpack(f"<{W * H}I", open(dump, "rb").read())
    wrong = [(i % W, i // W, got[i], image[i]) for i in range(W * H) if got[i] != image[i]]
    if wrong:
        x, y, g, e = wrong[0]
        sys.exit(f"{dump}: {len(wrong)} pixels differ, first at ({x}, {y}): {g:#010x}, expected {e:#010x}")
    print(f"{dump}: panel as expected")


if __name__ == "__main__":
    main()
