#!/usr/bin/env bash
# Under an X server without the core fonts, Escape held for a moment: its press opens "Quit?"
# drawn in the window and its release comes once the box is open, before the key repeats. SDL
# reports no such release; the next Escape, a tap, must still answer Cancel, and the program goes
# on. A later Escape asks again and Return (OK) ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# A repeat delay long enough for the release to come first; SDL's event log shows any repeat.
e2e_start_logging_keys "$program" 3000
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
e2e_wait_for 10 e2e_has_line_starting "DIALOG: cannot show the box (" ||
    e2e_fail "no box for Escape"
sleep 0.2
xdotool keyup --window "$window" Escape
e2e_wait_box_in_window "$window" 20
# Long enough for several frames after the release.
sleep 1
downs=$(grep -ac "SDL_KEYDOWN .* keycode=27 " "$E2E_LOG" || true)
[ "$downs" -eq 1 ] || e2e_fail "Escape repeated before its release ($downs key-downs)"
e2e_box_in_window_shown "$window" || e2e_fail "the release of the Escape that opened Quit? answered it"

e2e_key "$window" Escape
e2e_wait_box_in_window_gone "$window" 20
sleep 1
e2e_running || e2e_fail "the program ended after Cancel"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_quit_in_window "$window"
e2e_log "PASS"
