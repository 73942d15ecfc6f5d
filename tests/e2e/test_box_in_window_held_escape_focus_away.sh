#!/usr/bin/env bash
# Under an X server without the core fonts, Escape held: its press opens "Quit?" drawn in the
# window; through the focus going to another window and coming back, neither its repeats nor its
# release cancel the box. Return (OK) then ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_hold_through_focus_away "$program" Escape 27

e2e_key "$E2E_WINDOW" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
