#!/usr/bin/env bash
# One session of the real window on a virtual X server, as a user works it, checked against a
# headless run of the same input: the object opened through the start-up chooser (each of its
# three filters picks its own files), the rotating picture shown whole, never torn; then, with
# the rotation stopped, every panel button clicked (the press outline while held) and every
# hotkey pressed, all fourteen drawing models and every object, handle and view drags in the
# profile editor, a right drag of the texture, RAW textures through their chooser (the last
# name offered again, a bad file answered by its box), saving and a view picture. At every step
# the window shows what the headless run dumps, pixel for pixel: the view stretched 30 rows
# taller, the panel and the editor 1:1. The saved files are those of the headless run and read
# back; rendering keeps to one thread; Escape ends the session with exit code 0.
# Usage: desktop_session.sh TRIVOLTA SCRATCH_DIR
set -u
source "$(dirname "$0")/desktop_lib.bash"
desktop_setup "$@"
font="$here/../../src/app/panel_font.cpp"
seed=1
screen=1000x800                 # client 1000 x 830
view_w=600 view_h=700           # the 3D view at (0, 30), shown 730 rows tall
panel_x=600 editor_x=600 editor_y=300
work="$scratch/work" headless="$scratch/headless" dumps="$scratch/dumps"
mkdir -p "$work" "$headless" "$dumps"
labels=("Nodes of object" "Flat Shading" "Gouraud Shading" "Spherical Environment Mapping" "Bump Mapping"
        "Texture Maping" "Gouraud Shading and Texture Mapping" "Double Texture Mapping"
        "Bump and Texture Mapping Pararell" "Gouraud Shaded Line" "Flat Shading with Float zBuffer"
        "Textured Line - Env. Mapping" "Textured Line" "Simple line without z coord. interp.")

# The folder the choosers start in. Each object filter lists one object file first: "*.3ds" the
# sphere (its upper-case name too), "*.asc" the cube, "*.*" the tetrahedron of a name no filter
# of objects names. The textures come later.
cp samples/sphere.3ds "$work/SPHERE.3DS"
cp samples/cube.asc "$work/a_cube.asc"
cp samples/tetrahedron.3ds "$work/0_tetra.bin"
echo "notes" > "$work/notes.txt"

# open_chooser NAME ARGS...: starts the program in the work folder without an object; sets wid
# and dialog.
open_chooser() {
    local name=$1
    shift
    cd "$work"
    desktop_run "$name" "$@"
    cd - > /dev/null
    dialog="" wid=""
    dialog="$(desktop_window Open)" && wid="$(desktop_window "Trivolta SSE2")"
}

# pick_filter N: chooses the N-th filter (0 is preselected) in the chooser's filter menu, which
# sits at the bottom right above the buttons, and selects the first file that the list then
# shows, in the row below the column titles.
pick_filter() {
    local w h
    sleep 0.5
    read -r w h < <(desktop_client_size "$dialog")
    xdotool mousemove --window "$dialog" $((w - 88)) $((h - 70)) click 1
    sleep 0.5
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.5
    xdotool mousemove --window "$dialog" $((w / 2)) 83 click 1
}

# accept_selected: the chooser's Open button, for the file selected in it.
accept_selected() {
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool key alt+o
}

# figures_read NAME PATTERN: the label strip's information matches the pattern (20 s at most).
# On this screen the text is cut at the view's right edge, after the face count or within the
# word "faces", as the digits of the figures before it come.
figures_read() {
    local text=""
    for _ in $(seq 100); do
        desktop_shot "$wid" "$1"
        text="$(python3 "$here/desktop_image.py" text "$scratch/$1.ppm" 306 10 "$font")"
        [[ "$text" =~ $2 ]] && return 0
        sleep 0.2
    done
    fail "$1: the label strip reads \"$text\", not $2"
}

echo "== the start-up chooser: each filter lists its own objects"
for case in "1 a_cube.asc 8 12" "2 0_tetra.bin 4 4"; do
    read -r filter file vertices faces <<< "$case"
    open_chooser "filter$filter" --screen $screen --seed $seed
    if [ -z "$wid" ]; then
        fail "filter $filter: no chooser over a main window"
        continue
    fi
    pick_filter "$filter"
    accept_selected
    figures_read "filter$filter" " $vertices vertices  $faces( |\$)"
    desktop_keys "$wid" Escape
    desktop_expect_exit "filter $filter, then Escape" 0
done

# The picture of the first frames is taken in the Gouraud-textured model (6), whose stripes
# tell every angle apart; in the flat model the sphere looks the same every quarter turn.
# "*.raw" lists one texture and leaves out the other, which "*.*" lists first.
python3 - "$work" << 'EOF'
import sys
folder = sys.argv[1]
# Longer than 512 x 512 x 3 bytes: the rest is read and ignored.
open(f"{folder}/b_tex.raw", "wb").write(bytes((i * 7 + i // 1536) % 256 for i in range(786432 + 100)))
open(f"{folder}/0_a_tex.bin", "wb").write(bytes((i * 13) % 256 for i in range(786432)))
EOF

echo "== headless: the first frames, and the editor of the first generated object"
{
    for _ in 1 2 3 4 5; do echo "key SPACE"; done
    for i in $(seq 0 255); do
        echo "frame"
        printf 'dump frame %s/angle%03d.png\n' "$dumps" "$i"
    done
    echo "key F2"; echo "key F2"; echo "key F2"; echo "frame"
    echo "dump editor $dumps/first-editor.raw"
} > "$scratch/angles.trv"
if ! (cd "$headless" && "$bin" --headless --screen $screen --seed $seed --script "$scratch/angles.trv" \
        "$work/SPHERE.3DS") > "$scratch/angles.out" 2>&1; then
    fail "the headless run of the first frames failed: $(tail -n 3 "$scratch/angles.out")"
    desktop_finish
fi
python3 "$here/desktop_image.py" index "$scratch/angles.index" "$dumps"/angle*.png
[ -z "$(sort "$scratch/angles.index" | uniq -d)" ] || fail "two angles give the same headless frame"

# shown_angle NAME: a screenshot and the angle whose headless frame its view shows (-1: none).
shown_angle() {
    desktop_shot "$wid" "$1"
    python3 "$here/desktop_image.py" find "$scratch/$1.ppm" 0 30 $((view_h + 30)) "$scratch/angles.index"
}

echo "== the session: the sphere opened with the preselected filter, shown whole while it turns"
open_chooser session --screen $screen --seed $seed
if [ -z "$wid" ]; then
    fail "no chooser over a main window for the session"
    desktop_finish
fi
app_main_pid=$app_pid
accept_selected
figures_read opened " 258 vertices  512( |\$)"
desktop_keys "$wid" space space space space space
deadline=$((SECONDS + 20))
while desktop_shot "$wid" textured &&
    [ "$(python3 "$here/desktop_image.py" text "$scratch/textured.ppm" 10 10 "$font")" != "${labels[6]}" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { fail "Space did not reach the Gouraud-textured model"; break; }
    sleep 0.2
done
seen=()
for i in $(seq 8); do
    angle="$(shown_angle "turning$i")"
    [ "$angle" -ge 0 ] || fail "turning$i: the view is no frame of the headless run (torn, or stretched wrongly)"
    seen+=("$angle")
    sleep 0.15
done
[ "$(printf '%s\n' "${seen[@]}" | sort -u | wc -l)" -ge 3 ] || fail "the object did not turn: angles ${seen[*]}"

desktop_keys "$wid" F11
angle=-1 last=-2
for _ in $(seq 100); do
    angle="$(shown_angle stopped)"
    [ "$angle" -ge 0 ] && [ "$angle" = "$last" ] && break
    last=$angle
    sleep 0.2
done
if [ "$angle" -lt 0 ] || [ "$angle" != "$last" ]; then
    fail "after F11 the view did not come to rest on a frame of the headless run"
    desktop_finish
fi
echo "stopped at angle $angle"

# Shot after shot shows the same label, view and panel: nothing is drawn in two steps.
first=""
for i in $(seq 10); do
    desktop_shot "$wid" still
    now="$(for rect in "0 0 305 29" "600 0 999 29" "0 30 999 829"; do
        python3 "$here/desktop_image.py" digest "$scratch/still.ppm" $rect; done)"
    [ -z "$first" ] && first=$now
    [ "$now" = "$first" ] || { fail "still picture, shot $i: the window changed without input"; break; }
done

# Where the handles of the first generated object can be pressed: a pixel of path end 1 (id
# 254) and one of control point 5, which later drawing does not cover.
path_end="$(python3 "$here/desktop_image.py" alpha "$dumps/first-editor.raw" 400 254)"
control="$(python3 "$here/desktop_image.py" alpha "$dumps/first-editor.raw" 400 5)"
if [ -z "$path_end" ] || [ -z "$control" ]; then
    fail "no pixel of path end 1 or control point 5 in the editor"
    desktop_finish
fi
read -r pe_x pe_y <<< "$path_end"
read -r cp_x cp_y <<< "$control"

# Client points of the buttons: the left column at x 640, the right one at x 771.
b_rotary="640 11" b_blur="640 31" b_zoom_in="640 51" b_zoom_out="640 71" b_mapping="640 91"
b_light="640 111" b_model="640 131" b_bumps="640 151" b_texture="640 171" b_save="640 191"
b_run="640 211" b_segment="640 231" b_displace="771 11" b_triangulate="771 31" b_object="771 51"

# The steps, one a line: an input, or "check NAME AREAS [label=MODEL] [frames=N]", after which
# the window must show what the headless run dumps after N more frames (default 1).
steps() {
    cat << EOF
press $b_model
check held panel
release $b_model
check model7 view,panel label=7
EOF
    for model in 8 9 10 11 12 13 0 1 2 3 4 5 6; do
        echo "click $b_model"
        echo "check model$model view,panel label=$model"
    done
    cat << EOF
key F3
check zoom-f3 view
key ADD
check zoom-add view
key F4
check zoom-f4 view
key SUBTRACT
check zoom-subtract view
click $b_zoom_in
check zoom-in view,panel
click $b_zoom_out
check zoom-out view,panel
key TAB
check lights-tab view
click $b_light
check lights-click view,panel
key F12
check rotary-x panel
click $b_rotary
check rotary-z panel
key F12
check rotary-y panel
key F1
check blur-on view,panel frames=300
click $b_blur
check blur-off view,panel
key F5
check mapping-xz view,panel
click $b_mapping
check mapping-yz view,panel
key F5
check mapping-sphere view,panel
key F5
check mapping-xy view,panel
key F7
check texture-xor view,panel
click $b_texture
check texture-white view,panel
click $b_texture
check texture-stripes view,panel
rdrag 300 400 280 390 250 370
check scrolled view
key SPACE
check model7-space view label=7
key SPACE
check model8-space view label=8
key F6
check bumps-texture view,panel
click $b_bumps
check bumps-random view,panel
raw-selected $work/b_tex.raw
check raw view,panel
key F7
check raw-replaced view,panel
new-raw $work/a_other.raw
raw-selected $work/b_tex.raw
check raw-again view,panel
raw-filter 1 $work/0_a_tex.bin
check raw-all-files view,panel
raw-typed $work/a_cube.asc
check raw-refused view,panel
key F2
check heart view,panel
click $b_object
check tetrahedron view,panel
key F8
keep-saved tetrahedron
key D
check displaced view
click $b_displace
check displaced-twice view,panel
key T
check subdivided view
click $b_triangulate
check subdivided-twice view,panel
key F2
check rs view,panel,editor
drag $((editor_x + pe_x)) $((editor_y + pe_y)) $((editor_x + 205)) $((editor_y + 100))
check path-end view,editor
drag $((editor_x + cp_x)) $((editor_y + cp_y)) $((editor_x + 300)) $((editor_y + 360))
check control-point view,editor
drag 300 400 350 420
check segment0-turned view,editor
key F9
check segment1 view
drag 200 300 230 500
check segment1-turned view,editor
click $b_segment
check segment0 view,panel
click $b_object
check pipe view,panel,editor
key F2
check rsp view,panel,editor
key D
check rsp-displaced view
click $b_save
check saved view,panel
key F2
check file-again view,panel
key P
EOF
}

# The headless script of the same input, with the dumps of every check.
{
    for _ in 1 2 3 4 5; do echo "key SPACE"; done
    echo "frame $angle"
    echo "key F11"
    steps | while read -r what a b c d e f; do
        case $what in
        key) echo "key $a" ;;
        click) echo "move $a $b"; echo "click $a $b" ;;
        press) echo "move $a $b"; echo "ldown $a $b" ;;
        release) echo "lup $a $b" ;;
        drag) echo "move $a $b"; echo "ldown $a $b"; echo "move $c $d"; echo "lup $c $d" ;;
        rdrag) echo "move $a $b"; echo "rdown $a $b"; echo "move $c $d"; echo "move $e $f"; echo "rup $e $f" ;;
        raw-selected | raw-typed) echo "dialog $a"; echo "key X" ;;
        raw-filter) echo "dialog $b"; echo "key X" ;;
        check)
            frames=1
            for option in $c $d; do [[ $option == frames=* ]] && frames=${option#frames=}; done
            echo "frame $frames"
            for area in ${b//,/ }; do
                [ "$area" = view ] && echo "dump frame $dumps/$a-view.png" || echo "dump $area $dumps/$a-$area.png"
            done
            ;;
        esac
    done
} > "$scratch/session.trv"
if ! (cd "$headless" && "$bin" --headless --screen $screen --seed $seed --script "$scratch/session.trv" \
        "$work/SPHERE.3DS") > "$scratch/headless.out" 2> "$scratch/headless.err"; then
    fail "the headless run of the session failed: $(tail -n 3 "$scratch/headless.err")"
    desktop_finish
fi

# check NAME AREAS [label=MODEL]: screenshots until every area shows its dump (20 s at most).
check_areas() {
    local name=$1 areas=() area differing="" model="" text
    for area in ${2//,/ }; do
        case $area in
        view) areas+=(0 30 $((view_h + 30)) "$dumps/$name-view.png") ;;
        panel) areas+=($panel_x 0 250 "$dumps/$name-panel.png") ;;
        editor) areas+=($editor_x $editor_y 400 "$dumps/$name-editor.png") ;;
        esac
    done
    for option in "${@:3}"; do [[ $option == label=* ]] && model=${option#label=}; done
    # 20 s at most, however long a screenshot takes on a busy machine.
    local deadline=$((SECONDS + 20))
    while :; do
        desktop_shot "$wid" "$name"
        differing="$(python3 "$here/desktop_image.py" match "$scratch/$name.ppm" "${areas[@]}")"
        [[ "$differing" =~ ^[0\ ]+$ ]] || [ "$SECONDS" -ge "$deadline" ] && break
        sleep 0.2
    done
    [[ "$differing" =~ ^[0\ ]+$ ]] || fail "$name: pixels differing from the headless dumps ($2): $differing"
    if [ -n "$model" ]; then
        text="$(python3 "$here/desktop_image.py" text "$scratch/$name.ppm" 10 10 "$font")"
        [ "$text" = "${labels[$model]}" ] || fail "$name: the label reads \"$text\", not \"${labels[$model]}\""
    fi
}

# raw_dialog: the chooser that key X opens over the running window; sets dialog. While it is
# open the main window keeps its picture wherever the chooser, moved about, uncovers it.
raw_dialog() {
    local differing
    desktop_keys "$wid" x
    dialog="$(desktop_window Open)" || { fail "key X opened no chooser"; return 1; }
    for place in "100 100" "400 150" "500 170"; do # the chooser stays on the screen
        xdotool windowmove "$dialog" $place
        sleep 0.3
    done
    sleep 0.3
    desktop_shot_screen under-chooser
    differing="$(python3 "$here/desktop_image.py" match "$scratch/under-chooser.ppm" --hole $(desktop_geometry "$dialog") \
        0 30 $((view_h + 30)) "$dumps/$last_check-view.png" $panel_x 0 250 "$dumps/$last_check-panel.png")"
    [[ "$differing" =~ ^[0\ ]+$ ]] || fail "$last_check: around the moved chooser the main window differs: $differing"
}

# wait_file PATH: the file exists (20 s at most).
wait_file() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.2
    done
    fail "$1 was not written"
    return 1
}

echo "== every button, hotkey, drag and dialog of the session, against the headless dumps"
while read -r what a b c d e f <&3; do
    case $what in
    key)
        case $a in
        TAB) a=Tab ;; SPACE) a=space ;; ADD) a=KP_Add ;; SUBTRACT) a=KP_Subtract ;; [A-Z]) a=${a,,} ;;
        esac
        desktop_keys "$wid" "$a"
        ;;
    click) xdotool mousemove --window "$wid" "$a" "$b" click 1 ;;
    press) xdotool mousemove --window "$wid" "$a" "$b" mousedown 1 ;;
    release) xdotool mousemove --window "$wid" "$a" "$b" mouseup 1 ;;
    drag)
        xdotool mousemove --window "$wid" "$a" "$b" mousedown 1
        sleep 0.2
        xdotool mousemove --window "$wid" "$c" "$d"
        sleep 0.2
        xdotool mouseup 1
        ;;
    rdrag)
        # Two steps, each seen as a move of its own: the uncovered border repeats differently
        # than after one long step.
        xdotool mousemove --window "$wid" "$a" "$b" mousedown 3
        sleep 0.3
        xdotool mousemove --window "$wid" "$c" "$d"
        sleep 0.3
        xdotool mousemove --window "$wid" "$e" "$f"
        sleep 0.3
        xdotool mouseup 3
        ;;
    raw-selected)
        # The file the chooser selects by itself: the only *.raw file the first time, the last
        # one chosen afterwards, although another one now comes first in the folder.
        raw_dialog && accept_selected
        ;;
    raw-filter) raw_dialog && pick_filter "$a" && accept_selected ;;
    raw-typed)
        raw_dialog || continue
        xdotool windowfocus --sync "$dialog"
        xdotool key ctrl+l
        sleep 0.3
        xdotool type --delay 10 "$a"
        xdotool key Return
        if box="$(desktop_window Error)"; then
            sleep 0.3
            desktop_close_box "$box" "the error box for the file $a"
        else
            fail "no box titled \"Error\" for the file $a"
        fi
        ;;
    new-raw) python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes(range(256)) * 3072)' "$a" ;;
    keep-saved)
        wait_file "$work/object.3ds" && wait_file "$work/object.asc" && sleep 0.5 &&
            mv "$work/object.3ds" "$scratch/$a.3ds" && mv "$work/object.asc" "$scratch/$a.asc"
        ;;
    check)
        check_areas "$a" "$b" $c $d
        last_check=$a
        ;;
    esac
done 3< <(steps)

echo "== the saved files and the view picture are those of the headless run, and read back"
wait_file "$work/trivolta-1.png"
for file in object.3ds object.asc; do
    wait_file "$work/$file" && cmp -s "$work/$file" "$headless/$file" || fail "$file differs from the headless run's"
done
python3 - "$here" "$work/trivolta-1.png" "$headless/trivolta-1.png" << 'EOF' || fail "trivolta-1.png differs from the headless run's"
import sys
sys.path.insert(0, sys.argv[1])
import png_rgb
assert png_rgb.read(sys.argv[2]) == png_rgb.read(sys.argv[3])
EOF
# The tetrahedron saved along the way: 4 vertices and 4 faces in 121 bytes.
python3 - "$scratch/tetrahedron.3ds" "$scratch/tetrahedron.asc" << 'EOF' || fail "the saved tetrahedron"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert len(data) == 121 and struct.unpack_from("<HI", data) == (0x4D4D, 121), data[:6]
assert struct.unpack_from("<H", data, 31)[0] == 4 and struct.unpack_from("<H", data, 39 + 48)[0] == 4
text = open(sys.argv[2], "rb").read().decode()
assert "Tri-mesh, Vertices:  4 Faces:  4 \r\n" in text, text[:200]
EOF
echo "frame" > "$scratch/read-back.trv"
echo "dump frame read-back.png" >> "$scratch/read-back.trv"
for file in "$work/object.3ds" "$work/object.asc" "$scratch/tetrahedron.3ds" "$scratch/tetrahedron.asc"; do
    rm -f "$scratch/read-back.png"
    if (cd "$scratch" && "$bin" --headless --screen $screen --script read-back.trv "$file") > "$scratch/read-back.out" 2>&1; then
        python3 - "$here" "$scratch/read-back.png" << 'EOF' || fail "$file read back shows nothing"
import sys
sys.path.insert(0, sys.argv[1])
import png_rgb
_, _, rows = png_rgb.read(sys.argv[2])
assert sum(1 for row in rows if any(row)) > 50
EOF
    else
        fail "$file cannot be read back: $(tail -n 2 "$scratch/read-back.out")"
    fi
done

echo "== rendering keeps to one thread"
# Processor time of each thread (user + system): the main thread has nearly all of it, the
# dialog library's helper threads next to none.
read -r main others < <(awk -v pid="$app_main_pid" '{ t = $14 + $15; if ($1 == pid) m += t; else o += t }
    END { print m + 0, o + 0 }' /proc/"$app_main_pid"/task/*/stat)
[ "$main" -gt 0 ] && [ "$others" -le $((main / 20)) ] ||
    fail "processor time: main thread $main, other threads $others"

echo "== run / stop by click turns the object again; Escape ends the session"
xdotool mousemove --window "$wid" $b_run click 1
sleep 0.5
seen=()
for i in $(seq 4); do
    desktop_shot "$wid" "running$i"
    seen+=("$(python3 "$here/desktop_image.py" digest "$scratch/running$i.ppm" 0 30 $((view_w - 1)) $((view_h + 29)))")
    sleep 0.2
done
[ "$(printf '%s\n' "${seen[@]}" | sort -u | wc -l)" -ge 3 ] || fail "the object did not turn after run / stop"
desktop_keys "$wid" Escape
desktop_expect_exit "Escape at the end of the session" 0
if grep -E '(WARNING|CRITICAL) \*\*|-Message:|X Error' "$scratch/session.stderr" > "$scratch/noise.out"; then
    fail "the session printed: $(head -n 3 "$scratch/noise.out")"
fi
desktop_finish
