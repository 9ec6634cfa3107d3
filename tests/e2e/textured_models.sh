#!/usr/bin/env bash
# Headless runs of the environment-, bump- and texture-mapped models: a RAW texture loaded on
# key X and dragged with the right button, a refused RAW file, and both bump sources, with the
# frames dumped and checked.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" ball.3ds
python3 "$here/raw_texture.py" coords coords.raw
python3 "$here/raw_texture.py" coords longer.raw 800000
python3 "$here/raw_texture.py" grey short.raw 786431

# 800 x 500 screen: a 400 x 400 view; F11 stops the rotation, so every frame is at angle 0.
cat > textured.trv <<'SCRIPT'
key F11
key SPACE
key SPACE     # 3: environment mapping
frame
dump frame env.raw
key SPACE     # 4: bump mapping, random heights
frame
dump frame bump-rand.raw
key F7
key F7        # "none": white
key F6        # "tex ": a flat bump map
frame
dump frame bump-flat.raw
key SPACE     # 5: texture mapping
dialog coords.raw
key X
frame
dump frame texture.raw
dialog short.raw
key X         # refused: the texture stays
frame
dump frame texture-after-refusal.raw
rdown 500 300
move 504 300
move 510 300  # ten columns to the right, in two steps
rup 510 300
frame
dump frame dragged.raw
dialog longer.raw
key X
frame
dump frame texture-longer.raw
SCRIPT
"$bin" --headless --screen 800x500 --seed 5 --script textured.trv ball.3ds 2> stderr.txt
test "$(cat stderr.txt)" = "Not an RAW 512X512 file or read error."

python3 "$here/check_dump.py" env.raw 400 400 filled
python3 "$here/check_textured.py" texture.raw 400 400 0
python3 "$here/check_textured.py" dragged.raw 400 400 10
cmp texture.raw texture-after-refusal.raw
cmp texture.raw texture-longer.raw

python3 - <<'PY'
import struct
def load(name):
    return struct.unpack("<160000I", open(name, "rb").read())
env, flat, rand = load("env.raw"), load("bump-flat.raw"), load("bump-rand.raw")
inside = [i for i, p in enumerate(env) if p]
# The bump models write the environment texel (alpha 0xff) or black where a bump pushes the
# lookup off the map; their silhouette is the environment model's.
for name, frame in (("bump-flat", flat), ("bump-rand", rand)):
    assert all(p >> 24 == 0xff or p == 0 for p in frame), name
    drawn = sum(1 for i in inside if frame[i])
    assert drawn > 0.97 * len(inside), f"{name}: {drawn} of {len(inside)} pixels"
    assert not any(frame[i] for i, p in enumerate(env) if not p and i % 400 not in (0, 399)), name
# A flat bump map shows the environment map itself, read transposed; the initial lights make it
# symmetric about its diagonal, so the picture is the environment model's up to the set-up's
# rounding. Random heights shift most pixels.
same = sum(1 for i in inside if flat[i] == env[i])
moved = sum(1 for i in inside if rand[i] != flat[i])
assert same > 0.8 * len(inside), f"flat bumps: {same} of {len(inside)} as the environment model"
assert moved > 0.5 * len(inside), f"random bumps: only {moved} of {len(inside)} pixels moved"
print(f"bump frames ok: flat {same}/{len(inside)} as environment, random {moved} moved")
PY
echo "textured models: ok"
