#!/bin/bash
# 20 GB sparse files in the skin, under a limit on the address space that reading one whole could
# never fit in: "dimensions.txt" and "panel.png" are refused by their size at once, with the box
# that names the file and its size, then exit code 1; the optional "buttonover.png" counts as
# absent and the program starts.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# As in test_script_out_of_memory.sh: two llvmpipe threads keep the program at about 750 MB.
LIMIT_KB=1500000
HUGE=$((20 * 1024 * 1024 * 1024))

# A program folder of its own with a copy of the skin whose file is a huge sparse one, and the
# program under the limit.
make_folder() {
    local folder=$1 file=$2
    e2e_make_skin_folder "$PROGRAM" "$folder"
    rm "$folder/data/Skin2/graphics/$file"
    truncate -s "$HUGE" "$folder/data/Skin2/graphics/$file"
    e2e_make_limited "$folder" "$LIMIT_KB"
}

# The skin's refusal by the size, in the console and in a box; OK ends the program with exit code
# 1 before "Starting!".
expect_refusal() {
    local folder=$1 message=$2 box
    e2e_start_program "$folder/limited" LP_NUM_THREADS=2
    e2e_wait_main_window >/dev/null
    e2e_wait_line "ERROR: $message"
    box=$(e2e_wait_box)
    e2e_answer_box "$box" Return
    e2e_wait_exit
    [ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, not 1"
    ! grep -q "^Starting!" "$E2E_LOG" || e2e_fail "the program went on after the bad skin"
}

e2e_start_xvfb

METRIC="$E2E_TMP/metric"
make_folder "$METRIC" dimensions.txt
expect_refusal "$METRIC" \
    "Skin: cannot read \"$METRIC\\data\\Skin2/graphics/dimensions.txt\": too large ($HUGE bytes)"
e2e_log "the huge \"dimensions.txt\" refused"

PANEL="$E2E_TMP/panel"
make_folder "$PANEL" panel.png
expect_refusal "$PANEL" \
    "Skin: \"$PANEL\\data\\Skin2/graphics/panel.png\" of the part \"panel\" is too large ($HUGE bytes)"
e2e_log "the huge \"panel.png\" refused"

OPTIONAL="$E2E_TMP/optional"
make_folder "$OPTIONAL" buttonover.png
e2e_start_program "$OPTIONAL/limited" LP_NUM_THREADS=2
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended with a huge \"buttonover.png\""
e2e_stop_process "$E2E_PID"
E2E_PID=""
e2e_log "the huge optional \"buttonover.png\" counted as absent: the program started"
e2e_log "PASS"
