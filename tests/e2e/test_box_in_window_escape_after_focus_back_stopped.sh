#!/usr/bin/env bash
# Under an X server without the core fonts, the program is stopped while the focus goes to
# another window and comes back and Escape is pressed, then continued with Escape still held: the
# press came after the focus returned, so it asks "Quit?" drawn in the window, however late the
# program reads it; its repeats and release do not answer the box, and Return (OK) ends the
# program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

# The server's own repeat delay and rate, said here (they are its defaults); SDL's event log
# shows the events it sent for Escape.
e2e_start_logging_keys "$program" 660
window=$E2E_WINDOW

e2e_pause_program
e2e_focus_away "$window" 200
xdotool keydown --window "$window" Escape
e2e_resume_program
e2e_wait_for 60 e2e_ended_or_key_downs 27 1 || e2e_fail "the press of Escape did not reach the program"
e2e_box_in_window_within_ms "$window" 60000 || e2e_fail "the Escape pressed after the focus came back asked nothing"
e2e_held_escape_leaves_quit_open "$window" 3
e2e_log "PASS"
