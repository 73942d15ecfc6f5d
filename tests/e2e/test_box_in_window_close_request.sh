#!/usr/bin/env bash
# The window manager's close request asks "Quit?" in a box drawn in the window; a click on
# Cancel keeps the program and its window, and the close request that was answered does not ask
# again. A second close request answered with Return ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_without_fonts "$program"
window=$E2E_WINDOW

e2e_close_request "$window"
e2e_wait_box_in_window "$window"
e2e_click_box_button "$window" "$E2E_BOX_CANCEL"
e2e_wait_box_in_window_gone "$window"
# The frames after Cancel answer the input that comes after it, and none asks again.
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"
[ "$(e2e_main_window)" = "$window" ] || e2e_fail "the window closed after Cancel"
e2e_box_in_window_shown "$window" && e2e_fail "the question came again after Cancel"

e2e_close_request "$window"
e2e_wait_box_in_window "$window"
e2e_key "$window" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
