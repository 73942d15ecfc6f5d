#!/usr/bin/env bash
# Under an X server without the core fonts, Escape held: its press opens "Quit?" drawn in the
# window and Cancel is clicked before the key repeats. The repeats that reach the program after
# the box, still of the same hold, do not ask again; a fresh Escape does, and Return (OK) then
# ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# A repeat delay of a minute, so that the click comes first; SDL's event log tells the order.
e2e_start_logging_keys "$program" 60000
window=$E2E_WINDOW

xdotool keydown --window "$window" Escape
# The console line comes as the box opens, sooner than a picture of it. Cancel of "Quit?" is at
# 517..594 x 417..438 of the 1024 x 800 window.
e2e_wait_for "$E2E_BOUND" e2e_has_line_starting "DIALOG: cannot show the box (" ||
    e2e_fail "no box for the held Escape"
e2e_click "$window" 556 428
# Held on past the repeat delay, until the program's window has had repeats after the box: the
# first comes a minute after the press.
e2e_wait_key_downs 27 3 "the X server did not repeat the held Escape" $((2 * E2E_BOUND))
xdotool keyup --window "$window" Escape
# The order of the events: Escape's press, the click, then its repeats.
order=$(awk '/SDL_MOUSEBUTTONUP/ { print "click" } /SDL_KEYDOWN .* keycode=27 / { print "Escape" }' \
    "$E2E_LOG" | uniq | paste -sd " ")
e2e_log "events: $order"
[ "$order" = "Escape click Escape" ] ||
    e2e_fail "the click did not come between the press and the repeats of Escape: $order"
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"
e2e_box_in_window_shown "$window" && e2e_fail "the repeats of the held Escape asked again"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "the question was asked more than once"

e2e_quit_in_window "$window"
e2e_log "PASS"
