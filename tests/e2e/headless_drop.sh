#!/usr/bin/env bash
# Files dropped on the window, in a headless run: a usable one becomes the object and the file
# that "file" restores, drawn as if it had been opened at start-up; one that cannot be used
# shows the open-failure message and the object stays.
set -euo pipefail
bin="$1"; dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
samples="$PWD/samples"
font="$here/../../src/app/panel_font.cpp"
rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
python3 "$here/mesh3ds.py" ball.3ds
run() { "$bin" --headless --screen 800x500 --seed 4 "$@"; }
printf 'nothing here' > junk.asc
mkdir folder.3ds
truncate -s 4294967297 huge.3ds  # sparse: one byte past what a 32-bit size can hold

# Rotation stopped: every frame is drawn at the start angles.
cat > drops.trv <<SCRIPT
key F11
frame
dump frame ball.raw
drop $PWD/junk.asc
drop $PWD/missing.3ds
drop $PWD/folder.3ds
drop $PWD/huge.3ds
frame
dump frame refused.raw
key F2
key F2
key F2                      # "cur object" at "r.s.", generated from the profile; the drop brings back "file"
frame
drop $samples/cube.asc
frame
dump frame dropped.raw
dump panel dropped-panel.raw
$(printf 'key F2\n%.0s' 1 2 3 4 5 6)   # six options round: "file" again
frame
dump frame restored.raw
SCRIPT
run --script drops.trv ball.3ds 2> drops.err
printf 'key F11\nframe\ndump frame start.raw\n' > start.trv
run --script start.trv "$samples/cube.asc"

cmp ball.raw refused.raw     # refused files leave the object as it was
cmp start.raw dropped.raw    # the dropped file as if opened at start-up
cmp start.raw restored.raw   # and "file" rebuilds it
! cmp -s ball.raw dropped.raw
python3 "$here/panel_reference.py" dropped-panel.raw "$font" "run / stop=0"
[ "$(grep -c '^Not an 3d object file or read error\.$' drops.err)" -eq 4 ] || { cat drops.err; exit 1; }
grep -q "junk.asc: not a usable 3DS or ASC object" drops.err
grep -q "missing.3ds: No such file or directory" drops.err
grep -q "folder.3ds: is a folder" drops.err
grep -q "huge.3ds: file too large" drops.err

# At start-up the same file ends the program with the message, as any unusable file does.
set +e; run huge.3ds 2> huge.err; code=$?; set -e
[ "$code" -eq 1 ] && grep -q "huge.3ds: file too large" huge.err || { echo "exit $code"; cat huge.err; exit 1; }

printf 'drop\n' > bad.trv
set +e; run --script bad.trv ball.3ds 2> bad.err; code=$?; set -e
[ "$code" -eq 2 ] && grep -q "bad.trv:1: 'drop' wants a file path" bad.err || { echo "exit $code"; cat bad.err; exit 1; }
echo "headless drop: ok"
