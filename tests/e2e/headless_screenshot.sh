#!/usr/bin/env bash
# Key P in a headless run: the view as trivolta-<n>.png with the first free n in the current
# folder, and a write that fails reported on standard error while the run goes on.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" ball.3ds
run() { "$bin" --headless --screen 800x500 --seed 2 "$@"; }

echo "== names taken by other files are skipped; the picture is the FrameBuffer"
mkdir shots
echo "not ours" > shots/trivolta-1.png
echo "not ours" > shots/trivolta-3.png
cat > shots.trv <<'SCRIPT'
frame 2
key P
key P
frame
key P
dump frame last.png
SCRIPT
(cd shots && run --script ../shots.trv ../ball.3ds)
cd shots
[ "$(cat trivolta-1.png)" = "not ours" ] && [ "$(cat trivolta-3.png)" = "not ours" ]
cmp trivolta-2.png trivolta-4.png   # the same frame twice
cmp trivolta-5.png last.png         # the frame after one more pass, as dump writes it
! cmp -s trivolta-4.png trivolta-5.png
[ ! -e trivolta-6.png ]
cd ..

echo "== a failed write is reported and the run goes on"
mkdir gone
printf 'frame\nkey P\ndump frame %s/after.png\n' "$PWD" > fail.trv
set +e
top="$PWD"
(cd gone && rmdir "$top/gone" && run --script "$top/fail.trv" "$top/ball.3ds") 2> err.txt
code=$?
set -e
[ "$code" -eq 0 ] || { echo "exit code $code"; cat err.txt; exit 1; }
grep -qx "trivolta: trivolta-1.png was not saved: No such file or directory" err.txt || { cat err.txt; exit 1; }
[ -s after.png ]
echo "headless screenshot: ok"
