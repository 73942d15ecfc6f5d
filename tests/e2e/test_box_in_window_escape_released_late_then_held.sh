#!/usr/bin/env bash
# Under an X server without the core fonts, the Escape that opens "Quit?" drawn in the window is
# let go within the key repeat delay, a release SDL does not report. The next Escape, held past
# the repeat delay, answers Cancel while it is held, and its repeats in the program's window
# after the box do not ask again. A later Escape asks again and Return (OK) ends the program
# with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The server's own repeat delay and rate, said here (they are its defaults); SDL's event log
# shows the repeats it sent for the held key.
e2e_start_logging_keys "$program" 660
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
e2e_wait_for 10 e2e_has_line_starting "DIALOG: cannot show the box (" ||
    e2e_fail "no box for Escape"
sleep 0.2
xdotool keyup --window "$window" Escape
e2e_wait_box_in_window "$window" 20
[ "$(e2e_key_downs 27)" -eq 1 ] || e2e_fail "Escape repeated before its release"
sleep 0.5
e2e_box_in_window_shown "$window" || e2e_fail "the release of the Escape that opened Quit? answered it"

xdotool keydown --window "$window" Escape
e2e_wait_box_in_window_gone "$window" 2
# Held on past the repeat delay.
e2e_wait_for 10 bash -c "[ \$(grep -ac 'SDL_KEYDOWN .* keycode=27 ' '$E2E_LOG') -ge 6 ]" ||
    e2e_fail "the X server did not repeat the held Escape"
sleep 1
xdotool keyup --window "$window" Escape
sleep 1
e2e_running || e2e_fail "the program ended after Cancel"
e2e_box_in_window_shown "$window" && e2e_fail "the repeats of the held Escape asked again"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_quit_in_window "$window"
e2e_log "PASS"
