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

escape_events() { grep -ac "SDL_$1 .* keycode=27 " "$E2E_LOG" || true; }

xdotool keydown --window "$window" Escape
e2e_wait_box_in_window "$window" 20
sleep 1.5
downs=$(escape_events KEYDOWN)
[ "$downs" -ge 3 ] || e2e_fail "the X server did not repeat the held Escape ($downs key-downs)"
ups=$(escape_events KEYUP)
xdotool keyup --window "$window" Escape
e2e_wait_for 10 bash -c "[ \$(grep -ac 'SDL_KEYUP .* keycode=27 ' '$E2E_LOG') -gt $ups ]" ||
    e2e_fail "the release of Escape did not reach the program"
e2e_log "Escape held: $downs key-downs"
# Long enough for several frames after the release.
sleep 1
e2e_running || e2e_fail "the program ended while Escape was held"
e2e_box_in_window_shown "$window" || e2e_fail "the held Escape answered Quit?"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_key "$window" Return
e2e_wait_exit 20
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
