#!/usr/bin/env bash
# The Windows program under Wine against the Linux program: the same headless scripts on the
# same objects and seeds give byte-identical dumps (frame, depth, panel, editor) of every
# drawing model, with the settings, objects and mesh operations that the hotkeys choose, the
# same saved object files and the same exit codes.
# Usage: headless_dumps.sh TRIVOLTA_EXE NATIVE_TRIVOLTA PREFIX SCRATCH [CORPUS_DIR]
set -uo pipefail
exe="$(realpath -m "$1")" native="$(realpath -m "$2")" scratch="$(realpath -m "$4")" corpus=${5:-}
source "$(dirname "$0")/wine_env.bash"
wine_setup "$3"
trap wine_stop EXIT
unset DISPLAY WAYLAND_DISPLAY
if [ ! -x "$native" ]; then
    echo "FAIL: the Linux program $native is missing: build it first (cmake --build build)"
    exit 1
fi
top="$PWD" # the source folder, with the samples
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"

# models NAME: for each of the fourteen options of "dr. model", whichever models exist, a frame
# with its frame and depth dumps, named by the model; Space steps from the first model (1)
# through all of them and back.
models() {
    for step in $(seq 0 13); do
        local model=$(((1 + step) % 14))
        printf 'frame 2\ndump frame %s-%02d.raw\ndump depth %s-%02d-depth.raw\nkey SPACE\n' "$1" $model "$1" $model
    done
}
# Settings that change the picture: motion blur on, the xz projection, the XOR texture, bumps
# from the texture, random lights, rotation about x, zoom in; then a texture drag.
settings() {
    printf 'key F1\nkey F5\nkey F7\nkey F6\nkey TAB\nkey F12\nkey ADD\nrdown 50 60\nmove 80 20\nrup 80 20\n'
}
# A RAW texture of 512 x 512 pixels, loaded on key X.
python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes((i * 7 + (i >> 11) * 13) & 255 for i in range(786432)))' texture.raw
{
    models plain
    echo "dump panel panel.raw"
    settings
    models styled
    printf 'key D\nkey T\nkey F8\ndialog ../texture.raw\nkey X\nkey P\n'
    models operated
    # The other current objects; a left drag in the view turns a generated object's segment.
    for o in 1 2 3 4 5; do
        printf 'key F2\nldown 100 100\nmove 140 60\nlup 140 60\n'
        models "object$o"
        echo "dump editor editor-$o.raw"
    done
} > full.trv
{
    models plain
    settings
    models styled
} > short.trv

# compare NAME SCRIPT SEED OBJECT: both programs in folders of their own; every file they leave
# must be the same.
failures=0
compare() {
    local name=$1 script=$2 seed=$3 object=$4 native_rc wine_rc
    rm -rf native windows
    mkdir native windows
    (cd native && "$native" --headless --screen 640x340 --seed "$seed" --script "../$script" "$object" > out.txt 2>&1)
    native_rc=$?
    (cd windows && "$wine" "$exe" --headless --screen 640x340 --seed "$seed" --script "../$script" "$object" > out.txt 2>&1)
    wine_rc=$?
    if [ "$native_rc" -ne "$wine_rc" ]; then
        echo "FAIL $name: exit code $wine_rc under Wine, $native_rc on Linux"
        sed 's/^/  windows: /' windows/out.txt | tail -n 3
        failures=$((failures + 1))
        return
    fi
    # What they print is the same too (a failed RAW load or save would show here), but for
    # the line ends of Windows text output.
    tr -d '\r' < windows/out.txt > windows/out.lf && mv windows/out.lf windows/out.txt
    if ! cmp -s native/out.txt windows/out.txt; then
        echo "FAIL $name: the programs printed different output"
        diff native/out.txt windows/out.txt | head -n 5
        failures=$((failures + 1))
        return
    fi
    rm native/out.txt windows/out.txt
    local files differing
    files="$(cd native && ls)"
    if [ "$files" != "$(cd windows && ls)" ]; then
        echo "FAIL $name: the programs left different files"
        diff <(cd native && ls) <(cd windows && ls) | head -n 5
        failures=$((failures + 1))
        return
    fi
    differing="$(for f in $files; do cmp -s "native/$f" "windows/$f" || echo "$f"; done)"
    if [ -n "$differing" ]; then
        echo "FAIL $name: $(echo "$differing" | wc -l) of $(echo "$files" | wc -w) files differ: $(echo $differing | cut -c 1-200)"
        failures=$((failures + 1))
        return
    fi
    echo "$name: exit code $native_rc, $(echo "$files" | wc -w) files identical"
}

seed=1
for object in "$top"/samples/*.3ds "$top"/samples/*.asc; do
    compare "$(basename "$object")" full.trv "$seed" "$object"
    seed=$((seed + 1))
done
# A file longer than a 32-bit size: refused by both, before it is read (sparse, so cheap).
truncate -s 4294967297 huge.3ds
compare "huge.3ds (4 GiB and a byte)" short.trv 1 "$PWD/huge.3ds"
rm huge.3ds
if [ -n "$corpus" ] && [ -d "$corpus" ]; then
    for object in "$corpus"/*.3ds "$corpus"/*.asc; do
        compare "$(basename "$object")" short.trv "$seed" "$object"
        seed=$((seed + 1))
    done
else
    echo "(no corpus folder: the real object files are not compared)"
fi
rm -rf native windows
[ "$failures" -eq 0 ] || { echo "$failures object(s) differ"; exit 1; }
echo "all objects identical"
