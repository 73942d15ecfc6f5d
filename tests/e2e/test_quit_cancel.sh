#!/usr/bin/env bash
# Escape asks "Quit?"; Cancel goes on: the program keeps running and its frames go on, so the
# next Escape asks again.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)

for round in 1 2; do
    e2e_key "$window" Escape
    box=$(e2e_wait_box)
    xwininfo -id "$box" | grep -qF "\"$E2E_TITLE\"" || e2e_fail "box caption"
    e2e_answer_box "$box" Escape
    e2e_expect_no_box_through_input "$window"
    e2e_running || e2e_fail "the program ended after Cancel (round $round)"
    [ -n "$(e2e_main_window)" ] || e2e_fail "the window is gone after Cancel (round $round)"
done
e2e_log "PASS"
