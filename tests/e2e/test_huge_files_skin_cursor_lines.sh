#!/bin/bash
# A cursor list of a count of 300,000,000, then 260,000,000 empty lines, then "pointer.png,0,0":
# 260 MB, inside the size limit. Every line up to the last fills a slot, empty but for the last,
# and an empty slot takes no memory: the list is read within a minute, the program starts with no
# box, and its peak resident memory stays under 1 GB.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# As in test_huge_files_skin_lines.sh: under the limit, slots kept for every line could never fit.
LIMIT_KB=1500000
BREAKS=260000000
PEAK_LIMIT_KB=$((1024 * 1024))

e2e_start_xvfb

FOLDER="$E2E_TMP/cursors"
e2e_make_skin_folder "$PROGRAM" "$FOLDER"
LIST="$FOLDER/data/Skin2/graphics/cursors/dimensions.txt"
{
    echo 300000000
    head -c "$BREAKS" /dev/zero | tr '\0' '\n'
    echo "pointer.png,0,0"
} >"$LIST"
[ "$(e2e_file_size "$LIST")" -eq $((10 + BREAKS + 16)) ] || e2e_fail "the cursor list was not written whole"
e2e_make_limited "$FOLDER" "$LIMIT_KB"

e2e_start_program "$FOLDER/limited" LP_NUM_THREADS=2
# The cursor list is the last file of the skin: the program goes on once it is read.
e2e_wait_for 60 bash -c "grep -q -e '^Starting!' -e '^ERROR: ' '$E2E_LOG' || ! kill -0 $E2E_PID" ||
    e2e_fail "the skin was not read within a minute"
e2e_has_line "Starting!" || e2e_fail "the program did not start with the cursor list"
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PID/status")
[ -n "$peak" ] || e2e_fail "no VmHWM for the program"
e2e_log "peak resident memory ${peak} kB"
[ "$peak" -lt "$PEAK_LIMIT_KB" ] || e2e_fail "peak resident memory ${peak} kB, not under 1 GB"
e2e_wait_main_window 60 >/dev/null
e2e_running || e2e_fail "the program ended with the cursor list"
e2e_stop_process "$E2E_PID"
E2E_PID=""
e2e_log "PASS"
