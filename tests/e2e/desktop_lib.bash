# Sourced by the desktop_*.sh window tests (not a test itself, hence not .sh): a virtual X
# server of their own, the program in the background, its window, screenshots and pixel checks.
# A test starts with desktop_setup "$@".

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xvfb_pid=""
app_pid=""
app_rc=""
app_name=""
failures=0

desktop_cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The exit status of the test: 0 when nothing failed.
desktop_finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed; the program's output is in $scratch"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# desktop_setup TRIVOLTA SCRATCH_DIR: sets bin and scratch, starts a 1600 x 1000 server and sets
# object to a small object file.
desktop_setup() {
    bin=$1
    scratch=$2
    if ! ldd "$bin" 2> /dev/null | grep -q libSDL2; then
        echo "skipped: $bin is built without the desktop window"
        exit 77
    fi
    desktop_start_x 1600x1000x24
    object="$(desktop_object)"
}

# desktop_start_x WxHxDEPTH: a server on a display that no one else uses (Xvfb picks it).
desktop_start_x() {
    if ! command -v Xvfb > /dev/null; then
        echo "skipped: Xvfb is not installed"
        exit 77
    fi
    for tool in xdotool xwininfo import python3; do
        command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
    rm -rf "$scratch"
    mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache"
    trap desktop_cleanup EXIT
    # -noreset: by default the server resets when its last client leaves, and a program that
    # connects during the reset is refused and ends with "no display".
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3> "$scratch/display" > "$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || { echo "FAIL: Xvfb did not start"; cat "$scratch/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n 1 "$scratch/display")"
    # The program and its dialogs talk to this server only, find no session bus, and keep
    # their recent files in the scratch folder. The window system and the settings backend
    # are the program's own choice.
    mkdir -m 700 "$scratch/runtime"
    export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
    export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER GDK_BACKEND DBUS_SESSION_BUS_ADDRESS GSETTINGS_BACKEND NO_AT_BRIDGE
    # In a sanitizer build: what the window system's libraries keep is not a leak of ours.
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/desktop_lsan.supp:print_suppressions=0"
}

# desktop_object: prints the path of a small object to open: a sample, or a cube made here.
desktop_object() {
    for sample in samples/torus.3ds samples/*.3ds; do
        [ -f "$sample" ] && { echo "$PWD/$sample"; return; }
    done
    python3 - "$scratch/cube.3ds" << 'EOF'
import struct, sys
def chunk(cid, body):
    return struct.pack("<HI", cid, 6 + len(body)) + body
corners = [(x, y, z) for x in (-1.0, 1.0) for y in (-1.0, 1.0) for z in (-1.0, 1.0)]
quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
faces = [t for a, b, c, d in quads for t in ((a, b, c), (a, c, d))]
vertices = chunk(0x4110, struct.pack("<H", len(corners)) + b"".join(struct.pack("<3f", *v) for v in corners))
triangles = chunk(0x4120, struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", *f, 0) for f in faces))
mesh = chunk(0x4000, b"cube\0" + chunk(0x4100, vertices + triangles))
with open(sys.argv[1], "wb") as out:
    out.write(chunk(0x4D4D, chunk(0x3D3D, mesh)))
EOF
    echo "$scratch/cube.3ds"
}

# desktop_run NAME ARGS...: starts the program in the background; its output goes to
# $scratch/NAME.stdout and NAME.stderr.
desktop_run() {
    app_name=$1
    shift
    app_rc=""
    "$bin" "$@" > "$scratch/$app_name.stdout" 2> "$scratch/$app_name.stderr" &
    app_pid=$!
}

# desktop_window TITLE: prints the id of the first mapped window with exactly that title, waiting
# 60 s at most (a loaded machine starts a sanitizer or Wine build slowly); when none appears,
# says on standard error whether the program still runs and what it printed. (xwininfo reads
# titles of every text type; this xdotool misses UTF-8 ones.)
desktop_window() {
    local id
    for _ in $(seq 600); do
        for id in $(xwininfo -root -tree 2> /dev/null | awk -v t=" \"$1\": " 'index($0, t) {print $1}'); do
            if xwininfo -id "$id" 2> /dev/null | grep -q "Map State: IsViewable"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    {
        echo "no window \"$1\"; the program $([ -n "$app_pid" ] && kill -0 "$app_pid" 2> /dev/null && echo "still runs" || echo "has ended")"
        [ -n "$app_name" ] && tail -n 5 "$scratch/$app_name.stderr" 2> /dev/null
    } >&2
    return 1
}

# desktop_wait_exit SECONDS: waits for the program's end and sets app_rc; kills it when late.
desktop_wait_exit() {
    local tenths=$(($1 * 10))
    while [ "$tenths" -gt 0 ] && kill -0 "$app_pid" 2>/dev/null; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        # SDL takes SIGTERM for a quit request, which a program stuck in a dialog never reads.
        kill "$app_pid"
        sleep 1
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_rc="still running after $1 s"
    else
        wait "$app_pid"
        app_rc=$?
    fi
    app_pid=""
}

# desktop_expect_exit WHAT CODE: the program ended by itself with that exit code.
desktop_expect_exit() {
    desktop_wait_exit 20
    [ "$app_rc" = "$2" ] || { fail "$1: exit code $app_rc, expected $2"; sed 's/^/  stderr: /' "$scratch/$app_name.stderr" | tail -n 5; }
}

# desktop_client_size ID: prints "W H" of the window's client area.
desktop_client_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}'
}

# desktop_shot ID NAME: a screenshot of the window's client area in $scratch/NAME.ppm.
desktop_shot() {
    import -window "$1" -depth 8 "$scratch/$2.ppm"
}

# desktop_shot_when ID NAME X Y COLOUR: screenshots until pixel (X, Y) has that colour, so that
# a check sees a frame that reached the screen, however slow the machine (20 s at most).
desktop_shot_when() {
    for _ in $(seq 100); do
        desktop_shot "$1" "$2"
        [ "$(python3 "$here/desktop_image.py" pixel "$scratch/$2.ppm" "$3" "$4")" = "$5" ] && return 0
        sleep 0.2
    done
    fail "$2: pixel ($3, $4) never became $5"
    return 1
}

# desktop_shot_screen NAME: a screenshot of the whole screen, the windows as they overlap.
desktop_shot_screen() {
    import -window root -depth 8 "$scratch/$1.ppm"
}

# desktop_geometry ID: prints "LEFT TOP RIGHT BOTTOM" of the window on the screen, inclusive.
desktop_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, x + w - 1, y + h - 1}'
}

# desktop_keys ID KEYS...: key presses to the window, which gets the keyboard focus first.
desktop_keys() {
    local id=$1
    shift
    # Separate calls: a key command chained after windowfocus would send synthetic events to
    # the window instead of typing them through the server.
    xdotool windowfocus --sync "$id"
    xdotool key --delay 50 "$@"
}

# desktop_close_box ID WHAT: Return in the message box, then waits until it is gone (20 s at
# most): keys sent to the main window while the box's modal loop still runs are not commands.
desktop_close_box() {
    xdotool windowfocus --sync "$1"
    xdotool key Return
    for _ in $(seq 200); do
        xwininfo -id "$1" 2> /dev/null | grep -q "Map State: IsViewable" || return 0
        sleep 0.1
    done
    fail "$2: the box did not close on Return"
    return 1
}

# Pixel checks on a screenshot, each counted as a failure when it does not hold.
check_only() {     # NAME X0 Y0 X1 Y1 COLOURS WHAT
    python3 "$here/desktop_image.py" only "$scratch/$1.ppm" "$2" "$3" "$4" "$5" "$6" > "$scratch/check.out" ||
        fail "$7: $(cat "$scratch/check.out")"
}
check_only_around() {  # NAME X0 Y0 X1 Y1 COLOURS HX0 HY0 HX1 HY1 WHAT: all but the hole
    python3 "$here/desktop_image.py" only "$scratch/$1.ppm" "$2" "$3" "$4" "$5" "$6" "$7" "$8" "$9" "${10}" \
        > "$scratch/check.out" || fail "${11}: $(cat "$scratch/check.out")"
}
check_outline() {  # NAME L T R B COLOUR WHAT
    python3 "$here/desktop_image.py" outline "$scratch/$1.ppm" "$2" "$3" "$4" "$5" "$6" > "$scratch/check.out" ||
        fail "$7: $(cat "$scratch/check.out")"
}
count_pixels() {   # NAME X0 Y0 X1 Y1 COLOURS
    python3 "$here/desktop_image.py" count "$scratch/$1.ppm" "$2" "$3" "$4" "$5" "$6"
}
differ_pixels() {  # NAME OTHER X0 Y0 X1 Y1
    python3 "$here/desktop_image.py" differ "$scratch/$1.ppm" "$scratch/$2.ppm" "$3" "$4" "$5" "$6"
}
