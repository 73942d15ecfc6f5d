#!/bin/bash
# Named pipes in place of the widget font and of skin images: the font gives its console line and
# the panel's texts show in the built-in font, pixel for pixel as without a font file; an optional
# state image counts as absent and the program starts; "panel.png" gives the box that names the
# file and the part, then exit code 1. Nothing waits on a pipe.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")
SKIN=$(realpath "$(dirname "$PROGRAM")/data/Skin2")

# The kit's text colour (platform/gui/gui_frame.h); the built-in font draws it unblended.
TEXT="226,228,232"
# The "Filters:" label: pnlFilter at 722, 1 with its skin margins of 2, the label at 0, 1, 56 x 24.
LABEL="724 4 56 24"

# A program folder of its own: the program, the data beside it with its scripts, the items named
# left out.
make_folder() {
    local folder=$1
    shift
    e2e_make_run_folder "$PROGRAM" "$folder" filter osc "$@"
    e2e_link_data "$PROGRAM" "$folder" filter osc
}

label_has_text() {
    e2e_window_shot "$WINDOW" "$SHOT" &&
        [ "$(e2e_count_colour "$SHOT" $LABEL "$TEXT")" -ge 20 ]
}

# Runs the folder's program until its label shows text, checks its console line and keeps the
# two panels' pixels.
run_and_shoot() {
    local folder=$1 line=$2 name=$3
    e2e_start_program "$folder/oravine"
    WINDOW=$(e2e_wait_main_window 30)
    e2e_wait_line "Starting!" 30
    e2e_has_line "$line" || e2e_fail "no console line \"$line\""
    SHOT="$E2E_TMP/$name.png"
    e2e_wait_for 10 label_has_text || e2e_fail "\"Filters:\" shows no text ($name)"
    convert "$SHOT" -crop 200x199+0+1 +repage "$E2E_TMP/$name-left.png"
    convert "$SHOT" -crop 293x200+722+1 +repage "$E2E_TMP/$name-right.png"
    e2e_stop_process "$E2E_PID"
    E2E_PID=""
}

e2e_start_xvfb

PIPE="$E2E_TMP/font-pipe"
make_folder "$PIPE" ProggyCleanSZBP.TTF
mkfifo "$PIPE/data/ProggyCleanSZBP.TTF"
run_and_shoot "$PIPE" "FONT: $PIPE\\data\\ProggyCleanSZBP.TTF: not a regular file (named pipe)" pipe

MISSING="$E2E_TMP/font-missing"
make_folder "$MISSING" ProggyCleanSZBP.TTF
run_and_shoot "$MISSING" "FONT: $MISSING\\data\\ProggyCleanSZBP.TTF: cannot open resource" missing

for side in left right; do
    differ=$(compare -metric AE "$E2E_TMP/pipe-$side.png" "$E2E_TMP/missing-$side.png" null: 2>&1 ||
        true)
    [ "$differ" = 0 ] || e2e_fail "the $side panel differs from the run without a font: $differ pixels"
done
e2e_log "the font as a named pipe: both panels drawn in the built-in font"

OPTIONAL="$E2E_TMP/optional"
make_folder "$OPTIONAL" Skin2
cp -r "$SKIN" "$OPTIONAL/data/Skin2"
rm -f "$OPTIONAL/data/Skin2/graphics/buttonover.png"
mkfifo "$OPTIONAL/data/Skin2/graphics/buttonover.png"
e2e_start_program "$OPTIONAL/oravine"
e2e_wait_line "Starting!" 30
e2e_wait_main_window 30 >/dev/null
e2e_expect_no_box 1
e2e_running || e2e_fail "the program ended with \"buttonover.png\" a named pipe"
e2e_stop_process "$E2E_PID"
E2E_PID=""
e2e_log "the optional \"buttonover.png\" as a named pipe: the program started"

NEEDED="$E2E_TMP/needed"
make_folder "$NEEDED" Skin2
cp -r "$SKIN" "$NEEDED/data/Skin2"
rm "$NEEDED/data/Skin2/graphics/panel.png"
mkfifo "$NEEDED/data/Skin2/graphics/panel.png"
e2e_start_program "$NEEDED/oravine"
box=$(e2e_wait_box 30)
message="Skin: \"$NEEDED\\data\\Skin2/graphics/panel.png\" of the part \"panel\" is not a regular file (named pipe)"
e2e_has_line "ERROR: $message" || e2e_fail "no console line \"ERROR: $message\""
e2e_answer_box "$box" Return
e2e_wait_exit 20
[ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, not 1"
grep -q "^Starting!" "$E2E_LOG" && e2e_fail "the program went on after the bad skin"
e2e_log "PASS"
