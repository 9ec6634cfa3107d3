#!/usr/bin/env bash
# The benchmark's model choice and CSV, the gallery of the drawing models and the command-line
# errors around them, as a user runs them.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" "ball,1.3ds" # a comma in the name: the CSV must quote it

expect_fail() { # code, text in stderr, command...
  local code="$1" text="$2"; shift 2
  set +e; "$@" > out.txt 2> err.txt; local got=$?; set -e
  if [ "$got" -ne "$code" ] || ! grep -q -- "$text" err.txt; then
    echo "expected exit $code with '$text' from: $*  (got $got)"; cat err.txt; exit 1
  fi
}

echo "== --bench --model: only the chosen models, each once, in model order; the CSV holds the same figures"
"$bin" --bench --screen 800x500 --frames 4 --seed 1 --model 13 --model 1 --model 13 --csv bench.csv "ball,1.3ds" > bench.txt
python3 - <<'PY'
import csv, re
lines = open("bench.txt").read().splitlines()
assert len(lines) == 3, lines
printed = {}
for line in lines[:2]:
    m = re.fullmatch(r"bench model=(\d+) frames=4 ms_per_frame=([\d.]+) min=([\d.]+) max=([\d.]+)", line)
    assert m, line
    printed[int(m[1])] = m.groups()[1:]
assert list(printed) == [1, 13], lines
assert lines[2].startswith("bench summary models=2 frames=8 "), lines[2]
assert "screen=800x500 view=400x400 vertices=266 faces=528" in lines[2], lines[2]

rows = list(csv.DictReader(open("bench.csv", newline="")))
assert [r["model"] for r in rows] == ["1", "13"], rows
labels = {"1": "Flat Shading", "13": "Simple line without z coord. interp."}
for r in rows:
    assert r["object"] == "ball,1.3ds", r["object"]
    assert (r["vertices"], r["faces"], r["screen"], r["view"]) == ("266", "528", "800x500", "400x400"), r
    assert r["label"] == labels[r["model"]], r["label"]
    assert (r["frames"], r["warmup_frames"]) == ("4", "10"), r
    assert (r["median_ms"], r["min_ms"], r["max_ms"]) == printed[int(r["model"])], (r, printed)
    assert float(r["min_ms"]) <= float(r["mean_ms"]) <= float(r["max_ms"]), r
    assert r["processor"] and r["compiler"], r
    assert "-ffp-contract=off" in r["flags"], r["flags"]
PY

echo "== --bench --blur: the same lines, the frames drawn with motion blur"
"$bin" --bench --screen 800x500 --frames 3 --seed 1 --model 2 --blur "ball,1.3ds" > blur.txt
grep -Eq "^bench model=2 frames=3 ms_per_frame=[0-9.]+ min=[0-9.]+ max=[0-9.]+$" blur.txt || { cat blur.txt; exit 1; }
grep -q "^bench summary models=1 frames=3 " blur.txt || { cat blur.txt; exit 1; }

echo "== a CSV that cannot be written fails before the first model is timed"
expect_fail 1 "cannot write no-such-folder/b.csv" "$bin" --bench --frames 2 --csv no-such-folder/b.csv "ball,1.3ds"
[ ! -s out.txt ] || { echo "models were timed before the CSV failed:"; cat out.txt; exit 1; }

echo "== --gallery: fourteen tiles, each the view after N frames, captioned"
# A 720 x 340 screen has a 320 x 240 view: the tiles are the frames unshrunk.
"$bin" --gallery gallery.png --screen 720x340 --seed 3 --frames 7 "ball,1.3ds"
printf 'frame 7\ndump frame flat.raw\n' > flat.trv
"$bin" --headless --screen 720x340 --seed 3 --script flat.trv "ball,1.3ds"
for i in $(seq 12); do echo "key SPACE"; done > lines.trv # model 1 -> 13
printf 'frame 7\ndump frame lines.raw\n' >> lines.trv
"$bin" --headless --screen 720x340 --seed 3 --script lines.trv "ball,1.3ds"
python3 - "$here" <<'PY'
import struct, sys
sys.path.insert(0, sys.argv[1])
import png_rgb
w, h, rows = png_rgb.read("gallery.png")
# Layout: 12-pixel gaps, a 16-row title, five columns of cells 320 wide (the tile, or the
# 39-character caption if wider), cells of the tile and two caption rows.
tw, th, cw, ch = 320, 240, 320, 240 + 36
assert (w, h) == (12 + 5 * (cw + 12), 12 + 16 + 12 + 3 * (ch + 12)), (w, h)
def tile(model):
    x = 12 + (model % 5) * (cw + 12)
    y = 40 + (model // 5) * (ch + 12)
    return x, y
def tile_pixels(model):
    x, y = tile(model)
    return [rows[y + r][3 * x:3 * (x + tw)] for r in range(th)]
def dump_pixels(path):
    px = struct.unpack(f"<{tw * th}I", open(path, "rb").read())
    return [bytes(b for p in px[r * tw:(r + 1) * tw] for b in (p >> 16 & 255, p >> 8 & 255, p & 255)) for r in range(th)]
assert tile_pixels(1) == dump_pixels("flat.raw"), "the flat-shading tile is not the 7th frame"
assert tile_pixels(13) == dump_pixels("lines.raw"), "the line tile is not the 7th frame"
# Every caption has white text: its model number and label, then its time.
for model in range(14):
    x, y = tile(model)
    for line in range(2):
        band = rows[y + th + 4 + 16 * line:y + th + 20 + 16 * line]
        white = sum(r[3 * x:3 * (x + cw)].count(b"\xff\xff\xff") for r in band)
        assert white > 20, (model, line, white)
PY
# A view larger than the tile box is shrunk to fit it with its proportions.
"$bin" --gallery big.png --screen 1400x700 --frames 1 "ball,1.3ds"
python3 - "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import png_rgb
w, h, _ = png_rgb.read("big.png")
# view 1000 x 600: scale 0.32, tiles 320 x 192
assert (w, h) == (12 + 5 * 332, 40 + 3 * (192 + 36 + 12)), (w, h)
PY
expect_fail 1 "cannot write no-such-folder/g.png" "$bin" --gallery no-such-folder/g.png --frames 1 "ball,1.3ds"

echo "== --help, and command lines that are refused"
"$bin" --help > help.txt
grep -q -- "--gallery OUT.png" help.txt
grep -q "P screenshot" help.txt
expect_fail 2 "--model wants a drawing model from 0 to 13" "$bin" --bench --model 14 "ball,1.3ds"
expect_fail 2 "--model needs --bench" "$bin" --headless --model 1 "ball,1.3ds"
expect_fail 2 "--csv needs --bench" "$bin" --gallery g.png --csv x.csv "ball,1.3ds"
expect_fail 2 "--blur needs --bench" "$bin" --headless --blur "ball,1.3ds"
expect_fail 2 "--frames needs --bench or --gallery" "$bin" --headless --frames 3 "ball,1.3ds"
expect_fail 2 "--gallery needs the name of the picture" "$bin" --gallery --frames 3 "ball,1.3ds"
expect_fail 2 "only one of --headless, --bench and --gallery" "$bin" --bench --gallery g.png "ball,1.3ds"
expect_fail 2 "an object file is needed" "$bin" --gallery g.png
echo "bench and gallery: ok"
