#!/usr/bin/env bash
# Under an X server without the core fonts, a skin that is no usable skin is reported in a box
# drawn in the window (over the window's first, still black, picture), naming the file and the
# part; OK clicked in the window ends the program with exit code 1 before "Starting!".
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# A program folder of our own with a copy of the skin whose slider entry is gone.
RUN="$E2E_TMP/run"
e2e_make_skin_folder "$PROGRAM" "$RUN"
sed -i /^slider,/d "$RUN/data/Skin2/graphics/dimensions.txt"

e2e_start_xvfb_without_fonts
e2e_start_program "$RUN/oravine"
window=$(e2e_wait_main_window)
e2e_wait_box_in_window "$window"
line=$(grep -a -- "^DIALOG: cannot show the box (" "$E2E_LOG" | grep -F "drawn in the window instead: ") ||
    e2e_fail "no console line for a box drawn in the window"
[ "$(echo "$line" | wc -l)" -eq 1 ] || e2e_fail "more than one box: $line"
echo "$line" | grep -qF "dimensions.txt" || e2e_fail "the box does not name the file: $line"
echo "$line" | grep -qF '"slider"' || e2e_fail "the box does not name the part: $line"
text=$(e2e_box_text_pixels "$E2E_TMP/box.png")
[ "$text" -gt 100 ] || e2e_fail "the text's glyphs are missing ($text pixels)"

e2e_click_box_button "$window" "$E2E_BOX_OK"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, expected 1"
grep -q "^Starting!" "$E2E_LOG" && e2e_fail "the program went on after the bad skin"
e2e_log "PASS"
