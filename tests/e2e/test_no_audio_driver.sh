#!/usr/bin/env bash
# No usable audio driver: a console line beginning "ERROR: ", exit code 1, and the program ends
# before "Starting!".
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program" SDL_AUDIODRIVER=nonexistent
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 1"
grep -qxE "ERROR: (Failed to initialize audio context|Failed to initialize audio playback device|Failed to start audio playback device|Failed to create mutex for audio mixing)" "$E2E_LOG" ||
    e2e_fail "no ERROR line of the sound device"
! e2e_has_line "Starting!" || e2e_fail "\"Starting!\" was printed"
[ -z "$(e2e_titled_windows)" ] || e2e_fail "a window is left open"
e2e_log "PASS"
