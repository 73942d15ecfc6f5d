#!/bin/bash
# Named pipes and a link to /dev/zero where the program reads its scripts and its music loop: each
# script is skipped with its console line and the scan goes on with the next one, the music loop
# gives its warning, the window runs with its memory small, and Escape and OK end it with exit
# code 0.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")
DATA=$(realpath "$(dirname "$PROGRAM")/data")
# A run of the program holds far less; reading /dev/zero grew by about 1 GB a second.
MAX_RSS_KB=$((512 * 1024))

FOLDER="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$FOLDER" muzak.ogg
mkfifo "$FOLDER/data/filter/a_pipe.lua" "$FOLDER/data/osc/a_pipe.lua" "$FOLDER/data/muzak.ogg"
ln -s /dev/zero "$FOLDER/data/filter/b_zero.lua"
cp "$DATA/filter/onepole.lua" "$FOLDER/data/filter/c_onepole.lua"
cp "$DATA/osc/pulse.lua" "$FOLDER/data/osc/b_pulse.lua"

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PID/status" 2>/dev/null || echo 0; }

e2e_start_xvfb
e2e_start_program "$FOLDER/oravine"
e2e_wait_line "loading b_pulse.lua"
window=$(e2e_wait_main_window)

# The console in order: the music loop's warning before "Starting!", then each special entry
# skipped and the scan going on to the script after it.
expected="WARNING: AUDIO: Failed to open file \"data/muzak.ogg\"
Starting!
loading a_pipe.lua
not a readable script file: data\\filter\\a_pipe.lua
loading b_zero.lua
not a readable script file: data\\filter\\b_zero.lua
loading c_onepole.lua
###
loading a_pipe.lua
not a readable script file: data\\osc\\a_pipe.lua
loading b_pulse.lua"
actual=$(grep -axF -e "Starting!" -e "###" -e "WARNING: AUDIO: Failed to open file \"data/muzak.ogg\"" \
    -e "loading a_pipe.lua" -e "loading b_zero.lua" -e "loading c_onepole.lua" \
    -e "loading b_pulse.lua" -e "not a readable script file: data\\filter\\a_pipe.lua" \
    -e "not a readable script file: data\\filter\\b_zero.lua" \
    -e "not a readable script file: data\\osc\\a_pipe.lua" "$E2E_LOG")
[ "$actual" = "$expected" ] || e2e_fail "console lines:
$actual
expected:
$expected"

# Frames go on, answering input; the memory stays where a run of the program keeps it, at its
# peak too.
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended by itself"
peak=$(peak_kb)
e2e_log "resident memory: at most $((peak / 1024)) MB"
[ "$peak" -le "$MAX_RSS_KB" ] || e2e_fail "resident memory reached $((peak / 1024)) MB"

e2e_quit_by_ok "$window"
e2e_log "PASS"
