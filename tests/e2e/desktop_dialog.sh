#!/usr/bin/env bash
# The start-up dialogs of the real window on a virtual X server: the file chooser opens the
# object typed into it, cancelling it ends the program quietly, and an unusable file brings up
# the error box. Usage: desktop_dialog.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"

echo "== the chooser opens the file typed into it"
desktop_run chosen --screen 1200x700
if dialog="$(desktop_window Open)"; then
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+l
    sleep 0.3
    xdotool type --delay 10 "$object"
    xdotool key Return
    if wid="$(desktop_window "Trivolta SSE2")"; then
        desktop_shot_when "$wid" opened 802 2 0x00ff00
        [ "$(count_pixels opened 10 10 297 25 0x000000)" -gt 50 ] || fail "no label after the dialog"
        lit=$((201 * 201 - $(count_pixels opened 300 280 500 480 0x000000)))
        [ "$lit" -gt 1000 ] || fail "the chosen object is not shown ($lit lit pixels)"
        desktop_keys "$wid" Escape
    else
        fail "no main window"
    fi
    desktop_expect_exit "object chosen in the dialog" 0
else
    fail "no file chooser titled \"Open\" appeared"
fi

echo "== cancelling the chooser ends the program without a message"
desktop_run cancelled --screen 1200x700
if dialog="$(desktop_window Open)"; then
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    desktop_expect_exit "cancelled dialog" 0
    ! grep -q '^trivolta' "$scratch/cancelled.stderr" || fail "a cancelled dialog printed: $(grep '^trivolta' "$scratch/cancelled.stderr")"
else
    fail "no file chooser for the cancel case"
fi

echo "== an unusable object file shows the error box, then the program ends"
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

desktop_finish
