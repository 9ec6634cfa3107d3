#!/usr/bin/env bash
# The Windows program's window under Wine on a virtual X server: its class, caption, styles and
# client size, taken from the screen; what it shows (label, the 3D view stretched 30 rows
# taller, the panel copied 1:1); hotkeys, clicks, a held key and Escape; the close request; the
# open-file dialog without an object; the message box of an unusable file; files dropped on the
# window (Wine turns an X drop into WM_DROPFILES).
# Usage: window.sh TRIVOLTA_EXE WINDOW_PROBE_EXE PREFIX SCRATCH_DIR
set -u
exe="$(realpath -m "$1")" probe="$(realpath -m "$2")" scratch="$(realpath -m "$4")"
tests="$(cd "$(dirname "$0")/.." && pwd)"
e2e="$tests/e2e"
source "$tests/windows/wine_env.bash"
wine_setup "$3"
source "$e2e/desktop_lib.bash"
desktop_start_x 1600x1000x24
trap 'desktop_cleanup; wine_stop' EXIT
# desktop_run starts "$bin": here the Windows program through Wine.
bin="$scratch/trivolta"
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$exe" > "$bin"
chmod +x "$bin"
# A fine sphere: its Gouraud picture is the same at every angle, up to a little shading.
object="$scratch/sphere.3ds"
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import mesh3ds
open(sys.argv[2], "wb").write(mesh3ds.mesh_3ds(*mesh3ds.sphere(48, 96)))' "$e2e" "$object"
panel_x=800 # screen 1200 x 700: the panel at client x 800..1199

# probe_expect WHAT FIELD=VALUE...: the window, as Windows reports it, has these fields.
probe_expect() {
    local what=$1 report field
    shift
    report="$("$wine" "$probe" 2>&1 | tr -d '\r')"
    for field in "$@"; do
        [[ " $report " == *" $field "* ]] || fail "$what: expected $field; the window reports: $report"
    done
}

# expect_panel STATE: screenshots until the panel shows the headless dump STATE.raw (20 s at most).
expect_panel() {
    local differing=""
    for _ in $(seq 100); do
        desktop_shot "$wid" "$1"
        differing="$(python3 "$e2e/desktop_image.py" dump "$scratch/$1.ppm" "$scratch/$1.raw" 400 250 $panel_x 0)"
        [ "$differing" = 0 ] && return 0
        sleep 0.2
    done
    fail "panel after the input to \"$1\": $differing pixels differ from the headless dump"
}

digest() { # NAME X0 Y0 X1 Y1: a screenshot and the digest of that rectangle
    desktop_shot "$wid" "$1"
    python3 "$e2e/desktop_image.py" digest "$scratch/$1.ppm" "$2" "$3" "$4" "$5"
}
label_digest() { digest "$1" 10 10 297 25; }
view_digest() { digest "$1" 0 30 799 659; }
label_change_from() { # DIGEST NAME: waits until the label differs from DIGEST, prints the new one
    local now
    for _ in $(seq 100); do
        now="$(label_digest "$2")"
        [ "$now" != "$1" ] && { echo "$now"; return 0; }
        sleep 0.1
    done
    return 1
}
view_settled() { # NAME: waits until two screenshots in a row show the same view, prints its digest
    local last now
    last="$(view_digest "$1")"
    for _ in $(seq 100); do
        sleep 0.1
        now="$(view_digest "$1")"
        [ "$now" = "$last" ] && { echo "$now"; return 0; }
        last=$now
    done
    return 1
}

# Clicks on button corners, so that a point one pixel off in any direction misses.
tex_mapping="885 100"
cur_object="930 42"
bumps_top_left="802 142"
bumps_bottom_right="885 160"
texture="840 170"

# The same input in a headless run of the Windows program: the panel states and a Gouraud frame.
{
    echo "dump panel $scratch/start.raw"
    printf 'key SPACE\nframe\n'
    echo "dump frame $scratch/gouraud.raw"
    for _ in $(seq 13); do echo "key SPACE"; done
    printf 'key %s\n' F12 F1 F5 F6 F11 F2
    echo "click $tex_mapping"
    echo "click $cur_object"
    echo "key F7"
    echo "ldown $bumps_top_left"
    echo "dump panel $scratch/held.raw"
    echo "lup $texture"
    echo "dump panel $scratch/slid.raw"
    echo "click $bumps_bottom_right"
    echo "dump panel $scratch/final.raw"
} > "$scratch/panel.trv"
if ! "$bin" --headless --screen 1200x700 --seed 1 --script "$scratch/panel.trv" "$object" > "$scratch/headless.out" 2>&1; then
    fail "the headless run failed: $(tail -n 3 "$scratch/headless.out")"
    desktop_finish
fi

echo "== the window, its class and its layout"
desktop_run window --screen 1200x700 "$object"
if ! wid="$(desktop_window "Trivolta SSE2")"; then
    fail "no window titled \"Trivolta SSE2\" appeared"
    desktop_finish
fi
# The overlapped window with its caption, frame, system menu and both boxes, visible; Windows
# adds the clipping of siblings (0x04000000) to every top-level window.
probe_expect "the window" class=solidview "caption=Trivolta SSE2" client=1200x730 screen=1600x1000 style=0x14cf0000
[ "$(desktop_client_size "$wid")" = "1200 730" ] || fail "the X window is $(desktop_client_size "$wid"), expected 1200 730"
# The panel is drawn at start-up, before the first frame: wait for the view (its left edge
# turns black) and then for the label printed after it.
desktop_shot_when "$wid" first 0 30 0x000000 && sleep 0.3 && desktop_shot "$wid" first
expect_panel start
# The class background is the system's scrollbar colour.
bg="$("$wine" "$probe" 2>&1 | tr -d '\r' | sed -n 's/.* background=\(0x[0-9a-f]*\).*/\1/p')"
[ -n "$bg" ] && [ "$bg" != 0x000000 ] || fail "the window background is '$bg': the layout checks cannot tell it from the view"
check_only first 800 250 1199 729 "$bg" "background below the panel"
check_only first 0 660 799 729 "$bg" "background below the 3D view"
# Rows 30..659 are the view, whose left edge the round object leaves black.
check_only first 0 30 20 659 0x000000 "the 3D view's left edge"
check_only first 10 10 297 25 0x000000,0xffffff "label cells"
[ "$(count_pixels first 10 10 297 25 0x000000)" -gt 50 ] || fail "the label shows no text"

echo "== the Gouraud view: the frame stretched from 600 to 630 rows, top row first"
xdotool windowfocus --sync "$wid"
xdotool key space
# The model change paints the label strip black; the next frames show the Gouraud model.
desktop_shot_when "$wid" gouraud 5 5 0x000000 && sleep 0.5 && desktop_shot "$wid" gouraud &&
    python3 "$tests/windows/view_stretch.py" "$scratch/gouraud.ppm" "$scratch/gouraud.raw" 800 600 30 ||
    fail "the view does not show the frame stretched, top row first"

echo "== hotkeys, clicks and a slid-off press give the panel of the headless run"
xdotool key --delay 20 $(printf 'space %.0s' $(seq 13)) # back to the first model, as the headless run
xdotool key --delay 50 F12 F1 F5 F6 F11 F2
xdotool mousemove --window "$wid" $tex_mapping click 1
xdotool mousemove --window "$wid" $cur_object click 1
xdotool key F7
xdotool mousemove --window "$wid" $bumps_top_left mousedown 1
expect_panel held
xdotool mousemove --window "$wid" $texture mouseup 1
expect_panel slid
xdotool mousemove --window "$wid" $bumps_bottom_right click 1
expect_panel final

echo "== Space and a click on \"dr. model\" step through the fourteen model names"
xdotool mousemove --window "$wid" 600 600
labels=("$(label_digest label0)")
for step in $(seq 14); do
    if [ "$step" -eq 7 ]; then
        xdotool mousemove --window "$wid" 840 130 click 1 mousemove --window "$wid" 600 600
    else
        xdotool key space
    fi
    if ! next="$(label_change_from "${labels[-1]}" "label$step")"; then
        fail "the label did not change at step $step"
        break
    fi
    labels+=("$next")
done
if [ "${#labels[@]}" -eq 15 ]; then
    distinct="$(printf '%s\n' "${labels[@]:0:14}" | sort -u | wc -l)"
    [ "$distinct" -eq 14 ] || fail "14 steps showed $distinct different labels"
    [ "${labels[14]}" = "${labels[0]}" ] || fail "the 14th step did not come back to the first label"
fi

echo "== with the rotation stopped, keypad plus and minus and Tab each change the view"
key_changes_view() {
    local changed=""
    xdotool key "$1"
    for _ in $(seq 100); do
        [ "$(view_digest "after_$1")" != "$still" ] && { changed=1; break; }
        sleep 0.1
    done
    [ -n "$changed" ] || { fail "the key $1 did not change the view"; return 1; }
    still="$(view_settled "after_$1")" || { fail "the view did not settle after $1"; return 1; }
}
xdotool key F1 # motion blur off again: a still object gives a still picture
if still="$(view_settled still)"; then
    key_changes_view KP_Add && key_changes_view KP_Subtract && key_changes_view Tab
else
    fail "the view did not come to rest with the rotation stopped"
fi

echo "== a held key repeats"
seen=()
xdotool keydown space
for i in $(seq 12); do
    seen+=("$(label_digest "held$i")")
    sleep 0.15
done
xdotool keyup space
distinct="$(printf '%s\n' "${seen[@]}" | sort -u | wc -l)"
[ "$distinct" -ge 3 ] || fail "holding Space showed only $distinct labels"

echo "== X asks for a RAW texture; an unusable one shows the message box and the program goes on"
windows_object="$("$wine" winepath -w "$object" 2> /dev/null | tr -d '\r')" # far too small
desktop_keys "$wid" x
if dialog="$(desktop_window Open)"; then
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 10 "$windows_object"
    xdotool key Return
    if box="$(desktop_window Error)"; then
        sleep 0.3
        xdotool windowfocus --sync "$box"
        xdotool key Return
        sleep 0.5
        kill -0 "$app_pid" 2> /dev/null || fail "the program ended after the RAW message box"
        # The window still answers: the next model's label shows.
        before="$(label_digest raw_before)"
        desktop_keys "$wid" space
        label_change_from "$before" raw_after > /dev/null || fail "no input reaches the window after the RAW message box"
    else
        fail "no box titled \"Error\" for the unusable RAW file"
    fi
else
    fail "key X brought up no dialog titled \"Open\""
fi

echo "== a dropped file becomes the object; an unusable one shows the message box and the object stays"
# python3-xlib is a package of the system's interpreter.
xpython=/usr/bin/python3
[ -x "$xpython" ] || xpython=python3
"$xpython" -c 'import Xlib' 2> /dev/null || fail "python3-xlib is not installed"
font="$tests/../src/app/panel_font.cpp"
samples="$PWD/samples"
strip_counts() { # NAME COUNTS: screenshots until the strip ends with those counts (20 s at most)
    local text=""
    for _ in $(seq 100); do
        desktop_shot "$wid" "$1"
        text="$(python3 "$e2e/desktop_image.py" text "$scratch/$1.ppm" 306 10 "$font")"
        [[ "$text" == *" fps  $2" ]] && return 0
        sleep 0.2
    done
    fail "after the drop \"$1\" the strip reads \"$text\", not the counts $2"
}
drop_files() { # NAME FILE...: drops the files on the window as a file manager does
    "$xpython" "$e2e/xdnd_drop.py" "$wid" "${@:2}" > "$scratch/$1.drop" 2>&1 || fail "drop $1: $(cat "$scratch/$1.drop")"
}
printf 'nothing here' > "$scratch/junk.asc"
# The built-in tetrahedron is current after the panel input above.
drop_files cube "$samples/cube.asc"
strip_counts cube "8 vertices  12 faces"
drop_files junk "$scratch/junk.asc"
if box="$(desktop_window Error)"; then
    # A drop while the box is up is input to a modal loop and opens nothing, whether Wine hands
    # it to the disabled window or not.
    "$xpython" "$e2e/xdnd_drop.py" "$wid" "$samples/sphere.3ds" > "$scratch/modal.drop" 2>&1
    sleep 0.3
    xdotool windowfocus --sync "$box"
    xdotool key Return
else
    fail "no box titled \"Error\" for the unusable file"
fi
sleep 1
strip_counts kept "8 vertices  12 faces"
grep -q 'junk.asc: not a usable 3DS or ASC object' "$scratch/window.stderr" || fail "no reason on standard error"
drop_files several "$samples/tetrahedron.3ds" "$scratch/junk.asc"
strip_counts several "4 vertices  4 faces"
sleep 0.5
! xwininfo -root -tree | grep -q '"Error": ' || fail "the second file of the drop was opened too"

echo "== Escape ends the program with exit code 0"
desktop_keys "$wid" Escape
desktop_expect_exit "Escape" 0

echo "== without --screen the layout follows the screen; the close request ends the program"
desktop_run close "$object"
if wid="$(desktop_window "Trivolta SSE2")"; then
    probe_expect "on a 1600 x 1000 screen" client=1600x1030
    desktop_shot_when "$wid" full 1202 2 0x00ff00
    python3 "$e2e/desktop_close.py" "$wid" || fail "the close request could not be sent"
    desktop_expect_exit "close request" 0
else
    fail "no window for the close case"
fi

echo "== without an object the open-file dialog asks; the chosen file is shown"
windows_object="$("$wine" winepath -w "$object" 2> /dev/null | tr -d '\r')"
desktop_run chosen --screen 1200x700
if dialog="$(desktop_window Open)"; then
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 10 "$windows_object"
    xdotool key Return
    if wid="$(desktop_window "Trivolta SSE2")" && desktop_shot_when "$wid" opened 802 2 0x00ff00; then
        [ "$(count_pixels opened 10 10 297 25 0x000000)" -gt 50 ] || fail "no label after the dialog"
        lit=$((201 * 201 - $(count_pixels opened 300 245 500 445 0x000000)))
        [ "$lit" -gt 1000 ] || fail "the chosen object is not shown ($lit lit pixels)"
        desktop_keys "$wid" Escape
    else
        fail "no main window after the dialog"
    fi
    desktop_expect_exit "object chosen in the dialog" 0
else
    fail "no dialog titled \"Open\" appeared"
fi

echo "== cancelling the dialog ends the program without a message"
desktop_run cancelled --screen 1200x700
if dialog="$(desktop_window Open)"; then
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    desktop_expect_exit "cancelled dialog" 0
    ! grep -q '^trivolta' "$scratch/cancelled.stderr" || fail "a cancelled dialog printed: $(grep '^trivolta' "$scratch/cancelled.stderr")"
else
    fail "no dialog for the cancel case"
fi

echo "== an unusable object file shows the message box, then the program ends with 1"
: > "$scratch/empty.3ds"
desktop_run unusable --screen 1200x700 "$scratch/empty.3ds"
if box="$(desktop_window Error)"; then
    sleep 0.3
    xdotool windowfocus --sync "$box"
    xdotool key Return
    desktop_expect_exit "unusable file" 1
else
    fail "no box titled \"Error\" appeared"
fi

echo "== without a display the program says so and ends with 1"
timeout 60 env -u DISPLAY "$bin" --screen 1200x700 "$object" > /dev/null 2> "$scratch/nodisplay.stderr"
rc=$?
[ "$rc" = 1 ] || fail "without a display: exit code $rc, expected 1"
grep -q '^trivolta: cannot create the window' "$scratch/nodisplay.stderr" ||
    fail "without a display: no word of the window on standard error"

desktop_finish
