# Cases of scripts that run the engine out of memory, shared by the tests that source it after
# lib.sh. Each case runs in a folder of its own with the filter greedy.lua and, after it, next.lua,
# which writes "next loaded" from its top level.

FILTER_LIST_X=835 FILTER_LIST_Y=16
SCRIPT_ROW_Y=56
# As in the other tests under a limit: llvmpipe takes about 150 MB of address space a rendering
# thread, one a processor unless told; two threads keep the program at about 750 MB wherever it
# runs, and the limit leaves about as much again, of which the engine's budget is half.
LIMIT_KB=1500000

# The engine's budget without a limit on the address space: 1 GiB on a machine of 4 GiB or more.
MACHINE_KB=$(awk '$1 == "MemTotal:" { print $2 }' /proc/meminfo)
BUDGET_KB=$((MACHINE_KB / 4 < 1048576 ? MACHINE_KB / 4 : 1048576))
# The program's own (about 110 MB), the engine's allocator's and what is granted past the budget
# until the script is stopped (an eighth of it), with room to spare.
MARGIN_KB=$((384 * 1024))

# Fails unless the peak resident size read last is under the budget and the margin.
check_peak() {
    [ "$MEMORY_PEAK_KB" -lt $((BUDGET_KB + MARGIN_KB)) ] ||
        e2e_fail "$1: peak resident size $MEMORY_PEAK_KB kB, the budget $BUDGET_KB kB"
    e2e_log "$1: peak resident size $MEMORY_PEAK_KB kB"
}

# start_with_filter NAME SCRIPT [window]: the program in a folder of its own with the filter
# SCRIPT alone, with its boxes drawn in the window where the third argument says so; sets WINDOW.
start_with_filter() {
    local run="$E2E_TMP/run-$1"
    e2e_log "case: $1"
    e2e_make_run_folder "$PROGRAM" "$run"
    printf '%s\n' "--filtername=A" "$2" >"$run/data/filter/a.lua"
    e2e_stop_process "$E2E_XVFB_PID"
    if [ "${3:-}" = window ]; then e2e_start_xvfb_without_fonts; else e2e_start_xvfb; fi
    e2e_start_program "$run/oravine"
    e2e_wait_line "Starting!"
    WINDOW=$(e2e_wait_main_window)
}

# The first script in the filter list becomes the current filter.
choose_first_script() {
    e2e_choose_from_list "$WINDOW" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$SCRIPT_ROW_Y"
}

# memory_case NAME SCRIPT BOX STEP [LIMIT]: BOX is "sdl" (an X server with core fonts) or
# "window" (without: the box drawn in the window). STEP says what the program does after the
# script ran out of memory:
#   process  the filter is chosen from the list: the box of its error, and OK ends the program
#   refused  at start-up the script keeps what it took: the next script's compile fails for want
#            of memory, its box says so, and after OK the program runs on
#   goes-on  at start-up the memory comes back: the next script loads, no box
# Then Escape, and OK in the box "Quit?", end it; exit code 0 in every case. LIMIT is "limited"
# (the default) or "free", for no limit on the address space. MEMORY_PEAK_KB is left holding the
# program's peak resident size, read while it was still running.
memory_case() {
    local what=$1 script=$2 kind=$3 step=$4 limit=${5:-limited} run="$E2E_TMP/run-$1-$3" win box
    e2e_log "case: $what, $kind box, $step"
    e2e_make_run_folder "$PROGRAM" "$run"
    printf '%s\n' "--filtername=Greedy" "$script" >"$run/data/filter/greedy.lua"
    printf '%s\n' "--filtername=Next" "io.stderr:write('next loaded\n')" \
        "function process(x) return x end" >"$run/data/filter/next.lua"
    e2e_make_limited "$run" "$LIMIT_KB"

    e2e_stop_process "$E2E_XVFB_PID"
    if [ "$kind" = sdl ]; then e2e_start_xvfb; else e2e_start_xvfb_without_fonts; fi
    if [ "$limit" = limited ]; then
        e2e_start_program "$run/limited" LP_NUM_THREADS=2
    else
        e2e_start_program "$run/oravine"
    fi
    e2e_wait_line "Starting!"
    win=$(e2e_wait_main_window)
    case $step in
    process)
        e2e_wait_line "next loaded"
        e2e_choose_from_list "$win" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$SCRIPT_ROW_Y"
        memory_answer_box "$win" "$kind"
        e2e_wait_exit
        ;;
    refused)
        memory_answer_box "$win" "$kind"
        # Keys that reach the window before the program is back in its frames were the box's;
        # its frames answer the input that comes after them.
        e2e_expect_no_box_through_input "$win"
        ! e2e_has_line "next loaded" || e2e_fail "$what: the next script ran"
        memory_quit "$win" "$kind"
        ;;
    goes-on)
        e2e_wait_line "next loaded"
        e2e_expect_no_box_through_input "$win"
        memory_quit "$win" "$kind"
        ;;
    esac
    [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "$what, $kind box: exit code $E2E_EXIT_CODE, expected 0"
    e2e_has_line "LUA: not enough memory" || e2e_fail "$what, $kind box: no line of the engine's error"
    ! grep -q "bad_alloc\|unprotected error" "$E2E_LOG" || e2e_fail "$what, $kind box: an abort's line"
    # A finaliser's error: the one the collection met; the one it left behind waits.
    [ "$(grep -c "^LUA: fin$" "$E2E_LOG")" -le 1 ] || e2e_fail "$what, $kind box: the collection went on"
    if [ "$step" = refused ] && [ "$kind" = window ]; then
        [ "$(e2e_box_line_count 'Error loading file: data\filter\next.lua')" -eq 1 ] ||
            e2e_fail "$what: no box of the next script's compile"
    fi
}

# Waits for the one box, SDL's or the one drawn in the window, and answers OK; the peak resident
# size is read while the box is open, once the engine's work has ended.
memory_answer_box() {
    local win=$1 kind=$2 box
    # A script that fills the budget call by call does so at the sound's pace, collected more and
    # more often as it nears the budget: on a busy machine that takes more than a minute.
    local bound=$((2 * E2E_BOUND))
    if [ "$kind" = sdl ]; then
        box=$(e2e_wait_box "$bound")
        memory_read_peak
        e2e_answer_box "$box" Return
    else
        e2e_wait_box_in_window "$win" "$bound"
        memory_read_peak
        e2e_click_box_button "$win" "$E2E_BOX_OK"
        e2e_wait_box_in_window_gone "$win"
    fi
}

memory_quit() {
    local win=$1 kind=$2
    e2e_running || e2e_fail "the program ended"
    memory_read_peak
    if [ "$kind" = sdl ]; then e2e_quit_by_ok "$win"; else e2e_quit_in_window "$win"; fi
}

memory_read_peak() {
    MEMORY_PEAK_KB=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$E2E_PID/status")
}
