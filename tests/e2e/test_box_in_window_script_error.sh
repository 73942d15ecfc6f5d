#!/usr/bin/env bash
# Under an X server without the core fonts, an error inside a filter's "process" (raised in the
# middle of a frame, while the stream is refilled) shows the engine's text in a box drawn in the
# window; the program waits for it, and OK ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_box_in_window_script_error.sh PROGRAM}")

# A run folder of our own, so that the filter list holds exactly our scripts.
RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
cat >"$RUN/data/filter/fail.lua" <<'LUA'
--filtername=Failing filter
function process(x)
    error("process failed on purpose")
end
LUA

# The filter list and its second row (the first script), 18 pixels below the first.
FILTER_LIST_X=835 FILTER_LIST_Y=16
FAIL_ROW_Y=56
ENGINE_TEXT='data\filter\fail.lua:3: process failed on purpose'

e2e_start_without_fonts "$RUN/oravine"
WIN=$E2E_WINDOW
e2e_wait_line "loading fail.lua"

e2e_choose_from_list "$WIN" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$FAIL_ROW_Y"
e2e_wait_box_in_window "$WIN"
[ "$(e2e_box_line_count "$ENGINE_TEXT")" -eq 1 ] ||
    e2e_fail "no console line saying the box with the engine's text is drawn in the window"
text=$(e2e_box_text_pixels "$E2E_TMP/box.png")
[ "$text" -gt 200 ] || e2e_fail "the text's glyphs are missing ($text pixels)"
# Modal: the program waits for the box and does not end on its own; the box still answers the
# mouse.
e2e_box_in_window_reads_input "$WIN" || e2e_fail "the box closed before it was answered"
e2e_running || e2e_fail "the program ended before the box was answered"

e2e_click_box_button "$WIN" "$E2E_BOX_OK"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 0"
e2e_log "PASS"
