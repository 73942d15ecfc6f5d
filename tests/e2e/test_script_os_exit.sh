#!/usr/bin/env bash
# A filter script that ends the program with os.exit(3, true) in its "process": once the filter is
# chosen, the program ends with exit code 3, without a crash, the sound device closed once.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_script_os_exit.sh PROGRAM}")

# A run folder of our own, so that the filter list holds exactly our script.
RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
cat >"$RUN/data/filter/leave.lua" <<'LUA'
--filtername=Leaving filter
function process(x)
    os.exit(3, true)
end
LUA

# The filter list and its second row (the script, after "Null").
FILTER_LIST_X=835 FILTER_LIST_Y=16
SCRIPT_ROW_Y=56

e2e_start_xvfb
e2e_start_program "$RUN/oravine"
WIN=$(e2e_wait_main_window)
e2e_wait_line "loading leave.lua"
e2e_running || e2e_fail "the program ended before the filter was chosen"

e2e_choose_from_list "$WIN" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$SCRIPT_ROW_Y"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 3 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 3"
closed=$(grep -cxF "AUDIO: Device closed" "$E2E_LOG" || true)
[ "$closed" -eq 1 ] || e2e_fail "\"AUDIO: Device closed\" printed $closed times, expected once"
! grep -q "unprotected error" "$E2E_LOG" || e2e_fail "the engine's panic line"
e2e_log "PASS"
