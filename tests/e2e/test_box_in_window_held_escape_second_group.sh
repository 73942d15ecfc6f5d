#!/usr/bin/env bash
# Under an X server without the core fonts whose keyboard has two layouts, the second locked (where
# Escape has no symbol of its own): Escape held past the key repeat delay. Its press opens "Quit?"
# drawn in the window, and neither its repeats nor its release cancel it; Return (OK) then ends
# the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The server's own repeat delay (its default); SDL's event log shows the repeats it sent for
# the held key.
e2e_start_logging_keys "$program" 660 second-group
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
e2e_wait_box_in_window "$window" 60
downs=$(e2e_key_downs 27)
e2e_wait_for 60 e2e_ended_or_key_downs 27 $((downs + 5)) || e2e_fail "the held Escape did not repeat"
e2e_box_in_window_shown "$window" || e2e_fail "the held Escape's repeats cancelled its own Quit?"
xdotool keyup --window "$window" Escape
# Return comes after the release: it finds the box open unless the release cancelled it.
e2e_key "$window" Return
e2e_wait_for 60 bash -c "! kill -0 $E2E_PID 2>/dev/null" ||
    e2e_fail "Return did not answer Quit?: the held Escape's release cancelled it"
e2e_wait_exit 60
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"
e2e_log "PASS"
