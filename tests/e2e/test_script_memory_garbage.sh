#!/usr/bin/env bash
# Garbage never fails scripts whose live data fits in the engine's budget: live data of half the
# budget beside garbage made by every call runs on, and the garbage that one filter's "init"
# leaves after filling the budget fails no later script's load.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/script_memory_cases.sh"

PROGRAM=$(realpath "${1:?usage: test_script_memory_garbage.sh PROGRAM}")

# Live strings of half the budget, then a ring of eight garbage strings made by every call: the
# collections near the budget keep the garbage from filling it. The line comes after about 20
# seconds of sound (the program without them failed after 14); then Quit? and OK end it.
LIVE_MB=$((BUDGET_KB / 2 / 1024))
start_with_filter live-and-garbage "local live = {}
for i = 1, $LIVE_MB * 16 do live[i] = string.rep('l', 65536 - 32) .. i end
local ring, n = {}, 0
function process(x)
    n = n + 1
    ring[n % 8] = string.rep('g', 1000) .. n
    if n == 900000 then io.stderr:write('ran on\n') end
    return x
end
io.stderr:write('filled\n')"
e2e_wait_line "filled"
choose_first_script
e2e_wait_line "ran on" 120
[ "$(e2e_box_count)" -eq 0 ] || e2e_fail "live and garbage: a box"
! e2e_has_line "LUA: not enough memory" || e2e_fail "live and garbage: the script ran out of memory"
e2e_quit_by_ok "$WINDOW"

# A filter whose init fills the budget inside a pcall, then leaves it all as garbage: the filter
# after it is published as its own unit, and every later script loads, without an error.
e2e_log "case: garbage left by init"
run="$E2E_TMP/run-two"
e2e_make_run_folder "$PROGRAM" "$run"
printf '%s\n' "--filtername=First" "_G.first = tLuafilter" \
    "function init() pcall(function() local t while true do t = {t, 1} end end) end" \
    "function process(x) return x end" >"$run/data/filter/a_first.lua"
printf '%s\n' "--filtername=Second" \
    "io.stderr:write('second is first: ' .. tostring(tLuafilter == first) .. '\n')" \
    "function process(x) return x end" >"$run/data/filter/b_second.lua"
printf '%s\n' "--filtername=Third" "io.stderr:write('third loaded\n')" \
    "function process(x) return x end" >"$run/data/filter/c_third.lua"
e2e_stop_process "$E2E_XVFB_PID"
e2e_start_xvfb
e2e_start_program "$run/oravine"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)
e2e_wait_line "third loaded"
e2e_has_line "second is first: false" || e2e_fail "the second filter's script did not see its own unit"
! grep -q "^LUA: " "$E2E_LOG" || e2e_fail "a script failed: $(grep "^LUA: " "$E2E_LOG" | head -n 3)"
e2e_expect_no_box_through_input "$window"
e2e_quit_by_ok "$window"
e2e_log "PASS"
