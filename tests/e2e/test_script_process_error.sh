#!/usr/bin/env bash
# Scripts in the running program: they load after "Starting!", an error in an oscillator's "init"
# shows no box, and choosing a filter whose "process" fails shows a box; closing it ends the
# program with exit code 0.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_script_process_error.sh PROGRAM}")

# A run folder of our own, so that the lists hold exactly our scripts: the program reads data/
# beside its own file.
RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
cat >"$RUN/data/filter/fail.lua" <<'LUA'
--filtername=Failing filter
function process(x)
    error("process failed on purpose")
end
LUA
cat >"$RUN/data/filter/pass.lua" <<'LUA'
--filtername=Pass
function process(x) return x end
LUA
cat >"$RUN/data/osc/bad_init.lua" <<'LUA'
--oscname=Bad init
function init(cutoff, resonance)
    error("init failed on purpose")
end
function process(phase, freq) return 0 end
LUA

# The filter list and its second row (the first script), 18 pixels below the first.
FILTER_LIST_X=835 FILTER_LIST_Y=16
FAIL_ROW_Y=56
ENGINE_TEXT='data\filter\fail.lua:3: process failed on purpose'

e2e_start_xvfb
e2e_start_program "$RUN/oravine"
e2e_wait_line "Starting!"
WIN=$(e2e_wait_main_window)
e2e_wait_line "loading pass.lua"
e2e_wait_line 'LUA: data\osc\bad_init.lua:3: init failed on purpose'
e2e_expect_no_box_through_input "$WIN"

# The console: "Starting!", then the filter scripts, each with its "###", then the oscillators.
expected=$(printf '%s\n' "Starting!" "loading fail.lua" "###" "loading pass.lua" "###" \
    "loading bad_init.lua")
actual=$(grep -xE 'Starting!|loading .*|###' "$E2E_LOG")
[ "$actual" = "$expected" ] || e2e_fail "console lines: $actual"

e2e_choose_from_list "$WIN" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$FAIL_ROW_Y"
box=$(e2e_wait_box)
e2e_has_line "LUA: $ENGINE_TEXT" || e2e_fail "no console line with the engine's text"
# The box is modal: the program waits for it and does not end on its own; the box still
# answers the mouse.
e2e_sdl_box_reads_input "$box" || e2e_fail "the box closed before it was answered"
e2e_running || e2e_fail "the program ended before the box was closed"
e2e_answer_box "$box" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
