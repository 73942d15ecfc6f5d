#!/usr/bin/env bash
# A filter whose top level keeps 256 MB and leaves a finaliser that comes back on every run,
# steps the collector and raises an error, ahead of the bundled filters: the runs of the pending
# finalisers are bounded, so every bundled filter loads within a minute, with a bounded number of
# the finaliser's console lines.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "${1:?usage: test_script_finaliser_flush_bounded.sh PROGRAM}")
DATA=$(realpath "$(dirname "$PROGRAM")/data")

run="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$run"
cp "$DATA"/filter/*.lua "$run/data/filter/"
printf '%s\n' "--filtername=Comes back" \
    "kept = string.rep('k', 2^28)" \
    "local function F() getmetatable(newproxy(true)).__gc = F; collectgarbage('step'); error('x', 0) end" \
    "getmetatable(newproxy(true)).__gc = F" >"$run/data/filter/a_comes_back.lua"
e2e_start_xvfb
e2e_start_program "$run/oravine"
e2e_wait_line "Starting!" 60
window=$(e2e_wait_main_window 60)
filters=$(ls "$run/data/filter" | wc -l)
# Every filter's load reaches its top level ("###"); a minute is far more than the load takes.
e2e_wait_for 60 bash -c "[ \$(grep -cx '###' '$E2E_LOG') -ge $filters ]" ||
    e2e_fail "not every filter was loaded within a minute ($(grep -cx 'LUA: x' "$E2E_LOG") lines of the finaliser)"
# Each step of the bridge that meets the finaliser runs at most a quarter second's worth of
# the pending finalisers, or a thousand, whichever is more.
lines=$(grep -cx "LUA: x" "$E2E_LOG" || true)
e2e_log "$lines lines of the finaliser"
[ "$lines" -lt 100000 ] || e2e_fail "$lines lines of the finaliser"
e2e_quit_by_ok "$window"
e2e_log "PASS"
