#!/usr/bin/env bash
# Under an X server without the core fonts, a tap of Escape of 200 ms opens "Quit?" drawn in the
# window, which SDL forgets while it is held, so that it drops the release; Cancel is clicked.
# The next Escape, held 1.5 s in the program's window, asks "Quit?" again while it is held, and
# neither its repeats nor its release answer it; Return (OK) ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The server's own repeat delay and rate, said here (they are its defaults); SDL's event log
# shows the events it sent for Escape.
e2e_start_logging_keys "$program" 660
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
sleep 0.2
xdotool keyup --window "$window" Escape
e2e_wait_box_in_window "$window" 20
ups=$(grep -ac "SDL_KEYUP .* keycode=27 " "$E2E_LOG" || true)
[ "$ups" -eq 1 ] || e2e_fail "SDL reported $ups releases of Escape, expected its own alone"
e2e_click_box_button "$window" "$E2E_BOX_CANCEL"
e2e_wait_box_in_window_gone "$window" 20
sleep 0.5
e2e_running || e2e_fail "the program ended after Cancel"

held=$(date +%s%N)
xdotool keydown --window "$window" Escape
e2e_box_in_window_within_ms "$window" 1400 || e2e_fail "the held Escape did not ask Quit? while it was held"
# Held 1.5 s in all.
sleep "$(awk -v ms=$((($(date +%s%N) - held) / 1000000)) 'BEGIN { printf "%.3f", ms < 1500 ? (1500 - ms) / 1000 : 0 }')"
xdotool keyup --window "$window" Escape
[ "$(e2e_key_downs 27)" -ge 10 ] || e2e_fail "the X server did not repeat the held Escape"
# Long enough for several frames after the release.
sleep 1
e2e_running || e2e_fail "the held Escape answered Quit?"
e2e_box_in_window_shown "$window" || e2e_fail "the held Escape answered Quit?"
[ "$(e2e_box_line_count "Quit?")" -eq 2 ] || e2e_fail "the question was not asked twice"

e2e_key "$window" Return
e2e_wait_exit 20
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
