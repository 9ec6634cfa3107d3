#!/usr/bin/env bash
# The dialogs of the real window on a virtual X server. At start-up the file chooser belongs to
# the main window and opens the object typed into it; Cancel, Escape, the close requests of the
# chooser or of the main window and the main window's destruction by another client end the
# program quietly; an unusable file brings up the error box, which belongs to the main window
# and keeps it painted, and the program ends with code 1. Key X brings up the chooser and the
# box of a RAW texture over the running window, which goes on after them. No run prints a
# warning of the dialog libraries (GLib, GTK, dconf). Usage: desktop_dialog.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"
grey=0xc8c8c8
main_area="0 0 1199 729" # the main window of a 1200 x 700 screen, at the top left

# check_quiet NAME: no GLib, GTK or dconf warning, critical or message on standard error.
check_quiet() {
    if grep -E '(WARNING|CRITICAL) \*\*|-Message:|dconf' "$scratch/$1.stderr" > "$scratch/noise.out"; then
        fail "$1: $(head -n 3 "$scratch/noise.out")"
    fi
}

# check_owned DIALOG MAIN WHAT: the dialog is transient for the main window, so that a click on
# the main window cannot bury it.
check_owned() {
    xprop -id "$1" WM_TRANSIENT_FOR | grep -q "window id # $2\$" ||
        fail "$3 is not transient for the main window: $(xprop -id "$1" WM_TRANSIENT_FOR)"
}

# choose DIALOG PATH: the path typed into the chooser's location field, then Return.
choose() {
    sleep 0.5
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+l
    sleep 0.3
    xdotool type --delay 10 "$2"
    xdotool key Return
}

echo "== the chooser belongs to the main window and opens the file typed into it"
desktop_run chosen --screen 1200x700
if dialog="$(desktop_window Open)" && wid="$(desktop_window "Trivolta SSE2")"; then
    check_owned "$dialog" "$wid" "the chooser"
    choose "$dialog" "$object"
    desktop_shot_when "$wid" opened 802 2 0x00ff00
    [ "$(count_pixels opened 10 10 297 25 0x000000)" -gt 50 ] || fail "no label after the dialog"
    lit=$((201 * 201 - $(count_pixels opened 300 280 500 480 0x000000)))
    [ "$lit" -gt 1000 ] || fail "the chosen object is not shown ($lit lit pixels)"
    # With the dialog library started, a window destroyed from outside still ends the program.
    python3 "$here/desktop_close.py" --destroy "$wid"
    desktop_expect_exit "object chosen in the dialog, window destroyed" 0
    ! grep -q 'X Error' "$scratch/chosen.stderr" || fail "chosen: $(grep 'X Error' "$scratch/chosen.stderr")"
    check_quiet chosen
else
    fail "no file chooser titled \"Open\" over a main window appeared"
fi

echo "== every way out of the chooser ends the program quietly"
for way in cancel escape close-chooser close-main destroy-main; do
    desktop_run "$way" --screen 1200x700
    if ! dialog="$(desktop_window Open)" || ! wid="$(desktop_window "Trivolta SSE2")"; then
        fail "$way: no file chooser over a main window"
        continue
    fi
    sleep 0.5
    case $way in
    cancel) xdotool windowfocus --sync "$dialog"; xdotool key alt+c ;;
    escape) xdotool windowfocus --sync "$dialog"; xdotool key Escape ;;
    close-chooser) python3 "$here/desktop_close.py" "$dialog" ;;
    close-main) python3 "$here/desktop_close.py" "$wid" ;;
    destroy-main) python3 "$here/desktop_close.py" --destroy "$wid" ;;
    esac
    desktop_expect_exit "$way" 0
    ! grep -q '^trivolta\|X Error' "$scratch/$way.stderr" || fail "$way printed: $(head -n 3 "$scratch/$way.stderr")"
    check_quiet "$way"
done

echo "== an unusable file chosen in the chooser: the error box over a repainted main window"
: > "$scratch/empty.3ds"
desktop_run chosen-unusable --screen 1200x700
if dialog="$(desktop_window Open)" && wid="$(desktop_window "Trivolta SSE2")"; then
    choose "$dialog" "$scratch/empty.3ds"
    if box="$(desktop_window Error)"; then
        check_owned "$box" "$wid" "the error box"
        sleep 0.5
        # Where the chooser was, the main window shows its background again.
        desktop_shot_screen under-box
        check_only_around under-box $main_area $grey $(desktop_geometry "$box") "the main window under the closed chooser"
        desktop_close_box "$box" "unusable file chosen"
        desktop_expect_exit "unusable file chosen" 1
    else
        fail "no box titled \"Error\" appeared after an unusable file was chosen"
    fi
    check_quiet chosen-unusable
else
    fail "no file chooser for the unusable file"
fi

echo "== an unusable file named on the command line: the box keeps the main window painted"
desktop_run unusable --screen 1200x700 "$scratch/empty.3ds"
if box="$(desktop_window Error)" && wid="$(desktop_window "Trivolta SSE2")"; then
    check_owned "$box" "$wid" "the error box"
    # Moved over the main window, the box leaves no copies of itself behind.
    for place in "100 100" "400 300" "200 500"; do
        xdotool windowmove "$box" $place
        sleep 0.3
    done
    sleep 0.3
    desktop_shot_screen moved-box
    check_only_around moved-box $main_area $grey $(desktop_geometry "$box") "the main window under the moved box"
    # The main window's close button works while the box is open.
    python3 "$here/desktop_close.py" "$wid"
    desktop_expect_exit "unusable file, main window closed under the box" 1
    check_quiet unusable
else
    fail "no box titled \"Error\" over a main window appeared"
fi

echo "== key X: the RAW chooser and its error box belong to the running window, which goes on"
desktop_run raw --screen 1200x700 "$object"
if wid="$(desktop_window "Trivolta SSE2")" && desktop_shot_when "$wid" raw-before 802 2 0x00ff00; then
    desktop_keys "$wid" x
    if dialog="$(desktop_window Open)"; then
        check_owned "$dialog" "$wid" "the RAW chooser"
        choose "$dialog" "$scratch/empty.3ds"
        if box="$(desktop_window Error)"; then
            check_owned "$box" "$wid" "the RAW error box"
            sleep 0.3
            desktop_close_box "$box" "the RAW error box"
        else
            fail "no box titled \"Error\" for an unusable RAW file"
        fi
    else
        fail "no chooser titled \"Open\" on key X"
    fi
    desktop_keys "$wid" Escape
    desktop_expect_exit "after the RAW error box" 0
    check_quiet raw
else
    fail "no running window for the RAW dialog"
fi

desktop_finish
