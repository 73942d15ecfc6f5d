#!/bin/bash
# Named pipes in place of skin images: an optional state image counts as absent and the program
# starts; "panel.png" gives the box that names the file and the part, then exit code 1. Nothing
# waits on a pipe.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

e2e_start_xvfb

OPTIONAL="$E2E_TMP/optional"
e2e_make_skin_folder "$PROGRAM" "$OPTIONAL"
rm -f "$OPTIONAL/data/Skin2/graphics/buttonover.png"
mkfifo "$OPTIONAL/data/Skin2/graphics/buttonover.png"
e2e_start_program "$OPTIONAL/oravine"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended with \"buttonover.png\" a named pipe"
e2e_stop_process "$E2E_PID"
E2E_PID=""
e2e_log "the optional \"buttonover.png\" as a named pipe: the program started"

NEEDED="$E2E_TMP/needed"
e2e_make_skin_folder "$PROGRAM" "$NEEDED"
rm "$NEEDED/data/Skin2/graphics/panel.png"
mkfifo "$NEEDED/data/Skin2/graphics/panel.png"
e2e_start_program "$NEEDED/oravine"
box=$(e2e_wait_box)
message="Skin: \"$NEEDED\\data\\Skin2/graphics/panel.png\" of the part \"panel\" is not a regular file (named pipe)"
e2e_has_line "ERROR: $message" || e2e_fail "no console line \"ERROR: $message\""
e2e_answer_box "$box" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, not 1"
grep -q "^Starting!" "$E2E_LOG" && e2e_fail "the program went on after the bad skin"
e2e_log "PASS"
