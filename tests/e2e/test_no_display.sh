#!/usr/bin/env bash
# Without a display the program cannot open its window: it says so on the console and ends
# with a non-zero exit code before "Starting!", without crashing.
source "$(dirname "$0")/lib.sh"
program=$1

unset DISPLAY WAYLAND_DISPLAY
e2e_start_program "$program"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -ne 0 ] || e2e_fail "exit code 0 without a display"
[ "$E2E_EXIT_CODE" -lt 128 ] || e2e_fail "ended by signal $((E2E_EXIT_CODE - 128))"
e2e_has_line_starting "ERROR: No window could be opened" || e2e_fail "no console line about the window"
! e2e_has_line "Starting!" || e2e_fail "\"Starting!\" was printed"
e2e_log "PASS"
