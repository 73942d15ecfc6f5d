#!/usr/bin/env bash
# Under a limit on the address space, a filter whose "process" allocates without end: the engine
# runs out of memory, the box shows the engine's text, and OK ends the program with exit code 0.
# SDL's own box where the failed call's garbage is what the script took; the box drawn in the
# window (an X server without core fonts), which needs more memory, for that garbage and where
# the script keeps what it took.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_script_out_of_memory.sh PROGRAM}")

# llvmpipe takes about 150 MB of address space a rendering thread, one a processor unless told:
# two threads keep the program at about 750 MB wherever it runs, and the limit leaves about as
# much again for the script to fill and for the box.
LIMIT_KB=1500000
FILTER_LIST_X=835 FILTER_LIST_Y=16
SCRIPT_ROW_Y=56
# Lists of small tables, so that the engine fails only once next to nothing is left.
GARBAGE='function process(x) local list while true do list = {list, x} end end'
KEPT='function process(x) while true do kept = {kept, x} end end'

# run_case NAME SCRIPT BOX: BOX is "sdl" (an X server with core fonts) or "window" (without).
run_case() {
    local what=$1 script=$2 kind=$3 run="$E2E_TMP/run-$1-$3" win box
    e2e_log "case: $what, $kind box"
    e2e_make_run_folder "$PROGRAM" "$run"
    printf '%s\n' "--filtername=Greedy" "$script" >"$run/data/filter/greedy.lua"
    cat >"$run/limited" <<SH
#!/usr/bin/env bash
ulimit -v $LIMIT_KB
exec "$run/oravine"
SH
    chmod +x "$run/limited"

    e2e_stop_process "$E2E_XVFB_PID"
    if [ "$kind" = sdl ]; then e2e_start_xvfb; else e2e_start_xvfb_without_fonts; fi
    e2e_start_program "$run/limited" LP_NUM_THREADS=2
    e2e_wait_line "Starting!" 30
    win=$(e2e_wait_main_window 30)
    e2e_wait_line "loading greedy.lua" 20
    e2e_click "$win" "$FILTER_LIST_X" "$FILTER_LIST_Y"
    sleep 0.3
    e2e_click "$win" "$FILTER_LIST_X" "$SCRIPT_ROW_Y"
    if [ "$kind" = sdl ]; then
        box=$(e2e_wait_box 60)
        e2e_answer_box "$box" Return
    else
        e2e_wait_box_in_window "$win" 60
        e2e_click_box_button "$win" "$E2E_BOX_OK"
    fi
    e2e_wait_exit 20
    [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "$what, $kind box: exit code $E2E_EXIT_CODE, expected 0"
    e2e_has_line "LUA: not enough memory" || e2e_fail "$what, $kind box: no line of the engine's error"
    ! grep -q "bad_alloc\|unprotected error" "$E2E_LOG" || e2e_fail "$what, $kind box: an abort's line"
}

run_case garbage "$GARBAGE" sdl
run_case garbage "$GARBAGE" window
run_case kept "$KEPT" window
e2e_log "PASS"
