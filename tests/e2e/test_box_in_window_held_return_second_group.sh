#!/usr/bin/env bash
# Under an X server without the core fonts whose keyboard has two layouts, the second locked (where
# Return has no symbol of its own): Return held while a close request opens "Quit?" drawn in the
# window. Neither its repeats nor its release answer the box; Escape (Cancel) then closes it, the
# program goes on, and Escape and Return (OK) end it with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The server's own repeat delay (its default); SDL's event log shows the repeats it sent for
# the held key.
e2e_start_logging_keys "$program" 660 second-group
window=$E2E_WINDOW

xdotool keydown --window "$window" Return
e2e_wait_for 60 e2e_ended_or_key_downs 13 1 || e2e_fail "the press of Return did not reach the program"
e2e_close_request "$window"
e2e_wait_box_in_window "$window" 60
downs=$(e2e_key_downs 13)
e2e_wait_for 60 e2e_ended_or_key_downs 13 $((downs + 5)) || e2e_fail "the held Return did not repeat"
e2e_running || e2e_fail "the held Return's repeats answered Quit? (the program ended)"
e2e_box_in_window_shown "$window" || e2e_fail "the held Return's repeats answered Quit?"
xdotool keyup --window "$window" Return
# Escape comes after the release: it finds the box open unless the release answered it.
e2e_key "$window" Escape
e2e_wait_box_in_window_gone "$window" 60
e2e_running || e2e_fail "the release of the held Return answered Quit? (the program ended)"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"
[ "$(e2e_keyboard_group)" = 1 ] || e2e_fail "the second keyboard group came unlocked"

e2e_quit_in_window "$window"
e2e_log "PASS"
