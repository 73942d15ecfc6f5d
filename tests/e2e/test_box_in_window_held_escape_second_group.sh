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
e2e_held_escape_leaves_quit_open "$window" 5
e2e_log "PASS"
