#!/usr/bin/env bash
# Under an X server without the core fonts, the Escape that opens "Quit?" drawn in the window is
# let go within the key repeat delay, a release SDL does not report. The next Escape, held past
# the repeat delay, answers Cancel while it is held, and its repeats in the program's window
# after the box do not ask again. A later Escape asks again and Return (OK) ends the program
# with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The first Escape never repeats: a repeat delay of a minute. SDL's event log shows the repeats
# it sent for the held key.
e2e_start_logging_keys "$program" 60000
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
e2e_wait_box_in_window "$window"
xdotool keyup --window "$window" Escape
# The box has read the release once it answers a later move of the mouse.
e2e_box_in_window_reads_input "$window" ||
    e2e_fail "the release of the Escape that opened Quit? answered it"
[ "$(e2e_key_downs 27)" -eq 1 ] || e2e_fail "Escape repeated before its release"

# The server's own repeat delay and rate from here on, said here (they are its defaults).
e2e_repeat_rate 660 40
xdotool keydown --window "$window" Escape
e2e_wait_box_in_window_gone "$window"
# Held on past the repeat delay, until the program's window has had repeats after the box.
downs=$(e2e_key_downs 27)
e2e_wait_key_downs 27 $((downs + 5 > 6 ? downs + 5 : 6)) "the X server did not repeat the held Escape"
xdotool keyup --window "$window" Escape
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"
e2e_box_in_window_shown "$window" && e2e_fail "the repeats of the held Escape asked again"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_quit_in_window "$window"
e2e_log "PASS"
