#!/usr/bin/env bash
# A filter whose top level leaves many finalisers that each raise an error once, all dropped at
# once (made on a coroutine's stack, which keeps no copy of them), ahead of the bundled filters:
# each error gets its console line of its own, and every bundled filter still loads, with no
# box; 50 and 5,000 of them.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "${1:?usage: test_script_finalisers_pending.sh PROGRAM}")
DATA=$(realpath "$(dirname "$PROGRAM")/data")

for count in 50 5000; do
    e2e_log "case: $count finalisers"
    run="$E2E_TMP/run-$count"
    e2e_make_run_folder "$PROGRAM" "$run"
    cp "$DATA"/filter/*.lua "$run/data/filter/"
    printf '%s\n' "--filtername=Finalisers" \
        "local function bad() error('fin', 0) end" \
        "coroutine.wrap(function()" \
        "    held = {}" \
        "    for i = 1, $count do local p = newproxy(true) getmetatable(p).__gc = bad held[i] = p end" \
        "end)()" \
        "collectgarbage('setpause', 0) collectgarbage('setstepmul', 1e6)" \
        "held = nil" \
        >"$run/data/filter/a_finalisers.lua"
    e2e_stop_process "$E2E_XVFB_PID"
    e2e_start_xvfb
    e2e_start_program "$run/oravine"
    e2e_wait_line "Starting!"
    window=$(e2e_wait_main_window)
    # Every filter's load reaches its top level ("###"), the bundled ones without a line of their
    # own: the scan is done when the last one's line is there.
    filters=$(ls "$run/data/filter" | wc -l)
    e2e_wait_for "$E2E_BOUND" bash -c "[ \$(grep -cx '###' '$E2E_LOG') -ge $filters ]" ||
        e2e_fail "$count: not every filter reached its top level"
    e2e_expect_no_box_through_input "$window"
    lines=$(grep -cx "LUA: fin" "$E2E_LOG" || true)
    [ "$lines" -eq "$count" ] || e2e_fail "$count: $lines lines of the finalisers' errors"
    unexpected=$(grep -v -x -e "LUA: fin" -e "###" -e "Starting!" -e "loading .*\.lua" -e "CRITICAL: .*" "$E2E_LOG" || true)
    [ -z "$unexpected" ] || e2e_fail "$count: unexpected console lines: $unexpected"
    e2e_quit_by_ok "$window"
done
e2e_log "PASS"
