#!/usr/bin/env bash
# Escape held past the key repeat delay under an X server without the core fonts: the press opens
# "Quit?" drawn in the window, and neither the repeats of the held key nor its release answer
# it; Return (OK) then ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The server's own repeat delay and rate, said here (they are its defaults); SDL's event log
# shows the repeats it sent for the held key.
e2e_start_logging_keys "$program" 660
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
e2e_wait_box_in_window "$window"
# Held until the box has read repeats of it.
downs=$(e2e_key_downs 27)
e2e_wait_key_downs 27 $((downs + 2 > 3 ? downs + 2 : 3)) \
    "the X server did not repeat the held Escape, or it answered Quit?"
downs=$(e2e_key_downs 27)
ups=$(e2e_key_ups 27)
xdotool keyup --window "$window" Escape
e2e_wait_for "$E2E_BOUND" bash -c "[ \$(grep -ac 'SDL_KEYUP .* keycode=27 ' '$E2E_LOG') -gt $ups ]" ||
    e2e_fail "the release of Escape did not reach the program"
e2e_log "Escape held: $downs key-downs"
# The box has read the release once it answers a later move of the mouse.
e2e_box_in_window_reads_input "$window" || e2e_fail "the held Escape answered Quit?"
e2e_running || e2e_fail "the program ended while Escape was held"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_key "$window" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
