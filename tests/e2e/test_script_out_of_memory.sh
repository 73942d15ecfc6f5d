#!/usr/bin/env bash
# Under a limit on the address space, a filter whose "process" allocates without end: the engine
# runs out of memory, the box shows the engine's text, and OK ends the program with exit code 0.
# Once where the failed call's garbage is all the script took, once where the script keeps it.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_script_out_of_memory.sh PROGRAM}")

# llvmpipe takes about 150 MB of address space a rendering thread, one a processor unless told:
# two threads keep the program at about 750 MB wherever it runs, and the limit leaves about as
# much again for the script to fill and for the box.
LIMIT_KB=1500000
FILTER_LIST_X=835 FILTER_LIST_Y=16
SCRIPT_ROW_Y=56

run_case() {
    local what=$1 script=$2 run="$E2E_TMP/run-$1"
    e2e_log "case: $what"
    e2e_make_run_folder "$PROGRAM" "$run"
    printf '%s\n' "--filtername=Greedy" "$script" >"$run/data/filter/greedy.lua"
    cat >"$run/limited" <<SH
#!/usr/bin/env bash
ulimit -v $LIMIT_KB
exec "$run/oravine"
SH
    chmod +x "$run/limited"

    e2e_start_program "$run/limited" LP_NUM_THREADS=2
    e2e_wait_line "Starting!" 30
    local win box
    win=$(e2e_wait_main_window 30)
    e2e_wait_line "loading greedy.lua" 20
    e2e_click "$win" "$FILTER_LIST_X" "$FILTER_LIST_Y"
    sleep 0.3
    e2e_click "$win" "$FILTER_LIST_X" "$SCRIPT_ROW_Y"
    box=$(e2e_wait_box 60)
    e2e_has_line "LUA: not enough memory" || e2e_fail "no console line of the engine's error"
    e2e_answer_box "$box" Return
    e2e_wait_exit 20
    [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "$what: exit code $E2E_EXIT_CODE, expected 0"
    ! grep -q "bad_alloc\|unprotected error" "$E2E_LOG" || e2e_fail "$what: an abort's line"
}

e2e_start_xvfb
# A list of small tables, so that the engine fails only once next to nothing is left.
run_case garbage 'function process(x) local list while true do list = {list, x} end end'
run_case kept 'function process(x) while true do kept = {kept, x} end end'
e2e_log "PASS"
