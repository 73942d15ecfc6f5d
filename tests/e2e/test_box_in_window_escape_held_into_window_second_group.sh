#!/usr/bin/env bash
# Under an X server without the core fonts whose keyboard has two layouts, the second locked (where
# Escape has no symbol of its own): Escape pressed while another window has the focus and held as
# the focus comes back. Its repeats in the program's window ask nothing; a fresh Escape then asks
# "Quit?" drawn in the window, and Return (OK) ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The server's own repeat delay (its default); SDL's event log shows the repeats it sent for
# the held key.
e2e_start_logging_keys "$program" 660 second-group
window=$E2E_WINDOW

# The press goes to the window that has the focus: the other one, for a few seconds.
(
    e2e_focus_away "$window" 5000
    echo "$E2E_FOCUS_AWAY_PRESSES" >"$E2E_TMP/presses-away"
) &
focus=$!
e2e_wait_for 60 bash -c '[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = focus-away ]' ||
    e2e_fail "the other window did not get the focus"
xdotool keydown Escape
wait "$focus" || e2e_fail "the focus helper failed"
[ "$(cat "$E2E_TMP/presses-away")" -ge 1 ] || e2e_fail "the press of Escape did not go to the other window"
downs=$(e2e_key_downs 27)
e2e_wait_for 60 e2e_ended_or_key_downs 27 $((downs + 5)) ||
    e2e_fail "the held Escape did not repeat in the program after the focus came back"
xdotool keyup Escape
e2e_running || e2e_fail "the program ended"
[ "$(e2e_box_line_count "")" -eq 0 ] || e2e_fail "the Escape held into the window asked Quit?"
[ "$(e2e_keyboard_group)" = 1 ] || e2e_fail "the second keyboard group came unlocked"

e2e_quit_in_window "$window"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"
e2e_log "PASS"
