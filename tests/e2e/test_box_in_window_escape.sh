#!/usr/bin/env bash
# The box drawn in the window answered from the keyboard: Escape is Cancel and the program goes
# on without asking again (the Escape that answered is not the program's); a later Escape asks
# again and Return (OK) ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_without_fonts "$program"
window=$E2E_WINDOW

e2e_key "$window" Escape
e2e_wait_box_in_window "$window"
e2e_key "$window" Escape
e2e_wait_box_in_window_gone "$window"
# The frames after Cancel answer the input that comes after it, and none asks again.
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"
e2e_box_in_window_shown "$window" && e2e_fail "the question came again after Cancel"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_quit_in_window "$window"
[ "$(e2e_box_line_count "Quit?")" -eq 2 ] || e2e_fail "not one console line per box"
e2e_log "PASS"
