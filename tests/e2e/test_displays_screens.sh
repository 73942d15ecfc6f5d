# The displays of the running program, seen in screenshots: the saw at 1,220 Hz unmuted, then
# "Sin", then a scripted low-pass chosen. Each shot must show the guide lines, the trace, the
# text line "FRQ: 1220.00000" at the top left, the green spectrum bars and the response curve
# where they belong.
# Set ORAVINE_E2E_SHOTS to a folder to keep the screenshots.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_displays_screens.sh PROGRAM}")

# A run folder of our own, so that the filter list holds exactly "Null" and our low-pass: the
# program reads data/ beside its own file.
RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
cat >"$RUN/data/filter/lowpass.lua" <<'EOF'
--filtername=Test Lowpass
-- One pole: the coefficient is the cutoff, the memory y the script's own.
y = 0
a = 0.5
function init(cutoff, resonance)
    a = cutoff + 0
end
function process(x)
    y = y + (x - y) * a
    return y
end
EOF

# Window coordinates of the gadgets clicked below (the layout of the control panel with the
# skin's panel margins) and of the drop-down rows, 18 pixels apart below the list.
MUTE_X=147 MUTE_Y=74
OSC_LIST_X=110 OSC_LIST_Y=103
SIN_ROW_Y=204
FILTER_LIST_X=835 FILTER_LIST_Y=16
LOWPASS_ROW_Y=56

SHOT="$E2E_TMP/shot.png"

# Colours as the window shows them: magenta and white at alpha 0.99, the curve's red opaque.
GUIDE="252,0,252"
TRACE="252,252,252"
CURVE="255,0,64"

# The scope's white text line under the left panel, which the widget kit draws over it later in
# the frame: the built-in font's pixels blended with the panel (pure white would mean the text
# was drawn over the panel).
TEXT_UNDER_PANEL="84,86,92"

# Pixels of the colour in a rectangle of the last shot, matched on the numeric triple (ImageMagick
# names some colours, white at 0.99 is "grey99").
count() {
    convert "$SHOT" -crop "${3}x${4}+${1}+${2}" +repage -depth 8 txt:- |
        grep -cF ": ($5) " || true
}

# The rows of a column of the last shot, top to bottom, whose colour is the given one.
rows_of() {
    local x=$1 colour=$2
    convert "$SHOT" -crop "1x800+$x+0" +repage -depth 8 txt:- |
        awk -v c=": ($colour) " -F'[,: ]+' 'index($0, c) { print $2 }'
}

# Green bar pixels (no red or blue, some green) below the lower guide line, per column band.
green_in() {
    local x=$1 w=$2
    convert "$SHOT" -crop "${w}x188+$x+602" +repage -depth 8 txt:- |
        grep -cE ': \(0,([4-9][0-9]|1[0-9][0-9]|2[0-9][0-9]),0\) ' || true
}

shoot() {
    e2e_window_shot "$WIN" "$SHOT"
    if [ -n "${ORAVINE_E2E_SHOTS:-}" ]; then
        mkdir -p "$ORAVINE_E2E_SHOTS"
        cp "$SHOT" "$ORAVINE_E2E_SHOTS/$1.png"
    fi
}

# Takes shots until the check passes or the deadline (seconds) passes.
shoot_until() {
    local name=$1 timeout=$2
    shift 2
    local deadline=$((SECONDS + timeout))
    while :; do
        shoot "$name"
        "$@" && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

expect_guides_trace_and_curve() {
    local what=$1 n
    # Width 2: rows 600 and 601 across the whole window, and 200 and 201 where no panel
    # covers them.
    n=$(count 0 600 1024 2 "$GUIDE")
    [ "$n" -ge 2000 ] || e2e_fail "$what: lower guide line has $n magenta pixels"
    n=$(count 0 201 1024 1 "$GUIDE")
    [ "$n" -ge 1000 ] || e2e_fail "$what: upper guide line has $n magenta pixels in row 201"
    # The trace lies between the guide lines; output within +-0.25 stays within 300..500, but
    # for the first stroke, which comes down column 0 from the top edge.
    n=$(count 0 203 1024 396 "$TRACE")
    [ "$n" -ge 5000 ] || e2e_fail "$what: trace has only $n white pixels"
    n=$(count 1 203 1023 90 "$TRACE")
    [ "$n" -eq 0 ] || e2e_fail "$what: $n trace pixels above y 293 right of column 0"
    n=$(count 0 203 1 90 "$TRACE")
    [ "$n" -ge 80 ] || e2e_fail "$what: the first stroke does not come down column 0"
    # The curve over the middle panel, one column per bin from x 208 to 715.
    n=$(count 207 1 510 201 "$CURVE")
    [ "$n" -ge 900 ] || e2e_fail "$what: response curve has only $n pixels"
    n=$(count 0 1 206 200 "$CURVE")
    [ "$n" -eq 0 ] || e2e_fail "$what: curve pixels left of the middle panel"
    expect_frequency_line "$what"
}

# "FRQ: 1220.00000" at (10, 10): 15 cells of 8 by 16, from x 10 to 129 and y 10 to 25. The count,
# the extent and the colour say where it is and that the panel lies over it; the digits are not
# read from the pixels.
expect_frequency_line() {
    local what=$1 n x0 x1 y0 y1
    read -r n x0 x1 y0 y1 < <(convert "$SHOT" -crop 207x201+0+0 +repage -depth 8 txt:- |
        awk -v c=": ($TEXT_UNDER_PANEL) " -F'[,: ]+' 'index($0, c) {
            if (n++ == 0) { x0 = x1 = $1; y0 = y1 = $2 }
            if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1
            if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2
        } END { print n + 0, x0 + 0, x1 + 0, y0 + 0, y1 + 0 }')
    [ "$n" -ge 200 ] && [ "$x0" -eq 10 ] && [ "$x1" -ge 120 ] && [ "$x1" -le 129 ] &&
        [ "$y0" -ge 10 ] && [ "$y1" -le 25 ] ||
        e2e_fail "$what: no text line at (10, 10) under the panel ($n pixels, x $x0..$x1, y $y0..$y1)"
}

# The curve's top row in a column, or nothing.
curve_row() { rows_of "$1" "$CURVE" | head -n 1; }

e2e_start_xvfb
e2e_start_program "$RUN/oravine"
e2e_wait_line "Starting!"
WIN=$(e2e_wait_main_window)
e2e_wait_line "loading lowpass.lua"

# 1. The saw at 1,220 Hz, unmuted. Its strongest bar stands at x = (1220 / 22050)^(1/3) * 1024,
# about 390.
e2e_click "$WIN" "$MUTE_X" "$MUTE_Y"
# The mouse stays until a frame has shown the click.
mute_cleared() { [ "$(e2e_window_pixel "$WIN" "$MUTE_X" "$MUTE_Y")" = "$E2E_UNCHECKED" ]; }
e2e_wait_for "$E2E_BOUND" mute_cleared || e2e_fail "the click on Mute did not show"
saw_ready() {
    [ "$(green_in 380 20)" -ge 100 ] && [ "$(green_in 600 400)" -ge 50 ]
}
shoot_until saw "$E2E_BOUND" saw_ready || e2e_fail "saw: no green bars at 1,220 Hz and its harmonics"
expect_guides_trace_and_curve saw
# The start-up unit passes every bin at about 0 dB: a flat curve at y 101.
row=$(curve_row 400)
[ -n "$row" ] && [ "$row" -ge 99 ] && [ "$row" -le 102 ] ||
    e2e_fail "saw: the start-up unit's curve is not flat at 101 (row $row)"
# Unmuted, the device plays sound: a stretch of the captured output that is not all zero.
e2e_wait_file_size "$E2E_AUDIO" 4000000
n=$(tail -c 400000 "$E2E_AUDIO" | od -An -v -tx1 | grep -cvE '^( 00)+$' || true)
[ "$n" -gt 1000 ] || e2e_fail "saw: the sound device plays silence after Mute was cleared"

# 2. "Sin": one peak at the same place, no harmonics.
e2e_choose_from_list "$WIN" "$OSC_LIST_X" "$OSC_LIST_Y" "$SIN_ROW_Y"
sin_ready() {
    [ "$(green_in 380 20)" -ge 100 ] && [ "$(green_in 600 400)" -le 20 ]
}
shoot_until sin "$E2E_BOUND" sin_ready || e2e_fail "sin: the spectrum is not one peak at 1,220 Hz"
expect_guides_trace_and_curve sin

# 3. The scripted low-pass: near 0 dB at the lowest bins, falling towards the top (cutoff
# (61/100)^3: |H| about 0.13 at the last drawn bin, y about 188).
e2e_choose_from_list "$WIN" "$FILTER_LIST_X" "$FILTER_LIST_Y" "$LOWPASS_ROW_Y"
lowpass_ready() {
    local low high
    low=$(curve_row 212)
    high=$(curve_row 712)
    [ -n "$low" ] && [ -n "$high" ] && [ "$low" -le 103 ] && [ "$high" -ge 180 ]
}
shoot_until lowpass "$E2E_BOUND" lowpass_ready ||
    e2e_fail "lowpass: the curve does not fall from 0 dB (rows $(curve_row 212) and $(curve_row 712))"
expect_guides_trace_and_curve lowpass

# 4. The readouts: over the middle panel the frequency under the mouse and the level of the curve
# in black; over the spectrum the bar's frequency in white, 20 pixels above the mouse.
xdotool mousemove --window "$WIN" 400 120
panel_readouts() { [ "$(count 400 110 56 16 "0,0,0")" -ge 30 ] && [ "$(count 410 1 60 100 "0,0,0")" -ge 30 ]; }
shoot_until readouts_panel "$E2E_BOUND" panel_readouts || e2e_fail "no readouts over the middle panel"
xdotool mousemove --window "$WIN" 512 700
spectrum_readout() { [ "$(count 512 680 48 16 "255,255,255")" -ge 30 ]; }
shoot_until readout_spectrum "$E2E_BOUND" spectrum_readout ||
    e2e_fail "no frequency readout over the spectrum"

e2e_running || e2e_fail "the program ended"
e2e_log "PASS"
