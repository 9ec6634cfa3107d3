#!/usr/bin/env bash
# A headless run through all fourteen drawing models in panel order, each frame dumped and
# checked for the object's silhouette and the colours its rasterizer writes; the three line
# models that walk the same edges must cover the same pixels.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" ball.3ds

# 800 x 500 screen: a 400 x 400 view. Space advances "dr. model" from its start value 1.
{
  echo "key F11   # still: every frame at the start angles"
  for model in 1 2 3 4 5 6 7 8 9 10 11 12 13 0; do
    echo "frame"
    echo "dump frame model-$model.raw"
    echo "key SPACE"
  done
} > models.trv
"$bin" --headless --screen 800x500 --seed 5 --script models.trv ball.3ds

check() { python3 "$here/check_dump.py" "model-$1.raw" 400 400 "$2"; }
check 0 nodes
check 1 filled
check 2 filled
check 3 filled
check 4 bumped
check 5 stripes
check 6 modulated
check 7 products
check 8 products
check 9 shaded-lines
check 10 filled
check 11 env-lines
check 12 texture-lines
check 13 lines

python3 - <<'PY'
import struct
def lit(model):
    px = struct.unpack("<160000I", open(f"model-{model}.raw", "rb").read())
    return {i for i, p in enumerate(px) if p}
# The Gouraud and textured lines share their walk and depths: the same pixels, except where
# the light is black (a Gouraud pixel of 0).
env, tex, shaded = lit(11), lit(12), lit(9)
assert env == tex, f"textured lines differ: {len(env ^ tex)} pixels"
assert shaded <= env and len(shaded) > 0.95 * len(env), (len(shaded), len(env))
print(f"line models: {len(env)} pixels each")
PY
echo "all models: ok"
