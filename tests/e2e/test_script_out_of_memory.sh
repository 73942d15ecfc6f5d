#!/usr/bin/env bash
# Under a limit on the address space, a filter that allocates without end: the engine runs out of
# memory, the box shows the engine's text, and OK ends the program with exit code 0. In "process"
# (chosen from the list): SDL's own box where the failed call's garbage is what the script took;
# the box drawn in the window (an X server without core fonts), which needs more memory, for that
# garbage, where the script keeps what it took, and where a finaliser comes back with an error at
# every collection. At the script's load, at its top level and in "init", where it keeps what it
# took: both boxes, at start-up.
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
FINALISER='local function fin() getmetatable(newproxy(true)).__gc = fin; error("fin", 0) end
function process(x)
    local guard = newproxy(true)
    getmetatable(guard).__gc = fin
    local list while true do list = {list, x} end
end'
TOP='while true do kept = {kept, 1} end
function process(x) return x end'
INIT='function init() while true do kept = {kept, 1} end end
function process(x) return x end'

# run_case NAME SCRIPT BOX [load]: BOX is "sdl" (an X server with core fonts) or "window"
# (without); "load" where the box comes at start-up, without choosing the filter.
run_case() {
    local what=$1 script=$2 kind=$3 step=${4:-process} run="$E2E_TMP/run-$1-$3" win box
    e2e_log "case: $what, $kind box"
    e2e_make_run_folder "$PROGRAM" "$run"
    printf '%s\n' "--filtername=Greedy" "$script" >"$run/data/filter/greedy.lua"
    e2e_make_limited "$run" "$LIMIT_KB"

    e2e_stop_process "$E2E_XVFB_PID"
    if [ "$kind" = sdl ]; then e2e_start_xvfb; else e2e_start_xvfb_without_fonts; fi
    e2e_start_program "$run/limited" LP_NUM_THREADS=2
    e2e_wait_line "Starting!" 30
    win=$(e2e_wait_main_window 30)
    e2e_wait_line "loading greedy.lua" 20
    if [ "$step" = process ]; then
        e2e_click "$win" "$FILTER_LIST_X" "$FILTER_LIST_Y"
        sleep 0.3
        e2e_click "$win" "$FILTER_LIST_X" "$SCRIPT_ROW_Y"
    fi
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
    # A finaliser's errors: one a collection, two at the most.
    [ "$(grep -c "^LUA: fin$" "$E2E_LOG")" -le 2 ] || e2e_fail "$what, $kind box: the collection went on"
}

run_case garbage "$GARBAGE" sdl
run_case garbage "$GARBAGE" window
run_case kept "$KEPT" window
run_case finaliser "$FINALISER" window
for kind in sdl window; do
    run_case top "$TOP" "$kind" load
    run_case init "$INIT" "$kind" load
done
e2e_log "PASS"
