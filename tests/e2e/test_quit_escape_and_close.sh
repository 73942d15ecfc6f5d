#!/usr/bin/env bash
# Escape and a close request within one frame, answered Cancel: the close request was not asked
# for in that frame, so the next frame asks again; a second Cancel ends the questions.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)

e2e_pause_program
e2e_key "$window" Escape
e2e_close_request "$window"
e2e_x_round_trip
e2e_resume_program

box=$(e2e_wait_box)
e2e_answer_box "$box" Escape
box=$(e2e_wait_box)
e2e_answer_box "$box" Escape
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after two Cancels"
e2e_log "PASS"
