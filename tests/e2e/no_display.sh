#!/usr/bin/env bash
# Without a display it can reach, the window program says so and ends with code 1, with or
# without an object file, instead of running where no one sees it (on the console's graphics
# device, say). Usage: no_display.sh TRIVOLTA SCRATCH_DIR
set -u
bin=$1
scratch=$2
if ! ldd "$bin" 2> /dev/null | grep -q libSDL2; then
    echo "skipped: $bin is built without the desktop window"
    exit 77
fi
# In a sanitizer build: what SDL's session bus library keeps is not a leak of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/desktop_lsan.supp:print_suppressions=0"
rm -rf "$scratch"
mkdir -p -m 700 "$scratch/runtime"
failures=0
unset_message="trivolta: no display (DISPLAY is not set); use --headless to run without a window"

# expect NAME MESSAGE ENV...  (then -- ARGS...): exit code 1 within 20 s, and standard error is
# exactly MESSAGE, or when MESSAGE ends in '*', a line that starts with the rest.
expect() {
    local name=$1 message=$2 rc
    shift 2
    local env=()
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    timeout -s KILL 20 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "${env[@]}" \
        "$bin" "$@" > "$scratch/$name.out" 2> "$scratch/$name.err"
    rc=$?
    [ "$rc" = 1 ] || { echo "FAIL: $name: exit code $rc, expected 1"; failures=$((failures + 1)); }
    local got
    got="$(cat "$scratch/$name.err")"
    if [ "${message%\*}" != "$message" ]; then
        [ "${got#"${message%\*}"}" != "$got" ] && [ "$(wc -l < "$scratch/$name.err")" = 1 ] && return
    else
        [ "$got" = "$message" ] && return
    fi
    echo "FAIL: $name: standard error is \"$got\", expected \"$message\""
    failures=$((failures + 1))
}

object=samples/cube.asc
expect unset-with-file "$unset_message" -- "$object"
expect unset-without-file "$unset_message" --
# With a runtime folder the Wayland client library is tried and stays quiet.
expect unset-runtime-folder "$unset_message" XDG_RUNTIME_DIR="$scratch/runtime" -- "$object"
# Drivers other than a desktop's are not taken, even when asked for.
expect unset-offscreen-asked "$unset_message" SDL_VIDEODRIVER=offscreen -- "$object"
expect unset-console-asked "$unset_message" SDL_VIDEODRIVER=kmsdrm --
# A display that no server answers: SDL's reason, and the display named.
expect unreachable "trivolta: no display (*" DISPLAY=:4711 -- "$object"
expect unreachable-wayland "trivolta: no display (*" WAYLAND_DISPLAY=none XDG_RUNTIME_DIR="$scratch/runtime" --

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
