#!/bin/bash
# 20 GB sparse files as a script, the widget font and the music loop, under a limit on the address
# space that reading one whole could never fit in: each is refused by its size at once, the script
# with its console line and the scan going on to the next one, the font with its line and the music
# loop with its warning; the program runs on, and Escape and OK end it with exit code 0.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")
DATA=$(realpath "$(dirname "$PROGRAM")/data")

# As in test_script_out_of_memory.sh: two llvmpipe threads keep the program at about 750 MB.
LIMIT_KB=1500000
HUGE=$((20 * 1024 * 1024 * 1024))

FOLDER="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$FOLDER" muzak.ogg ProggyCleanSZBP.TTF
truncate -s "$HUGE" "$FOLDER/data/filter/a_huge.lua" "$FOLDER/data/ProggyCleanSZBP.TTF" \
    "$FOLDER/data/muzak.ogg"
cp "$DATA/filter/onepole.lua" "$FOLDER/data/filter/b_onepole.lua"
e2e_make_limited "$FOLDER" "$LIMIT_KB"

e2e_start_xvfb
e2e_start_program "$FOLDER/limited" LP_NUM_THREADS=2
window=$(e2e_wait_main_window)
e2e_wait_line "loading a_huge.lua"
e2e_wait_line "loading b_onepole.lua"

# The console in order: the font's line and the music loop's warning before "Starting!", then
# the huge script skipped and the next one loaded.
expected="FONT: $FOLDER\\data\\ProggyCleanSZBP.TTF: too large ($HUGE bytes)
WARNING: AUDIO: Failed to open file \"data/muzak.ogg\"
Starting!
loading a_huge.lua
not a readable script file: data\\filter\\a_huge.lua
loading b_onepole.lua
###"
actual=$(grep -axF -e "FONT: $FOLDER\\data\\ProggyCleanSZBP.TTF: too large ($HUGE bytes)" \
    -e "WARNING: AUDIO: Failed to open file \"data/muzak.ogg\"" -e "Starting!" \
    -e "loading a_huge.lua" -e "not a readable script file: data\\filter\\a_huge.lua" \
    -e "loading b_onepole.lua" -e "###" "$E2E_LOG")
[ "$actual" = "$expected" ] || e2e_fail "console lines:
$actual
expected:
$expected"

e2e_quit_by_ok "$window"
! grep -q "bad_alloc" "$E2E_LOG" || e2e_fail "an allocation failed: $(grep bad_alloc "$E2E_LOG")"
e2e_log "PASS"
