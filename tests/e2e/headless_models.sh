#!/usr/bin/env bash
# Headless runs of the built program: every drawing model that exists, on a sphere, with the
# frame dumped and checked; dumps in both formats; exit codes of malformed input.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" ball.3ds

# 800 x 500 screen: a 400 x 400 view.
run() { "$bin" --headless --screen 800x500 --seed 5 "$@"; }

# The models in panel order: Space advances "dr. model" from its start value 1.
cat > models.trv <<'SCRIPT'
frame
dump frame flat.raw
key SPACE
frame
dump frame gouraud.raw
dump depth gouraud-depth.raw
key 0x20     # 3
key SPACE    # 4
key SPACE    # 5
key SPACE    # 6
key SPACE    # 7
key SPACE    # 8
key SPACE    # 9
key SPACE    # 10: flat with float depth
frame
dump frame flatfloat.raw
key SPACE
key SPACE
key SPACE    # 13: simple lines
frame
dump frame lines.raw
key SPACE    # 0: nodes
frame 3
dump frame nodes.raw
dump frame nodes.png
dump panel panel.png
SCRIPT
run --script models.trv ball.3ds
for m in flat:filled gouraud:filled flatfloat:filled lines:lines nodes:nodes; do
  python3 "$here/check_dump.py" "${m%%:*}.raw" 400 400 "${m##*:}"
done
# The integer depth of the nearest pixels is about (1000 - 200) * 256.
python3 - <<'PY'
import struct
d = struct.unpack("<160000i", open("gouraud-depth.raw", "rb").read())
near = min(d)
assert 790 * 256 <= near <= 810 * 256, near
assert d[0] == 0x13880000, hex(d[0])
PY
python3 - <<'PY'
import struct, zlib
def png_size(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", data[16:24])
assert png_size("nodes.png") == (400, 400)
assert png_size("panel.png") == (400, 250)
PY

# A still frame repeats exactly: the same script twice gives the same bytes.
printf 'key F11\nframe 2\ndump frame a.raw\n' > still.trv
run --script still.trv ball.3ds
cp a.raw b.raw
run --script still.trv ball.3ds
cmp a.raw b.raw

# Escape ends the script and the program with 0; later lines do not run.
printf 'frame\nkey ESCAPE\ndump frame never.raw\n' > quit.trv
run --script quit.trv ball.3ds
test ! -e never.raw

expect_fail() { # code, text in stderr, command...
  local code="$1" text="$2"; shift 2
  set +e; "$@" 2> err.txt; local got=$?; set -e
  if [ "$got" -ne "$code" ] || ! grep -q -- "$text" err.txt; then
    echo "expected exit $code with '$text' from: $*  (got $got)"; cat err.txt; exit 1
  fi
}
printf 'frame\nframe x\n' > bad.trv
expect_fail 2 "bad.trv:2:" run --script bad.trv ball.3ds
printf 'jump 1 2\n' > bad2.trv
expect_fail 2 "bad2.trv:1: unknown command" run --script bad2.trv ball.3ds
expect_fail 2 "no-such.trv" run --script no-such.trv ball.3ds
expect_fail 2 "cannot read the script: is a folder" run --script . ball.3ds
expect_fail 2 "--screen" "$bin" --headless --screen 0x500 ball.3ds
printf 'frame 1# a comment straight after the count\ndump frame /no-such-folder/x.raw\n' > unwritable.trv
expect_fail 1 "unwritable.trv:2: cannot write /no-such-folder/x.raw: No such file or directory" run --script unwritable.trv ball.3ds
expect_fail 2 "--screen" "$bin" --headless --screen 12 ball.3ds
expect_fail 2 "too small" "$bin" --headless --screen 400x600 ball.3ds
expect_fail 2 "unknown option" "$bin" --headless --fast ball.3ds
expect_fail 1 "Not an 3d object file or read error." run missing.3ds
printf 'nothing here' > junk.asc
expect_fail 1 "Not an 3d object file or read error." run junk.asc
: > empty.3ds
expect_fail 1 "Not an 3d object file or read error." run empty.3ds

# Frame buffers that cannot be had: "Startup failed." (not under the sanitizers, which
# reserve their shadow memory up front).
if ! grep -q __asan_init "$bin"; then
  expect_fail 1 "Startup failed." bash -c 'ulimit -v 400000; exec "$0" --headless --screen 30000x20000 ball.3ds' "$bin"
fi

# --bench: one line per drawing model, then the summary.
"$bin" --bench --screen 800x500 --frames 3 --seed 1 ball.3ds > bench.txt
grep -Eq '^bench model=1 frames=3 ms_per_frame=[0-9.]+ min=[0-9.]+ max=[0-9.]+$' bench.txt
test "$(grep -c "^bench model=" bench.txt)" -eq 14
test "$(wc -l < bench.txt)" -eq 15
tail -n 1 bench.txt | grep -q "^bench summary models=14 frames=42 "
echo "headless models: ok"
