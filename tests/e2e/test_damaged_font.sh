#!/bin/bash
# A widget font cut short, whose glyph table runs past the end of the file, and a named pipe in
# the font's place: a console line names the file and the reason, and the panel's texts show in
# the built-in font, pixel for pixel as they do when there is no font file at all. Nothing waits
# on the pipe.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")
DATA=$(realpath "$(dirname "$PROGRAM")/data")
FONT="$DATA/ProggyCleanSZBP.TTF"
[ -s "$FONT" ] || e2e_fail "no widget font at $FONT"

# A program folder of its own: the program, the data beside it with its scripts, and no font.
make_folder() {
    e2e_make_run_folder "$PROGRAM" "$1" filter osc ProggyCleanSZBP.TTF
    e2e_link_data "$PROGRAM" "$1" filter osc
}

# Runs the folder's program until its label shows text, checks its console line (the start of it
# when a reason is not given whole) and keeps the two panels' pixels.
run_and_shoot() {
    local folder=$1 line=$2 whole=$3 name=$4
    e2e_start_program "$folder/oravine"
    E2E_WINDOW=$(e2e_wait_main_window)
    e2e_wait_line "Starting!"
    if [ "$whole" = whole ]; then
        e2e_has_line "$line" || e2e_fail "no console line \"$line\""
    else
        e2e_has_line_starting "$line" || e2e_fail "no console line starting \"$line\""
    fi
    e2e_shoot_panels "$name"
}

e2e_start_xvfb

CUT="$E2E_TMP/cut"
make_folder "$CUT"
head -c 205000 "$FONT" >"$CUT/data/ProggyCleanSZBP.TTF"
run_and_shoot "$CUT" "FONT: $CUT\\data\\ProggyCleanSZBP.TTF: '!' renders nothing (" part cut

PIPE="$E2E_TMP/pipe"
make_folder "$PIPE"
mkfifo "$PIPE/data/ProggyCleanSZBP.TTF"
run_and_shoot "$PIPE" "FONT: $PIPE\\data\\ProggyCleanSZBP.TTF: not a regular file (named pipe)" whole \
    pipe

MISSING="$E2E_TMP/missing"
make_folder "$MISSING"
run_and_shoot "$MISSING" "FONT: $MISSING\\data\\ProggyCleanSZBP.TTF: cannot open resource" whole \
    missing

for name in cut pipe; do
    for side in left right; do
        differ=$(e2e_panels_differ "$name" missing "$side")
        [ "$differ" = 0 ] ||
            e2e_fail "the $side panel ($name) differs from the run without a font: $differ pixels"
    done
done
e2e_log "both panels drawn in the built-in font, as without a font file"
