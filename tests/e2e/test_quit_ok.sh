#!/usr/bin/env bash
# Escape, then OK: the program ends with exit code 0, closing the sound device (its own console
# line) on the way out.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)

e2e_key "$window" Escape
box=$(e2e_wait_box)
xdotool key --window "$box" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
started=$(grep -n -xF "Starting!" "$E2E_LOG" | cut -d: -f1)
closed=$(grep -n -xF "AUDIO: Device closed" "$E2E_LOG" | cut -d: -f1)
[ -n "$closed" ] && [ "$closed" -gt "$started" ] || e2e_fail "no device closing line after \"Starting!\""
e2e_log "PASS"
