#!/bin/bash
# Skin images of a few kilobytes whose pixels take 256 MiB each: one-bit 8192 x 8192 PNGs as the
# slider thumb with its "over" and "down" images, the three button images and the panel. The skin
# is refused by the images' headers alone, with the box that names the panel and its size, then
# exit code 1, and the program's peak resident memory stays under 1 GB. A skin just under the
# bound (a one-bit panel of 8192 x 8064 beside the skin's own images) loads and is drawn, its
# peak under 1 GB as well.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# As in test_huge_files_skin.sh: two llvmpipe threads keep the program at about 750 MB of address
# space; under the limit, a skin that keeps copies of such images beside each other never loads.
LIMIT_KB=1500000
PEAK_LIMIT_KB=$((1024 * 1024))

PNG_ONE_BIT="$E2E_TMP/png_one_bit"
cc -O1 -o "$PNG_ONE_BIT" "$E2E_DIR/png_one_bit.c" -lpng || e2e_fail "cannot build the PNG writer"

# A program folder of its own with a copy of the skin whose named images are one-bit PNGs of the
# size given, and the program under the limit.
make_folder() {
    local folder=$1 width=$2 height=$3 file
    shift 3
    e2e_make_skin_folder "$PROGRAM" "$folder"
    for file in "$@"; do
        "$PNG_ONE_BIT" "$folder/data/Skin2/graphics/$file" "$width" "$height" ||
            e2e_fail "cannot write $file"
    done
    e2e_make_limited "$folder" "$LIMIT_KB"
}

# The program's peak resident memory so far, which must be under 1 GB.
check_peak() {
    local peak
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PID/status")
    [ -n "$peak" ] || e2e_fail "no VmHWM for the program"
    e2e_log "peak resident memory ${peak} kB ($1)"
    [ "$peak" -lt "$PEAK_LIMIT_KB" ] || e2e_fail "peak resident memory ${peak} kB, not under 1 GB ($1)"
}

e2e_start_xvfb

HUGE="$E2E_TMP/huge"
make_folder "$HUGE" 8192 8192 slider.png sliderover.png sliderdown.png button.png buttonover.png \
    buttondown.png panel.png
MESSAGE="Skin: \"$HUGE\\data\\Skin2/graphics/panel.png\" of the part \"panel\" is too large for the skin\
 (8192×8192 pixels)"
e2e_start_program "$HUGE/limited" LP_NUM_THREADS=2
e2e_wait_main_window 60 >/dev/null
e2e_wait_for 60 grep -q "^ERROR: " "$E2E_LOG" || e2e_fail "no console line \"ERROR: ...\" within 60s"
e2e_has_line "ERROR: $MESSAGE" || e2e_fail "the console line is not \"ERROR: $MESSAGE\""
box=$(e2e_wait_box 60)
# The box opens after the skin was read: the peak so far is the peak of the reading.
check_peak "the huge images"
e2e_answer_box "$box" Return
e2e_wait_exit 60
[ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, not 1"
! grep -q "^Starting!" "$E2E_LOG" || e2e_fail "the program went on after the bad skin"
e2e_log "the seven huge images refused"

# 8192 x 8064 pixels take 252 MiB, and the skin's own images some 20 KB.
UNDER="$E2E_TMP/under"
make_folder "$UNDER" 8192 8064 panel.png
e2e_start_program "$UNDER/limited" LP_NUM_THREADS=2
e2e_wait_line "Starting!" 60
E2E_WINDOW=$(e2e_wait_main_window 60)
# The label on the panel shows once frames with the panel's image in them were drawn.
e2e_wait_for 60 e2e_filters_label_has_text "$E2E_TMP/under.png" || e2e_fail "\"Filters:\" shows no text"
e2e_running || e2e_fail "the program ended with a skin under the bound"
check_peak "a skin under the bound"
e2e_stop_process "$E2E_PID"
E2E_PID=""
e2e_log "the skin under the bound loaded and drawn"
e2e_log "PASS"
