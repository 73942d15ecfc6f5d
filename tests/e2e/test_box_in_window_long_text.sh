#!/usr/bin/env bash
# Long texts in boxes drawn in the window, under an X server without the core fonts: a script
# with a long name that does not compile is reported during start-up, before the first frame,
# and Return lets the program go on; an error text of several kilobytes from "process" wraps
# inside the window with a scroll bar, End scrolls to its last line, and OK stays reachable and
# ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_box_in_window_long_text.sh PROGRAM}")

RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
# Sorted before the long name, so it is the list's first script.
cat >"$RUN/data/filter/a_long_error.lua" <<'LUA'
--filtername=Long error
function process(x)
    local lines = {}
    for i = 1, 120 do
        lines[#lines + 1] = "line " .. i .. ": an error text of several kilobytes, one line of many"
    end
    error(table.concat(lines, "\n"), 0)
end
LUA
LONG_NAME="b_$(printf 'n%.0s' $(seq 1 240)).lua"
echo "function process(x) return x" >"$RUN/data/filter/$LONG_NAME"

FILTER_LIST_X=835 FILTER_LIST_Y=16
FIRST_SCRIPT_ROW_Y=56

e2e_start_xvfb_without_fonts
e2e_start_program "$RUN/oravine"
WIN=$(e2e_wait_main_window)
e2e_wait_box_in_window "$WIN"
[ "$(e2e_box_line_count "Error loading file: data\\filter\\$LONG_NAME")" -eq 1 ] ||
    e2e_fail "no console line for the loader's box drawn in the window"
e2e_key "$WIN" Return
e2e_wait_box_in_window_gone "$WIN"

e2e_choose_from_list "$WIN" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$FIRST_SCRIPT_ROW_Y"
e2e_wait_box_in_window "$WIN"
[ "$(e2e_box_line_count "line 1: an error text")" -eq 1 ] ||
    e2e_fail "no console line for the error's box drawn in the window"
grep -qxF "line 120: an error text of several kilobytes, one line of many" "$E2E_LOG" ||
    e2e_fail "the console lost the end of the text"

# The scroll bar's thumb, within the box: at the top first, lower after End.
thumb_top() {
    local file=$1 bx by bw bh
    read -r bx by bw bh <<<"$(e2e_colour_bounds "$file" "$E2E_BOX_BODY")"
    convert "$file" -crop "${bw}x${bh}+${bx}+${by}" +repage "$E2E_TMP/body.png"
    e2e_colour_bounds "$E2E_TMP/body.png" "$E2E_BOX_THUMB" | awk '{ print $2 }'
}
before=$(thumb_top "$E2E_TMP/box.png")
[ -n "$before" ] || e2e_fail "no scroll bar for a text longer than the box"
e2e_key "$WIN" End
deadline=$(e2e_deadline "$E2E_BOUND")
while :; do
    e2e_box_in_window_shown "$WIN" || e2e_fail "the box closed on End"
    after=$(thumb_top "$E2E_TMP/box.png")
    [ -n "$after" ] && [ "$after" -gt "$before" ] && break
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "End did not scroll the text (thumb at $before, then $after)"
    sleep 0.1
done
e2e_log "thumb from $before to $after"

read -r ox oy ow oh <<<"$(e2e_colour_bounds "$E2E_TMP/box.png" "$E2E_BOX_OK")"
[ $((oy + oh)) -le 800 ] || e2e_fail "OK is below the window"
e2e_click_box_button "$WIN" "$E2E_BOX_OK"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
