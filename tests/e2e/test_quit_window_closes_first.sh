#!/usr/bin/env bash
# After OK in Quit?, the window and the sound device close before the script engine is freed,
# however long that takes: here a script's finaliser, run when the engine is closed, takes ten
# seconds, as freeing what scripts hold can take seconds. The window is gone while the
# finaliser still runs, and the program then ends with exit code 0.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "${1:?usage: test_quit_window_closes_first.sh PROGRAM}")

run="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$run"
printf '%s\n' "--filtername=Slow to free" \
    "kept = newproxy(true)" \
    "getmetatable(kept).__gc = function()" \
    "    io.stderr:write('freeing\n')" \
    "    local t = os.time() + 10 while os.time() < t do end" \
    "    io.stderr:write('freed\n')" \
    "end" >"$run/data/filter/slow.lua"
e2e_start_xvfb
e2e_start_program "$run/oravine"
e2e_wait_line "Starting!" 60
window=$(e2e_wait_main_window 60)
e2e_key "$window" Escape
box=$(e2e_wait_box 60)
e2e_answer_box "$box" Return
e2e_wait_for 60 bash -c "! xwininfo -id $window 2>/dev/null | grep -q 'Map State: IsViewable'" ||
    e2e_fail "the window is still there a minute after OK"
! e2e_has_line "freed" || e2e_fail "the window went only after the engine was freed"
e2e_wait_exit 60
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_has_line "freed" || e2e_fail "the engine's finalisers did not run at the end"
grep -q "AUDIO: Device closed" "$E2E_LOG" || e2e_fail "the sound device was not closed"
[ "$(grep -n -e "AUDIO: Device closed" -e "^freeing$" "$E2E_LOG" | head -n 1 | cut -d: -f2-)" = "AUDIO: Device closed" ] ||
    e2e_fail "the sound device closed only after the engine"
e2e_log "PASS"
