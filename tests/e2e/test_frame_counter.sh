#!/usr/bin/env bash
# The frame counter: white digits in the built-in font with the top of their cells at (1, 790),
# so only the upper ten pixel rows show on the 800-row canvas.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_line "Starting!"
window=$(e2e_wait_main_window)
shot="$E2E_TMP/window.png"
white="255,255,255"
# Past the first second the counter shows the frames of the last second, not 0: digits.
counter_shows_digits() {
    e2e_window_shot "$window" "$shot" && [ "$(e2e_count_colour "$shot" 1 790 40 10 "$white")" -gt 10 ]
}
e2e_wait_for "$E2E_BOUND" counter_shows_digits || true
convert "$shot" -format '%wx%h' info: | grep -qx "1024x800" || e2e_fail "window shot is not 1024x800"

in_cells=$(e2e_count_colour "$shot" 1 790 40 10 "$white")
left_of=$(e2e_count_colour "$shot" 0 780 1 20 "$white")
above=$(e2e_count_colour "$shot" 0 770 48 20 "$white")
e2e_log "white pixels: $in_cells in the counter's rows, $left_of left of it, $above above it"
[ "$in_cells" -gt 10 ] || e2e_fail "no digits at (1, 790)"
[ "$left_of" -eq 0 ] || e2e_fail "white left of x 1"
[ "$above" -eq 0 ] || e2e_fail "white above y 790"
e2e_log "PASS"
