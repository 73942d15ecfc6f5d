#!/bin/bash
# A "dimensions.txt" of 268,435,456 line breaks, inside the size limit: the skin reads it and
# refuses it for its missing "panel" line, with the box that names the file, then exit code 1; the
# program's peak resident memory stays under 1 GB. How fast it is read: BM_SkinLineBreaks.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# As in test_huge_files_skin.sh: two llvmpipe threads keep the program at about 750 MB of address
# space; a line kept as a string of its own could never fit beside them.
LIMIT_KB=1500000
BREAKS=268435456
PEAK_LIMIT_KB=$((1024 * 1024))

e2e_start_xvfb

FOLDER="$E2E_TMP/lines"
e2e_make_skin_folder "$PROGRAM" "$FOLDER"
METRIC="$FOLDER/data/Skin2/graphics/dimensions.txt"
head -c "$BREAKS" /dev/zero | tr '\0' '\n' >"$METRIC"
[ "$(e2e_file_size "$METRIC")" -eq "$BREAKS" ] || e2e_fail "the metric file was not written whole"
e2e_make_limited "$FOLDER" "$LIMIT_KB"

MESSAGE="Skin: \"$FOLDER\\data\\Skin2/graphics/dimensions.txt\" has no line for the part \"panel\""
e2e_start_program "$FOLDER/limited" LP_NUM_THREADS=2
e2e_wait_main_window >/dev/null
e2e_wait_line "ERROR: $MESSAGE"
box=$(e2e_wait_box)
# The box opens after the skin was read: the peak so far is the peak of the reading.
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PID/status")
[ -n "$peak" ] || e2e_fail "no VmHWM for the program"
e2e_log "peak resident memory ${peak} kB"
[ "$peak" -lt "$PEAK_LIMIT_KB" ] || e2e_fail "peak resident memory ${peak} kB, not under 1 GB"
e2e_answer_box "$box" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, not 1"
! grep -q "^Starting!" "$E2E_LOG" || e2e_fail "the program went on after the bad skin"
e2e_log "PASS"
