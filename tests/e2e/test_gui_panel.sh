#!/bin/bash
# The control panel in the real window: every panel and gadget in its place and start state, a
# click toggles a check box, a drag moves a slider, an opened list shows its items and picks one.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# Colours of data/Skin2 (tools/make_skin.cpp).
THUMB="150,158,174"
THUMB_OVER="178,186,200"
THUMB_DOWN="132,176,218"
ACCENT="104,150,196"
FIELD="26,28,33"
PANEL_EDGE="20,22,26"
SELECTED_ROW="200,200,200"
SHOT="$E2E_TMP/shot.png"

shoot() { e2e_window_shot "$WINDOW" "$SHOT"; }
# Whether the pixel (x, y) of the last shot has the colour.
pixel_is() { [ "$(e2e_count_colour "$SHOT" "$1" "$2" 1 1 "$3")" -eq 1 ]; }
shot_pixel_is() { shoot && pixel_is "$@"; }
# Whether a new shot holds at least n pixels of the colour in the rectangle x, y, w, h.
shot_has_at_least() { shoot && [ "$(e2e_count_colour "$SHOT" "$1" "$2" "$3" "$4" "$5")" -ge "$6" ]; }
# Waits until the window shows the colour at (x, y).
wait_pixel() {
    e2e_wait_for "${4:-$E2E_BOUND}" shot_pixel_is "$1" "$2" "$3" ||
        e2e_fail "pixel $1,$2 is not $3: $(convert "$SHOT" -crop 1x1+"$1"+"$2" txt:- | tail -n 1)"
}

e2e_start_xvfb
e2e_start_program "$PROGRAM"
WINDOW=$(e2e_wait_main_window)
e2e_wait_line "Starting!"

# In place: each slider's thumb at its value (thumb 10 x 16, its left side half a thumb left of
# the value's place on a track inset by half a thumb), the three boxes checked, the panel edges.
wait_pixel 907 42 "$THUMB" # sldSlider1 at 61 of 100: 724 + 32 + 5 + 147 - 5 .. + 9
expect_pixels=(
    "760 68 $THUMB"       # sldSlider2 at 0
    "760 174 $THUMB"      # sldU4 at 0
    "115 19 $THUMB"       # sldVol at 500 of 1000: 2 + 38 + 5 + 71 - 5 .. + 9
    "121 46 $THUMB"       # sldFreq at 500
    "12 74 $ACCENT"       # chkdcfilter checked
    "146 74 $ACCENT"      # chkMute checked
    "12 159 $ACCENT"      # chkWindowfft checked
    "0 150 $PANEL_EDGE"   # pnlPanel2 from x 0
    "207 150 $PANEL_EDGE" # pnlPanel3 from x 207 to 715
    "715 150 $PANEL_EDGE"
    "722 150 $PANEL_EDGE" # pnlFilter from x 722 to 1014
    "1014 150 $PANEL_EDGE"
)
for entry in "${expect_pixels[@]}"; do
    read -r px py colour <<<"$entry"
    pixel_is "$px" "$py" "$colour" || e2e_fail "pixel $px,$py is not $colour"
done
cp "$SHOT" "$E2E_TMP/start.png"

# A click on Mute clears it; the mouse leaves once a frame has shown it.
e2e_click "$WINDOW" 146 74
wait_pixel 146 74 "$FIELD"
xdotool mousemove --window "$WINDOW" 500 600
pixel_is 12 74 "$ACCENT" || e2e_fail "DC Filter changed with Mute"

# A drag on the volume slider from its thumb to x 60: the value (60 - 45) / 142 of 1000 = 106
# puts the thumb at 45 + 15 - 5 = 55.
# The thumb is held once a frame shows it pressed, and follows the mouse while held.
xdotool mousemove --window "$WINDOW" 115 19
wait_pixel 115 19 "$THUMB_OVER"
xdotool mousedown 1
wait_pixel 115 19 "$THUMB_DOWN"
for x in 100 85 70 60; do
    xdotool mousemove --window "$WINDOW" "$x" 19
    sleep 0.05
done
wait_pixel 59 19 "$THUMB_DOWN"
xdotool mouseup 1
wait_pixel 59 19 "$THUMB_OVER"
xdotool mousemove --window "$WINDOW" 500 600
wait_pixel 59 19 "$THUMB"
pixel_is 115 19 "$THUMB" && e2e_fail "the volume thumb is still at 500"
pixel_is 121 46 "$THUMB" || e2e_fail "the frequency slider moved with the volume"

# The oscillator list opened below its box: eight rows, the selected first row highlighted.
e2e_click "$WINDOW" 100 104
e2e_wait_for "$E2E_BOUND" shot_has_at_least 44 118 140 12 "$SELECTED_ROW" 300 ||
    e2e_fail "no highlighted first row in the opened list"
# The list covers the panel below the box down to its eighth row (y 117 + 8 * 18 at least).
[ "$(e2e_count_colour "$SHOT" 60 150 100 100 "$FIELD")" -gt 3000 ] ||
    e2e_fail "the opened list does not cover the panel"
# Item texts in the rows below the first: light pixels on the list's dark ground.
light=$(convert "$SHOT" -crop 120x100+44+140 +repage -colorspace Gray -threshold 50% \
    -format "%[fx:round(mean*w*h)]" info:)
[ "$light" -gt 150 ] || e2e_fail "the opened list shows no item texts ($light light pixels)"
cp "$SHOT" "$E2E_TMP/opened.png"

# Row 4, "Sin" (rows are 18 to 21 pixels high, so y 204 lies in row 4 either way).
e2e_click "$WINDOW" 100 204
e2e_wait_line "4"
xdotool mousemove --window "$WINDOW" 500 600
wait_pixel 60 185 "29,31,37" # closed again: the panel's ground (alpha 200 over black) shows
if [ -n "${E2E_KEEP_SHOTS:-}" ]; then
    cp "$E2E_TMP/start.png" "$E2E_TMP/opened.png" "$E2E_KEEP_SHOTS/"
fi
e2e_log "PASS"
