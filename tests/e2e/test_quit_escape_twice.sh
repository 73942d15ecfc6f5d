#!/usr/bin/env bash
# Two Escape presses that reach the program within one frame ask one question.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)

# Held while the keys arrive, the program reads both in its next frame's quit test.
e2e_pause_program
e2e_key "$window" Escape
e2e_key "$window" Escape
e2e_x_round_trip
e2e_resume_program

box=$(e2e_wait_box)
e2e_answer_box "$box" Escape
e2e_expect_no_box_through_input "$window"
e2e_running || e2e_fail "the program ended after Cancel"
e2e_log "PASS"
