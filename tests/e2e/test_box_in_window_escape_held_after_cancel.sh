#!/usr/bin/env bash
# Under an X server without the core fonts, a tap of Escape, let go once "Quit?" shows drawn in
# the window, which SDL forgets while it is held, so that it drops the release; Cancel is clicked.
# The next Escape, held in the program's window, asks "Quit?" again while it is held, and neither
# its repeats in the box nor its release answer it; Return (OK) ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The tap never repeats: a repeat delay of a minute. SDL's event log shows the events it sent
# for Escape.
e2e_start_logging_keys "$program" 60000
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
e2e_wait_box_in_window "$window"
xdotool keyup --window "$window" Escape
# The box has read the release once it answers a later move of the mouse.
e2e_box_in_window_reads_input "$window" || e2e_fail "the release of the tap answered Quit?"
ups=$(e2e_key_ups 27)
[ "$ups" -eq 1 ] || e2e_fail "SDL reported $ups releases of Escape, expected its own alone"
e2e_click_box_button "$window" "$E2E_BOX_CANCEL"
e2e_wait_box_in_window_gone "$window"
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"

# The server's own repeat delay and rate from here on, said here (they are its defaults).
e2e_repeat_rate 660 40
xdotool keydown --window "$window" Escape
e2e_wait_box_in_window "$window"
# Held until the X server repeated it, and the box read some of the repeats.
downs=$(e2e_key_downs 27)
e2e_wait_key_downs 27 $((downs + 3 > 10 ? downs + 3 : 10)) \
    "the X server did not repeat the held Escape in the box, or it answered Quit?"
e2e_box_in_window_reads_input "$window" || e2e_fail "the repeats of the held Escape answered Quit?"
xdotool keyup --window "$window" Escape
e2e_box_in_window_reads_input "$window" || e2e_fail "the release of the held Escape answered Quit?"
e2e_running || e2e_fail "the held Escape answered Quit?"
[ "$(e2e_box_line_count "Quit?")" -eq 2 ] || e2e_fail "the question was not asked twice"

e2e_key "$window" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
