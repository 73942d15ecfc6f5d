#!/usr/bin/env bash
# The window manager's close request does not close the window: it asks "Quit?"; Cancel keeps
# everything, OK ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)

e2e_close_request "$window"
box=$(e2e_wait_box)
[ "$(e2e_main_window)" = "$window" ] || e2e_fail "the window closed while the question is open"
e2e_answer_box "$box" Escape
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"
[ "$(e2e_main_window)" = "$window" ] || e2e_fail "the window closed after Cancel"

e2e_close_request "$window"
box=$(e2e_wait_box)
xdotool key --window "$box" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
