#!/usr/bin/env bash
# Under an X server without the core fonts SDL cannot show "Quit?": the box is drawn in the
# program's window, once, with its title bar, text and both buttons, and the console says so;
# OK clicked in the window ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_start_without_fonts "$program"
window=$E2E_WINDOW

e2e_key "$window" Escape
e2e_wait_box_in_window "$window"
[ "$(e2e_box_count)" -eq 0 ] || e2e_fail "a box window of its own appeared"
[ "$(e2e_box_line_count "Quit?")" -eq 1 ] || e2e_fail "not one console line for the box drawn in the window"

# The picture: the OK button left of Cancel on one row, inside the box's background, the title
# bar above it, and the glyphs of "Quit?" between the title bar and the buttons.
shot="$E2E_TMP/box.png"
read -r bx by bw bh <<<"$(e2e_colour_bounds "$shot" "$E2E_BOX_BODY")"
read -r ox oy ow oh <<<"$(e2e_colour_bounds "$shot" "$E2E_BOX_OK")"
read -r cx cy cw ch <<<"$(e2e_colour_bounds "$shot" "$E2E_BOX_CANCEL")"
read -r tx ty tw th <<<"$(e2e_colour_bounds "$shot" "$E2E_BOX_TITLE_BAR")"
[ -n "$bx" ] && [ -n "$cx" ] && [ -n "$tx" ] || e2e_fail "parts of the box are missing from the picture"
e2e_log "box background ${bw}x${bh}+${bx}+${by}, OK ${ow}x${oh}+${ox}+${oy}, Cancel ${cw}x${ch}+${cx}+${cy}"
[ "$ox" -lt "$cx" ] && [ "$oy" -eq "$cy" ] || e2e_fail "OK is not left of Cancel on one row"
[ "$ox" -gt "$bx" ] && [ $((cx + cw)) -lt $((bx + bw)) ] && [ $((oy + oh)) -lt $((by + bh)) ] ||
    e2e_fail "the buttons are not inside the box"
[ $((ty + th)) -le "$by" ] && [ "$tw" -ge $((bw - 2)) ] || e2e_fail "no title bar across the top"
title=$(e2e_count_colour "$shot" "$tx" "$ty" "$tw" "$th" "255,255,255")
[ "$title" -gt 100 ] || e2e_fail "the title's glyphs are missing ($title pixels)"
text=$(e2e_box_text_pixels "$shot")
[ "$text" -gt 20 ] || e2e_fail "the text's glyphs are missing ($text pixels)"
e2e_running || e2e_fail "the program ended while the box was open"

e2e_click_box_button "$window" "$E2E_BOX_OK"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
