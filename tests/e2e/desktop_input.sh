#!/usr/bin/env bash
# Real input to the real window on a virtual X server: key presses, clicks and a press slid
# off its button leave the panel exactly as the same script leaves it in a headless run; Space
# and a click on "dr. model" step the model label through its fourteen names; the keypad
# and Tab hotkeys reach their commands; a held key repeats. Usage: desktop_input.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"
panel_x=800 # screen 1200 x 700: the panel at client x 800..1199

# Clicks on the corners of buttons, so that a point one pixel off in any direction misses:
# "tex. mapp." bottom right, "cur object" top left, "bumps" top left and bottom right.
tex_mapping="885 100"
cur_object="930 42"
bumps_top_left="802 142"
bumps_bottom_right="885 160"
texture="840 170"

# The panel states of a headless run of the same input, as raw dumps.
cat > "$scratch/panel.trv" << EOF
key F12
key F1
key F5
key F6
key F11
key F2
click $tex_mapping
click $cur_object
key F7
ldown $bumps_top_left
dump panel $scratch/held.raw
lup $texture
dump panel $scratch/slid.raw
click $bumps_bottom_right
dump panel $scratch/final.raw
EOF
if ! "$bin" --headless --screen 1200x700 --seed 1 --script "$scratch/panel.trv" "$object" > "$scratch/headless.out" 2>&1; then
    fail "the headless run failed: $(tail -n 3 "$scratch/headless.out")"
    desktop_finish
fi

# expect_panel STATE: screenshots until the panel shows the headless dump STATE.raw (20 s at most).
expect_panel() {
    local differing=""
    for _ in $(seq 100); do
        desktop_shot "$wid" "$1"
        differing="$(python3 "$here/desktop_image.py" dump "$scratch/$1.ppm" "$scratch/$1.raw" 400 250 $panel_x 0)"
        [ "$differing" = 0 ] && return 0
        sleep 0.2
    done
    fail "panel after the input to \"$1\": $differing pixels differ from the headless dump"
}

# view_digest NAME: a screenshot and the digest of the 3D view.
view_digest() {
    desktop_shot "$wid" "$1"
    python3 "$here/desktop_image.py" digest "$scratch/$1.ppm" 0 30 799 659
}

# view_settled NAME: waits until two screenshots in a row show the same view, prints its digest.
view_settled() {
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

# label_digest NAME: a screenshot and the digest of its 36 label cells.
label_digest() {
    desktop_shot "$wid" "$1"
    python3 "$here/desktop_image.py" digest "$scratch/$1.ppm" 10 10 297 25
}

# label_change_from DIGEST NAME: waits until the label differs from DIGEST, prints the new one.
label_change_from() {
    local now
    for _ in $(seq 100); do
        now="$(label_digest "$2")"
        [ "$now" != "$1" ] && { echo "$now"; return 0; }
        sleep 0.1
    done
    return 1
}

desktop_run input --screen 1200x700 "$object"
if ! wid="$(desktop_window "Trivolta SSE2")"; then
    fail "no window titled \"Trivolta SSE2\" appeared"
    desktop_finish
fi
desktop_shot_when "$wid" start 802 2 0x00ff00
xdotool windowfocus --sync "$wid"

echo "== hotkeys, clicks and a slid-off press give the panel of the headless run"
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
    sleep 0.5
    [ "$(label_digest settled)" = "${labels[0]}" ] || fail "the label went on changing after the 14th step"
fi

echo "== with the rotation stopped, keypad plus and minus and Tab each change the view"
# key_changes_view KEY: the key changes the still view, which then comes to rest again.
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
xdotool key F1 # motion blur off: a still object gives a still picture
if still="$(view_settled still)"; then
    # Zoom in and out, then random lights, on the flat-shaded object.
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

desktop_keys "$wid" Escape
desktop_expect_exit "Escape after the input" 0
desktop_finish
