# Shared helpers of the end-to-end tests: a private X server, the program with SDL's disk audio
# driver, waits with deadlines, the message boxes, input, screenshots, and a cleanup that leaves
# no process behind. Source it from a test script: source "$(dirname "$0")/lib.sh"
set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TITLE="Oravine [K.Vornhal 2019]"
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/oravine-e2e.XXXXXX")
E2E_LOG="$E2E_TMP/console.log"   # the program's standard output and error
E2E_AUDIO="$E2E_TMP/audio.raw"   # what the sound device played: 44,100 Hz float stereo
E2E_PID=""
E2E_XVFB_PID=""
E2E_EXIT_CODE=""
E2E_WINDOW=""
# The bound of every wait: a sound program is never that slow, even on a machine busy with other
# work, so that the waits end on their events; speed is measured in the benchmarks. A test's
# waits together end before the time CTest gives it (E2E_TIMEOUT, tests/e2e/CMakeLists.txt),
# with room for the cleanup, so that a failure says what was awaited.
E2E_BOUND=60
E2E_TIMEOUT=${E2E_TIMEOUT:-180}
E2E_END=$((SECONDS + E2E_TIMEOUT - 20))

e2e_log() { echo "[e2e $(date +%T.%N | cut -c1-12)] $*" >&2; }

# Ends the test with a message and the program's console output.
e2e_fail() {
    : >"$E2E_TMP/failed" # from a subshell too
    e2e_log "FAIL: $*"
    [ "$SECONDS" -lt "$E2E_END" ] || e2e_log "(the test's own time of ${E2E_TIMEOUT}s had run out)"
    if [ -s "$E2E_LOG" ]; then
        echo "---- console of the program ----" >&2
        tail -n 40 "$E2E_LOG" >&2
        echo "--------------------------------" >&2
    fi
    exit 1
}

# Stops a process: SIGTERM, then SIGKILL if it has not ended after 5 seconds.
e2e_stop_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    local i
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    local status=$?
    # set -e ends the test at a command that failed outside a condition: say so.
    [ "$status" -eq 0 ] || [ "$status" -ge 128 ] || [ -e "$E2E_TMP/failed" ] ||
        e2e_log "FAIL: a command of the test failed (exit status $status), with no message of its own"
    e2e_stop_process "$E2E_PID"
    e2e_stop_process "$E2E_XVFB_PID"
    rm -rf "$E2E_TMP"
    exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The deadline (in SECONDS) of a wait of the given seconds from now: never past the test's end.
e2e_deadline() {
    local deadline=$((SECONDS + $1))
    echo $((deadline < E2E_END ? deadline : E2E_END))
}

# Runs the command until it succeeds or the deadline (seconds) passes; false on the deadline.
e2e_wait_for() {
    local timeout=$1
    shift
    local deadline
    deadline=$(e2e_deadline "$timeout")
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# A private X server on a display it picks itself; sets DISPLAY. Extra arguments go to Xvfb
# (for example "-fp DIR" for a server without the core fonts).
e2e_start_xvfb() {
    local displayfile="$E2E_TMP/display"
    : >"$displayfile"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" 3>"$displayfile" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_wait_for "$E2E_BOUND" test -s "$displayfile" ||
        e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$displayfile")"
    e2e_wait_for "$E2E_BOUND" xdpyinfo >/dev/null 2>&1 || e2e_fail "display $DISPLAY does not answer"
    e2e_log "Xvfb on $DISPLAY"
}

# Starts the program in the background with the disk audio driver; extra arguments are
# environment settings (NAME=value) that override the defaults.
e2e_start_program() {
    local program=$1
    shift
    [ -x "$program" ] || e2e_fail "no program at $program"
    env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_AUDIO" "$@" "$program" >"$E2E_LOG" 2>&1 &
    E2E_PID=$!
    e2e_log "started $program as $E2E_PID"
}

# Links the named items of the program's data/ into the data/ of the folder, those that exist.
e2e_link_data() {
    local program=$1 folder=$2 data item
    shift 2
    data=$(dirname "$program")/data
    for item in "$@"; do
        [ ! -e "$data/$item" ] || ln -s "$(realpath "$data/$item")" "$folder/data/$item"
    done
}

# A run folder: a copy of the program, its data/ with filter/ and osc/ empty, less ITEMs named.
e2e_make_run_folder() {
    local program=$1 folder=$2 item
    shift 2
    mkdir -p "$folder/data"
    cp "$program" "$folder/oravine"
    for item in Skin2 muzak.ogg ProggyCleanSZBP.TTF filter osc; do
        [[ " $* " != *" $item "* ]] || continue
        case $item in
        filter | osc) mkdir "$folder/data/$item" ;;
        *) e2e_link_data "$program" "$folder" "$item" ;;
        esac
    done
}

# A run folder like e2e_make_run_folder's whose skin is a copy of the program's, for a test to
# change, with the program's scripts.
e2e_make_skin_folder() {
    local program=$1 folder=$2
    e2e_make_run_folder "$program" "$folder" filter osc Skin2
    e2e_link_data "$program" "$folder" filter osc
    cp -r "$(realpath "$(dirname "$program")/data/Skin2")" "$folder/data/Skin2"
}

e2e_running() { [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; }

# True once the console holds a line that is exactly the text.
e2e_has_line() { grep -qxF -- "$1" "$E2E_LOG" 2>/dev/null; }
# True once the console holds a line that begins with the text.
e2e_has_line_starting() { grep -q -- "^$(printf '%s' "$1" | sed 's/[][\.*^$/]/\\&/g')" "$E2E_LOG" 2>/dev/null; }

e2e_wait_line() {
    local text=$1 timeout=${2:-$E2E_BOUND}
    e2e_wait_for "$timeout" e2e_has_line "$text" || e2e_fail "no console line \"$text\" within ${timeout}s"
}

# Waits up to the given milliseconds for a console line; false on the deadline. A bound this
# short is a measure of speed, which a busy machine may not meet: the tests use e2e_wait_line.
e2e_wait_line_ms() {
    local text=$1 ms=$2 start
    start=$(date +%s%N)
    until e2e_has_line "$text"; do
        [ $((($(date +%s%N) - start) / 1000000)) -lt "$ms" ] || return 1
        sleep 0.02
    done
}

# Writes FOLDER/limited, which runs FOLDER/oravine under a limit of KB kilobytes of address space.
e2e_make_limited() {
    local folder=$1 kb=$2
    printf '#!/usr/bin/env bash\nulimit -v %s\nexec "%s/oravine"\n' "$kb" "$folder" >"$folder/limited"
    chmod +x "$folder/limited"
}

# Waits for the program to end; sets E2E_EXIT_CODE.
e2e_wait_exit() {
    local timeout=${1:-$E2E_BOUND}
    e2e_wait_for "$timeout" bash -c "! kill -0 $E2E_PID 2>/dev/null" ||
        e2e_fail "the program did not end within ${timeout}s"
    E2E_EXIT_CODE=0
    wait "$E2E_PID" || E2E_EXIT_CODE=$?
    E2E_PID=""
    e2e_log "the program ended with exit code $E2E_EXIT_CODE"
}

# Mapped top-level windows titled like the program: one line "ID WIDTH HEIGHT X Y" each.
e2e_titled_windows() {
    local id geometry tree
    # A window that closes while the tree is read makes xwininfo fail: the windows it listed
    # before count, and the callers ask again.
    tree=$(xwininfo -root -tree 2>/dev/null) || true
    echo "$tree" |
        awk -v title="\"$E2E_TITLE\":" '{
            i = index($0, title); if (i == 0) next
            id = $1; rest = substr($0, i + length(title))
            if (match(rest, /[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+/)) print id, substr(rest, RSTART, RLENGTH)
        }' |
        while read -r id geometry; do
            xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" || continue
            echo "$id $geometry" | sed -E 's/^([^ ]+) ([0-9]+)x([0-9]+)[+]?(-?[0-9]+)[+]?(-?[0-9]+)$/\1 \2 \3 \4 \5/'
        done
}

# The program's window: the mapped titled window of 1024 x 800 (start-up first opens and closes
# a desktop-sized one).
e2e_main_window() { e2e_titled_windows | awk '$2 == 1024 && $3 == 800 { print $1; exit }'; }
# The open message boxes: mapped titled windows smaller than 1024 x 800.
e2e_boxes() { e2e_titled_windows | awk '$2 < 1024 && $3 < 800 { print $1 }'; }
e2e_box_count() { e2e_boxes | wc -l; }

e2e_wait_main_window() {
    local timeout=${1:-$E2E_BOUND} id deadline
    deadline=$(e2e_deadline "$timeout")
    id=$(e2e_main_window)
    while [ -z "$id" ]; do
        e2e_running || e2e_fail "the program ended before its window appeared"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no program window within ${timeout}s"
        sleep 0.1
        id=$(e2e_main_window)
    done
    echo "$id"
}

# Waits for exactly one message box and prints its id.
e2e_wait_box() {
    local timeout=${1:-$E2E_BOUND} boxes deadline
    deadline=$(e2e_deadline "$timeout")
    while :; do
        boxes=$(e2e_boxes)
        [ -n "$boxes" ] && break
        e2e_running || e2e_fail "the program ended while a message box was awaited"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no message box within ${timeout}s"
        sleep 0.05
    done
    [ "$(echo "$boxes" | wc -l)" -eq 1 ] || e2e_fail "more than one message box: $boxes"
    echo "$boxes"
}

# Fails if a message box shows up within the given seconds. A fixed time proves nothing on a busy
# machine: the tests use e2e_expect_no_box_through_input, which waits for the program's answer.
e2e_expect_no_box() {
    local seconds=$1 deadline=$((SECONDS + $1))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ -z "$(e2e_boxes)" ] || e2e_fail "unexpected message box"
        sleep 0.1
    done
}

# The kit's text colour (platform/gui/gui_frame.h; the built-in font draws it unblended) and the
# "Filters:" label: pnlFilter at 722, 1 with its skin margins of 2, the label at 0, 1, 56 x 24.
E2E_PANEL_TEXT="226,228,232"
E2E_FILTERS_LABEL="724 4 56 24"

e2e_filters_label_has_text() {
    e2e_window_shot "$E2E_WINDOW" "$1" &&
        [ "$(e2e_count_colour "$1" $E2E_FILTERS_LABEL "$E2E_PANEL_TEXT")" -ge 20 ]
}

# Once the running program's "Filters:" label shows text: keeps its two panels' pixels as
# NAME-left.png and NAME-right.png in E2E_TMP, then stops it.
e2e_shoot_panels() {
    local name=$1 shot="$E2E_TMP/$1.png"
    e2e_wait_for "$E2E_BOUND" e2e_filters_label_has_text "$shot" ||
        e2e_fail "\"Filters:\" shows no text ($name)"
    convert "$shot" -crop 200x199+0+1 +repage "$E2E_TMP/$name-left.png"
    convert "$shot" -crop 293x200+722+1 +repage "$E2E_TMP/$name-right.png"
    e2e_stop_process "$E2E_PID"
    E2E_PID=""
}

# The number of pixels in which the SIDE panel of the shots NAME1 and NAME2 differs.
e2e_panels_differ() {
    compare -metric AE "$E2E_TMP/$1-$3.png" "$E2E_TMP/$2-$3.png" null: 2>&1 || true
}

# Escape asks "Quit?" in a box drawn in the window, and Return answers it: the program ends with
# exit code 0.
e2e_quit_in_window() {
    local window=$1
    e2e_key "$window" Escape
    e2e_wait_box_in_window "$window"
    e2e_key "$window" Return
    e2e_wait_exit
    [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
}

# Answers a message box: Return (OK) or Escape (Cancel), and waits for it to close.
# A box that is mapped but not yet reading its input drops the key, so the key is sent again
# while the box stays open.
e2e_answer_box() {
    local id=$1 key=$2 deadline
    deadline=$(e2e_deadline "$E2E_BOUND")
    while xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the message box $id did not close after $key"
        xdotool key --window "$id" "$key" 2>/dev/null || true
        e2e_wait_for 3 bash -c "! xwininfo -id $id 2>/dev/null | grep -q IsViewable" && break
    done
}

# A key press and release sent to a window.
e2e_key() { xdotool key --window "$1" "$2"; }

# Asks to quit from the window with Escape, answers OK in the box and expects exit code 0.
e2e_quit_by_ok() {
    local box
    e2e_key "$1" Escape
    box=$(e2e_wait_box)
    e2e_answer_box "$box" Return
    e2e_wait_exit
    [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
}

# The path of the small X client NAME (tests/e2e/NAME.c), built at its first use in the test.
e2e_x11_helper() {
    local helper="$E2E_TMP/$1"
    if [ ! -x "$helper" ]; then
        cc -O1 -o "$helper" "$E2E_DIR/$1.c" -lX11 || e2e_fail "cannot build the helper $1"
    fi
    echo "$helper"
}

# The window manager's close request for a window.
e2e_close_request() {
    local helper
    helper=$(e2e_x11_helper x11_close_request)
    "$helper" "$1"
}

# Takes the X input focus from the window to a window of another client for the given
# milliseconds, then gives it back; fails unless keys pressed meanwhile went to that window
# when a key is held (the helper prints how many it received). With PRESSES, the focus stays
# away until that many key presses reached the other window too (a busy X server repeats a held
# key late), at most for the bound of a wait.
e2e_focus_away() {
    local window=$1 ms=$2 presses=${3:-0} helper
    helper=$(e2e_x11_helper x11_focus_away)
    E2E_FOCUS_AWAY_PRESSES=$("$helper" "$window" "$ms" "$presses" $((E2E_BOUND * 1000))) ||
        e2e_fail "the focus helper failed"
    e2e_log "the focus was away for at least ${ms} ms:" \
        "$E2E_FOCUS_AWAY_PRESSES key presses went elsewhere"
}

# Sets the X server's key repeat delay and interval (milliseconds) for keys pressed from now on;
# a key held already repeats as it did.
e2e_repeat_rate() {
    local helper
    helper=$(e2e_x11_helper x11_repeat_rate)
    "$helper" "$1" "$2" || e2e_fail "the X server did not take the repeat delay $1 ms"
}

# Returns once the X server has sent the program every event of the input sent before: a round
# trip of a client of its own, which the server answers only after the earlier requests.
e2e_x_round_trip() { xdpyinfo >/dev/null 2>&1 || e2e_fail "display $DISPLAY does not answer"; }

# The number of SDL's key-down events for the key code in the program's console (SDL's event
# log, SDL_EVENT_LOGGING=1).
e2e_key_downs() { grep -ac "SDL_KEYDOWN .* keycode=$1 " "$E2E_LOG" || true; }

# The number of SDL's key-up events for the key code, as e2e_key_downs.
e2e_key_ups() { grep -ac "SDL_KEYUP .* keycode=$1 " "$E2E_LOG" || true; }

# True once the program has ended or SDL has sent at least COUNT key-downs of the key code.
e2e_ended_or_key_downs() { ! e2e_running || [ "$(e2e_key_downs "$1")" -ge "$2" ]; }

# Waits until SDL has sent at least COUNT key-downs of the key code; fails with the message.
e2e_wait_key_downs() {
    local code=$1 count=$2 message=$3 timeout=${4:-$E2E_BOUND}
    e2e_wait_for "$timeout" e2e_ended_or_key_downs "$code" "$count" && e2e_running ||
        e2e_fail "$message ($(e2e_key_downs "$code") key-downs, $count awaited)"
}

# Starts the program with SDL's event log on, so that a test can count the key events SDL sent,
# under an X server without the core fonts whose key repeat delay is DELAY ms (40 ms between
# repeats, the server's own), its keyboard with the second of two layouts locked where the third
# argument is "second-group"; the window's id goes to E2E_WINDOW.
e2e_start_logging_keys() {
    local program=$1 delay=$2
    e2e_start_xvfb_without_fonts -ardelay "$delay" -arinterval 40
    [ "${3:-}" != second-group ] || e2e_lock_second_group
    e2e_start_program "$program" SDL_EVENT_LOGGING=1
    e2e_wait_line "Starting!"
    E2E_WINDOW=$(e2e_wait_main_window)
}

# Under an X server without the core fonts, the key (an xdotool name, with SDL's key code) held
# while "Quit?" opens drawn in the window, asked by the key's press itself (Escape) or, with
# "close" as the last argument, by a close request; the focus goes to another window for a
# second (and until the key repeated there) and comes back with the key still held, then the
# key is let go. Fails if the key's repeats after the focus came back, or its release, answered
# the box. The window's id goes to E2E_WINDOW.
e2e_hold_through_focus_away() {
    local program=$1 key=$2 code=$3 opener=${4:-} downs
    # The server's own repeat delay and rate, said here (they are its defaults); SDL's event log
    # shows the repeats it sent for the held key.
    e2e_start_logging_keys "$program" 660

    xdotool keydown --window "$E2E_WINDOW" "$key"
    e2e_wait_key_downs "$code" 1 "the press of $key did not reach the program"
    [ "$opener" != close ] || e2e_close_request "$E2E_WINDOW"
    e2e_wait_box_in_window "$E2E_WINDOW"
    # The key repeats in the program before the focus goes, so that SDL holds it again and
    # releases it of its own as the focus goes.
    downs=$(e2e_key_downs "$code")
    e2e_wait_key_downs "$code" $((downs + 3)) "the held $key did not repeat in the box, or answered it"
    e2e_focus_away "$E2E_WINDOW" 1000 5
    [ "$E2E_FOCUS_AWAY_PRESSES" -ge 5 ] || e2e_fail "the held $key did not repeat in the other window"
    downs=$(e2e_key_downs "$code")
    e2e_wait_key_downs "$code" $((downs + 5)) \
        "the held $key did not repeat in the program after the focus came back, or answered Quit?"
    # The box has read those repeats once it answers a later move of the mouse.
    e2e_box_in_window_reads_input "$E2E_WINDOW" ||
        e2e_fail "the held $key answered Quit? after the focus came back"
    xdotool keyup --window "$E2E_WINDOW" "$key"
    e2e_box_in_window_reads_input "$E2E_WINDOW" || e2e_fail "the release of the held $key answered Quit?"
    [ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"
}

# Holds and releases the program, so that input sent in between reaches it within one frame.
e2e_pause_program() { kill -STOP "$E2E_PID"; }
e2e_resume_program() { kill -CONT "$E2E_PID"; }

# A click at window coordinates: move, a short rest, press, hold about 150 ms, release, rest.
# The widget kit judges a click where the mouse is in the frame that sees the release, so the
# mouse stays put for a few frames after it: a move right after the release could lose the click.
e2e_click() {
    local window=$1 x=$2 y=$3 button=${4:-1}
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.05
    xdotool mousedown "$button"
    sleep 0.15
    xdotool mouseup "$button"
    sleep 0.1
}

# The whole screen as an 8-bit image (PNG or PPM by the file's extension).
e2e_screenshot() { import -window root -depth 8 "$1"; }

# The window's client area as an 8-bit image.
e2e_window_shot() {
    local window=$1 file=$2 geometry
    geometry=$(e2e_titled_windows | awk -v id="$window" '$1 == id { printf "%dx%d+%d+%d", $2, $3, $4, $5 }')
    [ -n "$geometry" ] || e2e_fail "window $window is not shown"
    import -window root -depth 8 "$E2E_TMP/screen.png"
    convert "$E2E_TMP/screen.png" -crop "$geometry" +repage -depth 8 "$file"
}

# The number of pixels of the colour "r,g,b" (0..255 each) in the rectangle x,y,w,h of an image.
e2e_count_colour() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
        grep -cE ": \(${colour}(,255)?\) " || true
}

e2e_file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# Waits until the file holds at least the given number of bytes.
e2e_wait_file_size() {
    local file=$1 bytes=$2 timeout=${3:-$E2E_BOUND}
    e2e_wait_for "$timeout" bash -c "[ \$(stat -c %s '$file' 2>/dev/null || echo 0) -ge $bytes ]" ||
        e2e_fail "$file did not reach $bytes bytes within ${timeout}s (has $(e2e_file_size "$file"))"
}

# Message boxes drawn in the program's window, where SDL cannot show its own (an X server
# without the core fonts). Such a box is no window of its own: a test finds it by its console
# line and by its colours, which no picture behind it can have (that picture is dimmed to 60%,
# and every colour below has a channel above 153). The colours are platform/dialogs/box_draw.h's.
E2E_BOX_OK="46,104,178"       # the OK button's face
E2E_BOX_CANCEL="206,210,218"  # the Cancel button's face
E2E_BOX_BODY="236,236,232"    # the box's background
E2E_BOX_TEXT="20,20,20"       # the text's glyphs
E2E_BOX_TITLE_BAR="40,72,120" # the title bar, under the title's white glyphs
E2E_BOX_THUMB="128,128,124"   # the scroll bar's thumb, shown for a text too long for the box

# A private X server with no font path but an empty folder: only the server's built-in font.
# Extra arguments go to Xvfb (for example "-ardelay MS" for the key repeat delay).
e2e_start_xvfb_without_fonts() {
    mkdir -p "$E2E_TMP/no-fonts"
    e2e_start_xvfb -fp "$E2E_TMP/no-fonts" "$@"
}

# Starts the program under an X server without the core fonts; its window's id goes to E2E_WINDOW.
e2e_start_without_fonts() {
    e2e_start_xvfb_without_fonts
    e2e_start_program "$1"
    e2e_wait_line "Starting!"
    E2E_WINDOW=$(e2e_wait_main_window)
}

# Console lines saying that a box was drawn in the window, whose text begins with the given
# line ("" for every such line).
e2e_box_line_count() {
    local first=$1
    grep -a -- "^DIALOG: cannot show the box (" "$E2E_LOG" 2>/dev/null |
        grep -acF -- "), drawn in the window instead: $first" || true
}

# The bounding box "X Y W H" of the pixels of the colour "r,g,b" in an image; nothing if none.
e2e_colour_bounds() {
    local file=$1 colour=$2 bounds
    bounds=$(convert "$file" -alpha off -fill black +opaque "rgb($colour)" -format "%@" info: 2>/dev/null)
    [[ $bounds =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
    [ "${BASH_REMATCH[1]}" -gt 0 ] || return 0
    echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# True when the window's picture shows the box drawn in it (its OK button); false too when the
# window is gone. The picture stays in the file given, or $E2E_TMP/box.png.
e2e_box_in_window_shown() {
    local window=$1 file=${2:-$E2E_TMP/box.png} geometry
    geometry=$(e2e_titled_windows | awk -v id="$window" '$1 == id { printf "%dx%d+%d+%d", $2, $3, $4, $5 }')
    [ -n "$geometry" ] || return 1
    import -window root -depth 8 "$E2E_TMP/box-screen.png" 2>/dev/null || return 1
    convert "$E2E_TMP/box-screen.png" -crop "$geometry" +repage -depth 8 "$file" || return 1
    [ -n "$(e2e_colour_bounds "$file" "$E2E_BOX_OK")" ]
}

# Waits for the box drawn in the window; its picture is left in $E2E_TMP/box.png.
e2e_wait_box_in_window() {
    local window=$1 timeout=${2:-$E2E_BOUND} deadline
    deadline=$(e2e_deadline "$timeout")
    until e2e_box_in_window_shown "$window"; do
        e2e_running || e2e_fail "the program ended while a box in its window was awaited"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no box drawn in the window within ${timeout}s"
        sleep 0.1
    done
}

# Waits up to the given milliseconds for the box drawn in the window; false on the deadline. A
# measure of speed, which a busy machine may not meet: the tests use e2e_wait_box_in_window.
e2e_box_in_window_within_ms() {
    local window=$1 ms=$2 start
    start=$(date +%s%N)
    until e2e_box_in_window_shown "$window"; do
        [ $((($(date +%s%N) - start) / 1000000)) -lt "$ms" ] || return 1
        sleep 0.05
    done
}

# Waits until the box drawn in the window has gone from it.
e2e_wait_box_in_window_gone() {
    local window=$1 timeout=${2:-$E2E_BOUND} deadline
    deadline=$(e2e_deadline "$timeout")
    while e2e_box_in_window_shown "$window" "$E2E_TMP/gone.png"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the box in the window did not close within ${timeout}s"
        sleep 0.1
    done
}

# Clicks the middle of a button of the box drawn in the window, found by its face colour
# ($E2E_BOX_OK or $E2E_BOX_CANCEL) in a new picture of the window.
e2e_click_box_button() {
    local window=$1 colour=$2 bounds x y w h
    e2e_box_in_window_shown "$window" "$E2E_TMP/button.png" || e2e_fail "no box drawn in the window"
    bounds=$(e2e_colour_bounds "$E2E_TMP/button.png" "$colour")
    [ -n "$bounds" ] || e2e_fail "no button of colour $colour in the window"
    read -r x y w h <<<"$bounds"
    e2e_click "$window" $((x + w / 2)) $((y + h / 2))
}

# The number of pixels of the text's colour in the box drawn in the window, between its title
# bar and its buttons, in a picture of the window.
e2e_box_text_pixels() {
    local file=$1 bx by bw bh ox oy ow oh
    read -r bx by bw bh <<<"$(e2e_colour_bounds "$file" "$E2E_BOX_BODY")"
    read -r ox oy ow oh <<<"$(e2e_colour_bounds "$file" "$E2E_BOX_OK")"
    if [ -z "$bx" ] || [ -z "$oy" ] || [ "$oy" -le "$by" ]; then
        echo 0
        return
    fi
    e2e_count_colour "$file" "$bx" "$by" "$bw" $((oy - by)) "$E2E_BOX_TEXT"
}

# With Escape held and "Quit?" drawn in the window: REPEATS more repeats of Escape leave the box
# open, and so does its release, as Return (OK) then ends the program, with exit code 0, having
# asked the question once.
e2e_held_escape_leaves_quit_open() {
    local window=$1 repeats=$2 downs
    downs=$(e2e_key_downs 27)
    e2e_wait_for "$E2E_BOUND" e2e_ended_or_key_downs 27 $((downs + repeats)) ||
        e2e_fail "the held Escape did not repeat"
    e2e_box_in_window_shown "$window" || e2e_fail "the held Escape's repeats cancelled Quit?"
    xdotool keyup --window "$window" Escape
    # Return comes after the release: it finds the box open unless the release cancelled it.
    e2e_key "$window" Return
    e2e_wait_for "$E2E_BOUND" bash -c "! kill -0 $E2E_PID 2>/dev/null" ||
        e2e_fail "Return did not answer Quit?: the held Escape's release cancelled it"
    e2e_wait_exit
    [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
    [ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"
}

# The group the X server's keyboard has locked: 0 for the first layout, 1 for the second.
e2e_keyboard_group() {
    local helper
    helper=$(e2e_x11_helper x11_keyboard_group)
    "$helper" "$@"
}

# Gives the X server's keyboard two layouts, us and ru (Caps Lock switches between them), and
# locks the second: Escape, Return and keypad Enter have symbols in the first group alone.
e2e_lock_second_group() {
    setxkbmap -layout us,ru -option grp:caps_toggle || e2e_fail "setxkbmap could not set us,ru"
    [ "$(e2e_keyboard_group 1)" = 1 ] || e2e_fail "the second keyboard group is not locked"
    e2e_log "keyboard us,ru with the second group locked"
}

# The colour of a button of the box drawn in the window under the mouse: its edge.
E2E_BOX_HOVER_EDGE="250,180,40"

# True once the box drawn in the window has drawn a button under the mouse as hovered, after the
# mouse went off the buttons and onto one (Cancel, or OK where there is no Cancel): the box has
# read every input sent before, and is still open. False as soon as the box is gone, or after
# the bound of a wait. The mouse is left on the button.
e2e_box_in_window_reads_input() {
    local window=$1 file="$E2E_TMP/hover.png" bounds x y w h deadline
    e2e_box_in_window_shown "$window" "$file" || return 1
    bounds=$(e2e_colour_bounds "$file" "$E2E_BOX_CANCEL")
    [ -n "$bounds" ] || bounds=$(e2e_colour_bounds "$file" "$E2E_BOX_OK")
    read -r x y w h <<<"$bounds"
    deadline=$(e2e_deadline "$E2E_BOUND")
    # The window's corner lies outside the box.
    xdotool mousemove --window "$window" 1 1
    while [ -n "$(e2e_colour_bounds "$file" "$E2E_BOX_HOVER_EDGE")" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
        e2e_box_in_window_shown "$window" "$file" || return 1
    done
    xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2))
    until [ -n "$(e2e_colour_bounds "$file" "$E2E_BOX_HOVER_EDGE")" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
        e2e_box_in_window_shown "$window" "$file" || return 1
    done
}

# The colour SDL's own box draws the label of the button under the mouse in.
E2E_SDL_BOX_HOVER_LABEL="205,202,53"

# The face of the buttons of SDL's own box.
E2E_SDL_BOX_BUTTON="105,102,99"

# True once SDL's box (its own window) has drawn its button under the mouse as hovered, after the
# mouse went off the buttons and onto its right button: the box reads its input and is still
# open. False as soon as it is gone, or after the bound of a wait.
e2e_sdl_box_reads_input() {
    local box=$1 file="$E2E_TMP/sdl-box.png" target deadline x y w h
    import -window "$box" -depth 8 "$file" 2>/dev/null || return 1
    read -r x y w h <<<"$(e2e_colour_bounds "$file" "$E2E_SDL_BOX_BUTTON")"
    [ -n "$x" ] || return 1
    deadline=$(e2e_deadline "$E2E_BOUND")
    for target in off on; do
        if [ "$target" = off ]; then
            xdotool mousemove --window "$box" 1 1
        else
            # Within the right button, near its right edge.
            xdotool mousemove --window "$box" $((x + w - 6)) $((y + h / 2))
        fi
        while :; do
            xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || return 1
            import -window "$box" -depth 8 "$file" 2>/dev/null || return 1
            if [ -n "$(e2e_colour_bounds "$file" "$E2E_SDL_BOX_HOVER_LABEL")" ]; then
                [ "$target" = off ] || break
            else
                [ "$target" = on ] || break
            fi
            [ "$SECONDS" -lt "$deadline" ] || return 1
            sleep 0.05
        done
    done
}

# The check box Mute of the control panel (data/Skin2): its place and its colours checked and not.
E2E_MUTE_X=146 E2E_MUTE_Y=74
E2E_CHECKED="104,150,196"
E2E_UNCHECKED="26,28,33"

# The colour of one pixel of a new picture of the window; nothing when the window is not shown.
e2e_window_pixel() {
    local window=$1 x=$2 y=$3 file="$E2E_TMP/pixel.png" geometry
    geometry=$(e2e_titled_windows | awk -v id="$window" '$1 == id { printf "%dx%d+%d+%d", $2, $3, $4, $5 }')
    [ -n "$geometry" ] || return 0
    import -window root -depth 8 "$E2E_TMP/pixel-screen.png" 2>/dev/null || return 0
    convert "$E2E_TMP/pixel-screen.png" -crop "$geometry" +repage -crop "1x1+$x+$y" +repage \
        -depth 8 txt:- 2>/dev/null |
        awk 'NR == 2 { gsub(/[()]/, "", $2); split($2, c, ","); print c[1] "," c[2] "," c[3] }'
}

# Fails if a message box opens (SDL's own, or one drawn in the window: its console line) before
# the program has answered input sent now: Mute clicked twice, each click seen in the window, so
# that the program has read every input sent before and drawn frames after it. Mute is left as
# it was. This is how a test waits for what did not happen, on a machine of any speed.
e2e_expect_no_box_through_input() {
    local window=$1 lines colour target deadline
    lines=$(e2e_box_line_count "")
    # Asked while the window does not show what is awaited: a box may cover it.
    e2e_no_box_yet() {
        [ -z "$(e2e_boxes)" ] || e2e_fail "unexpected message box"
        [ "$(e2e_box_line_count "")" -eq "$lines" ] || e2e_fail "unexpected box drawn in the window"
        ! e2e_box_in_window_shown "$window" "$E2E_TMP/unexpected.png" ||
            e2e_fail "unexpected box drawn in the window"
        e2e_running || e2e_fail "the program ended"
    }
    # The window's first frame may be still to come.
    deadline=$(e2e_deadline "$E2E_BOUND")
    while :; do
        colour=$(e2e_window_pixel "$window" "$E2E_MUTE_X" "$E2E_MUTE_Y")
        [ "$colour" != "$E2E_CHECKED" ] && [ "$colour" != "$E2E_UNCHECKED" ] || break
        e2e_no_box_yet
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no check box Mute in the window (its colour $colour)"
        sleep 0.05
    done
    for target in other same; do
        if [ "$target" = same ]; then
            target=$colour
        elif [ "$colour" = "$E2E_CHECKED" ]; then
            target=$E2E_UNCHECKED
        else
            target=$E2E_CHECKED
        fi
        e2e_click "$window" "$E2E_MUTE_X" "$E2E_MUTE_Y"
        deadline=$(e2e_deadline "$E2E_BOUND")
        while :; do
            [ "$(e2e_window_pixel "$window" "$E2E_MUTE_X" "$E2E_MUTE_Y")" != "$target" ] || break
            e2e_no_box_yet
            [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the program did not answer a click on Mute"
            sleep 0.05
        done
    done
}

# Chooses the row at ROW_Y (window coordinates) of the drop-down list whose box is at LIST_X,
# LIST_Y: a click opens it, and once its highlighted row shows, a click on the row; returns once
# the list has closed again (the program read the click where it was made) or the program ended.
e2e_choose_from_list() {
    local window=$1 list_x=$2 list_y=$3 row_y=$4 shot="$E2E_TMP/list.png"
    list_open() {
        e2e_running && e2e_window_shot "$window" "$shot" &&
            [ "$(e2e_count_colour "$shot" $((list_x - 50)) $((list_y + 18)) 100 12 \
                "200,200,200")" -ge 300 ]
    }
    e2e_click "$window" "$list_x" "$list_y"
    e2e_wait_for "$E2E_BOUND" list_open || e2e_fail "the list at $list_x,$list_y did not open"
    e2e_click "$window" "$list_x" "$row_y"
    list_closed() {
        ! e2e_running || [ -z "$(e2e_titled_windows | awk -v id="$window" '$1 == id')" ] ||
            e2e_box_in_window_shown "$window" "$shot" || [ -n "$(e2e_boxes)" ] || ! list_open
    }
    e2e_wait_for "$E2E_BOUND" list_closed || e2e_fail "the list at $list_x,$list_y did not close"
}
