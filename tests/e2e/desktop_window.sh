#!/usr/bin/env bash
# The real window on a virtual X server: its title and client size, the layout of what it shows
# (label strip, 3D view, button panel, background), the size taken from the screen, and the three
# ways to end: Escape, the window's close request, and its destruction by another client.
# Usage: desktop_window.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"
grey=0xc8c8c8

# The fifteen button rectangles of the panel (left, top, right, bottom), in panel coordinates.
buttons=()
for i in $(seq 0 11); do
    buttons+=("2 $((2 + 20 * i)) 85 $((20 + 20 * i))")
done
buttons+=("130 2 212 20" "130 22 212 40" "130 42 212 60")

echo "== the window and its first frames"
desktop_run escape --screen 1200x700 "$object"
if ! wid="$(desktop_window "Trivolta SSE2")"; then
    fail "no window titled \"Trivolta SSE2\" appeared"
    desktop_finish
fi
size="$(desktop_client_size "$wid")"
[ "$size" = "1200 730" ] || fail "client area is $size, expected 1200 730"
# The first button's outline in green: a whole frame reached the screen.
desktop_shot_when "$wid" first 802 2 0x00ff00
[ "$(python3 "$here/desktop_image.py" size "$scratch/first.ppm")" = "1200 730" ] || fail "screenshot size"

# Label strip: the model's name in black on white character cells at (10, 10), 36 characters,
# on a black strip.
check_only first 10 10 297 25 0x000000,0xffffff "label cells"
[ "$(count_pixels first 10 10 297 25 0x000000)" -gt 50 ] || fail "the label shows no text"
check_only first 0 0 799 9 0x000000 "label strip above the text"
check_only first 0 26 799 29 0x000000 "label strip below the text"
check_only first 0 10 9 25 0x000000 "label strip left of the text"
# Right of the label, on black, the frame information in the same black-on-white cells.
check_only first 298 0 799 29 0x000000,0xffffff "frame information right of the label"
[ "$(count_pixels first 306 10 799 25 0xffffff)" -gt 500 ] || fail "no frame information right of the label"

# 3D view: the frame of 800 x 600 stretched to rows 30..659, the object near its centre; the
# window background below it.
lit=$((201 * 201 - $(count_pixels first 300 245 500 445 0x000000)))
[ "$lit" -gt 1000 ] || fail "the 3D view shows no object near its centre ($lit lit pixels)"
[ "$(count_pixels first 0 30 799 659 $grey)" -eq 0 ] || fail "the 3D view does not cover rows 30..659"
check_only first 0 660 799 729 $grey "background below the 3D view"

# Panel at x 800: green outlines of every button, black between them.
for b in "${buttons[@]}"; do
    read -r left top right bottom <<< "$b"
    check_outline first $((800 + left)) "$top" $((800 + right)) "$bottom" 0x00ff00 "outline of the button at $b"
done
check_only first 800 21 885 21 0x000000 "gap between the first two buttons"
check_only first 1020 70 1199 249 0x000000 "panel right of the buttons"

# Below the panel the right column shows the window background.
check_only first 800 250 1199 729 $grey "background below the panel"

echo "== Escape ends the program"
desktop_keys "$wid" Escape
desktop_expect_exit "Escape" 0

echo "== without --screen the window takes the screen's size; closing it ends the program"
desktop_run close "$object"
if wid="$(desktop_window "Trivolta SSE2")"; then
    size="$(desktop_client_size "$wid")"
    [ "$size" = "1600 1030" ] || fail "on a 1600 x 1000 screen the client area is $size, expected 1600 1030"
    desktop_shot_when "$wid" full 1202 2 0x00ff00
    python3 "$here/desktop_close.py" "$wid" || fail "the close request could not be sent"
    desktop_expect_exit "close request" 0
else
    fail "no window for the close case"
fi

echo "== a window destroyed by another client ends the program as closing it does"
desktop_run destroyed --screen 1200x700 "$object"
if wid="$(desktop_window "Trivolta SSE2")"; then
    desktop_shot_when "$wid" before-destroy 802 2 0x00ff00
    python3 "$here/desktop_close.py" --destroy "$wid" || fail "the window could not be destroyed"
    desktop_expect_exit "window destroyed" 0
    ! grep -q 'X Error' "$scratch/destroyed.stderr" || fail "destroyed window: $(grep 'X Error' "$scratch/destroyed.stderr")"
else
    fail "no window for the destroy case"
fi

desktop_finish
