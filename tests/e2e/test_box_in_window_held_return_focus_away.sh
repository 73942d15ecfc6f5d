#!/usr/bin/env bash
# Under an X server without the core fonts, Return held while a close request opens "Quit?"
# drawn in the window, through the focus going to another window and coming back: neither its
# repeats nor its release answer the box. Escape (Cancel) then closes it, the program goes on,
# and Escape and Return (OK) end it with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_hold_through_focus_away "$program" Return 13 close

e2e_key "$E2E_WINDOW" Escape
e2e_wait_box_in_window_gone "$E2E_WINDOW"
e2e_expect_no_box_through_input "$E2E_WINDOW"
e2e_running || e2e_fail "the program ended after Cancel"

e2e_quit_in_window "$E2E_WINDOW"
e2e_log "PASS"
