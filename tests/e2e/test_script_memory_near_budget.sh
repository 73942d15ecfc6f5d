#!/usr/bin/env bash
# Scripts near the engine's memory budget with the compiler on: a "process" whose compiled code
# runs out gives the box, and OK ends the program with exit code 0, with and without a limit on
# the address space; live data beside garbage that fits runs on; garbage left by one filter's
# "init" fails no later script's load; a huge error text stays within the budget and the margin.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/script_memory_cases.sh"

PROGRAM=$(realpath "${1:?usage: test_script_memory_near_budget.sh PROGRAM}")

MACHINE_KB=$(awk '$1 == "MemTotal:" { print $2 }' /proc/meminfo)
BUDGET_KB=$((MACHINE_KB / 4 < 1048576 ? MACHINE_KB / 4 : 1048576))
# The program's own (about 110 MB), the engine's allocator's and the overdraft (an eighth of the
# budget), with room to spare.
MARGIN_KB=$((384 * 1024))

# Each call keeps a string made by compiled code.
KEPT_STRINGS="local n, keep = 0, {}
function process(x) n = n + 1 keep[n] = string.rep('y', 1000) .. n return x end"

check_peak() {
    [ "$MEMORY_PEAK_KB" -lt $((BUDGET_KB + MARGIN_KB)) ] ||
        e2e_fail "$1: peak resident size $MEMORY_PEAK_KB kB, the budget $BUDGET_KB kB"
    e2e_log "$1: peak resident size $MEMORY_PEAK_KB kB"
}

memory_case kept-strings "$KEPT_STRINGS" sdl process free
check_peak kept-strings
memory_case kept-strings-limited "$KEPT_STRINGS" sdl process limited

# choose_script WINDOW: the first script in the filter list becomes the current filter.
choose_script() {
    e2e_click "$1" "$FILTER_LIST_X" "$FILTER_LIST_Y"
    sleep 0.3
    e2e_click "$1" "$FILTER_LIST_X" "$SCRIPT_ROW_Y"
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
    e2e_wait_line "Starting!" 60
    WINDOW=$(e2e_wait_main_window 60)
}

# An error text of 256 MiB in lines of 100 characters, raised by "process": its first MiB, marked
# as cut, is on the console and in the box (drawn in the window, where a text too long for the
# box scrolls), OK ends the program, and the program's own copies of the text stay within the
# margin.
start_with_filter huge-error "local line = string.rep('e', 99) .. '\\n'
function process(x) error(string.rep(line, 2^28 / 100) .. 'end of the text', 0) end" window
choose_script "$WINDOW"
e2e_wait_box_in_window "$WINDOW" 120
memory_read_peak
e2e_click_box_button "$WINDOW" "$E2E_BOX_OK"
e2e_wait_exit 60
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "huge error: exit code $E2E_EXIT_CODE, expected 0"
grep -q "^e* \[\.\.\. cut\]$" "$E2E_LOG" || e2e_fail "huge error: the text is not cut"
! grep -q "end of the text" "$E2E_LOG" || e2e_fail "huge error: the whole text is on the console"
check_peak huge-error

# runs_on NAME SCRIPT LINE: the program starts with the filter SCRIPT, which is chosen from the
# list and writes LINE once it has run long enough; it must come with no box, and then Quit? and
# OK end the program with exit code 0.
runs_on() {
    start_with_filter "$1" "$2"
    e2e_wait_line "filled" 120
    choose_script "$WINDOW"
    # The line comes after about 20 seconds of sound; the old program failed after 14.
    e2e_wait_line "$3" 180
    [ "$(e2e_box_count)" -eq 0 ] || e2e_fail "$1: a box"
    ! e2e_has_line "LUA: not enough memory" || e2e_fail "$1: the script ran out of memory"
    e2e_quit_by_ok "$WINDOW"
}

# Live strings of half the budget, then a ring of eight garbage strings made by every call: the
# collections near the budget keep the garbage from filling it.
LIVE_MB=$((BUDGET_KB / 2 / 1024))
runs_on live-and-garbage "local live = {}
for i = 1, $LIVE_MB * 16 do live[i] = string.rep('l', 65536 - 32) .. i end
local ring, n = {}, 0
function process(x)
    n = n + 1
    ring[n % 8] = string.rep('g', 1000) .. n
    if n == 900000 then io.stderr:write('ran on\n') end
    return x
end
io.stderr:write('filled\n')" "ran on"

# A filter whose init fills the budget inside a pcall, then leaves it all as garbage; the filter
# after it is published as its own unit, and every later script loads.
two_filters() {
    local run="$E2E_TMP/run-two" window
    e2e_log "case: garbage left by init"
    e2e_make_run_folder "$PROGRAM" "$run"
    printf '%s\n' "--filtername=First" "_G.first = tLuafilter" \
        "function init() pcall(function() local t while true do t = {t, 1} end end) end" \
        "function process(x) return x end" >"$run/data/filter/a_first.lua"
    printf '%s\n' "--filtername=Second" "io.stderr:write('second is first: ' .. tostring(tLuafilter == first) .. '\\n')" \
        "function process(x) return x end" >"$run/data/filter/b_second.lua"
    printf '%s\n' "--filtername=Third" "io.stderr:write('third loaded\\n')" \
        "function process(x) return x end" >"$run/data/filter/c_third.lua"
    e2e_stop_process "$E2E_XVFB_PID"
    e2e_start_xvfb
    e2e_start_program "$run/oravine"
    e2e_wait_line "Starting!" 60
    window=$(e2e_wait_main_window 60)
    e2e_wait_line "third loaded" 120
    e2e_has_line "second is first: false" || e2e_fail "the second filter's script did not see its own unit"
    ! grep -q "^LUA: " "$E2E_LOG" || e2e_fail "a script failed: $(grep "^LUA: " "$E2E_LOG" | head -n 3)"
    [ "$(e2e_box_count)" -eq 0 ] || e2e_fail "a box at the load"
    e2e_quit_by_ok "$window"
}
two_filters

e2e_log "PASS"
