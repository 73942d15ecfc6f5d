#!/usr/bin/env bash
# Under an X server without the core fonts, a script error of accented letters shows in the box
# drawn in the window one cell per character: ink in every cell where a letter or the dash
# stands, none in the blanks between the words and none after the last character (byte by byte
# the text took 16 cells, its accented letters blank).
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_box_in_window_accented_text.sh PROGRAM}")

RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
cat >"$RUN/data/filter/accents.lua" <<'LUA'
--filtername=Accented error
function process(x)
    error("Grüße — café", 0)
end
LUA

# The filter list and its second row (the first script).
FILTER_LIST_X=835 FILTER_LIST_Y=16
SCRIPT_ROW_Y=56
TEXT='Grüße — café'
# Its 12 cells: 1 where a glyph stands, 0 for a blank.
CELLS=(1 1 1 1 1 0 1 0 1 1 1 1)

e2e_start_without_fonts "$RUN/oravine"
WIN=$E2E_WINDOW
e2e_wait_line "loading accents.lua"

e2e_choose_from_list "$WIN" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$SCRIPT_ROW_Y"
e2e_wait_box_in_window "$WIN"
[ "$(e2e_box_line_count "$TEXT")" -eq 1 ] ||
    e2e_fail "no console line with the text as the script gave it"
SHOT="$E2E_TMP/box.png"

# The box's body (inset 1 from the box, below the 24 high title bar) gives the text's place:
# 16 in from the box's left edge, 16 below the title bar.
read -r bx by bw bh <<<"$(e2e_colour_bounds "$SHOT" "$E2E_BOX_BODY")"
[ -n "${bx:-}" ] || e2e_fail "no box body in the picture"
# The narrowest box, 240 wide, holds the twelve cells.
[ "$((bw + 2))" -eq 240 ] || e2e_fail "the box is $((bw + 2)) wide, expected 240"
text_x=$((bx - 1 + 16)) text_y=$((by + 16))
for i in "${!CELLS[@]}"; do
    ink=$(e2e_count_colour "$SHOT" $((text_x + 8 * i)) "$text_y" 8 16 "$E2E_BOX_TEXT")
    if [ "${CELLS[$i]}" -eq 1 ]; then
        [ "$ink" -ge 4 ] || e2e_fail "cell $i of \"$TEXT\" shows no glyph ($ink pixels)"
    else
        [ "$ink" -eq 0 ] || e2e_fail "the blank in cell $i shows $ink pixels"
    fi
done
after=$(e2e_count_colour "$SHOT" $((text_x + 8 * ${#CELLS[@]})) "$text_y" 64 16 "$E2E_BOX_TEXT")
[ "$after" -eq 0 ] || e2e_fail "ink after the text's last cell ($after pixels)"

e2e_click_box_button "$WIN" "$E2E_BOX_OK"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
