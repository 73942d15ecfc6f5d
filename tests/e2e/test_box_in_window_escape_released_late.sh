#!/usr/bin/env bash
# Under an X server without the core fonts, Escape held for a moment: its press opens "Quit?"
# drawn in the window and its release comes once the box is open, before the key repeats. SDL
# reports no such release; the next Escape, a tap, must still answer Cancel, and the program goes
# on. A later Escape asks again and Return (OK) ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# A repeat delay of a minute, so that the release comes first; SDL's event log shows any repeat.
e2e_start_logging_keys "$program" 60000
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
e2e_wait_box_in_window "$window"
xdotool keyup --window "$window" Escape
# The box has read the release once it answers a later move of the mouse.
e2e_box_in_window_reads_input "$window" ||
    e2e_fail "the release of the Escape that opened Quit? answered it"
downs=$(e2e_key_downs 27)
[ "$downs" -eq 1 ] || e2e_fail "Escape repeated before its release ($downs key-downs)"

e2e_key "$window" Escape
e2e_wait_box_in_window_gone "$window"
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_quit_in_window "$window"
e2e_log "PASS"
