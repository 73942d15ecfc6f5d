#!/bin/bash
# The widget font where /proc is not mounted (a mount namespace with an empty tmpfs over /proc):
# no console line about the font, and both panels' texts pixel for pixel as with /proc. A run
# without a font file shows that the panels tell the widget font from the built-in one. Without
# /proc the program cannot find its own folder, so that run starts in the folder, as the program
# would otherwise change to it; the font is the one thing left to tell the runs apart.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# The kit's text colour (platform/gui/gui_frame.h) and the "Filters:" label (pnlFilter at 722, 1
# with its skin margins of 2, the label at 0, 1, 56 x 24), as in test_damaged_font.sh.
TEXT="226,228,232"
LABEL="724 4 56 24"

# The namespace's /proc alone is made private, not its whole tree: in a chroot whose root is no
# mount point, that cannot be done. Private, the tmpfs over it reaches no other namespace.
unshare --mount --propagation unchanged mount --make-private /proc 2>/dev/null ||
    e2e_fail "cannot make a mount namespace (this test needs root to hide /proc)"

# A program folder of its own with the data beside it, the items named left out.
make_folder() {
    local folder=$1
    shift
    e2e_make_run_folder "$PROGRAM" "$folder" filter osc "$@"
    e2e_link_data "$PROGRAM" "$folder" filter osc
}

label_has_text() {
    e2e_window_shot "$WINDOW" "$SHOT" &&
        [ "$(e2e_count_colour "$SHOT" $LABEL "$TEXT")" -ge 20 ]
}

# Runs the program until its label shows text and keeps the two panels' pixels.
run_and_shoot() {
    local program=$1 name=$2
    e2e_start_program "$program"
    WINDOW=$(e2e_wait_main_window 30)
    e2e_wait_line "Starting!" 30
    SHOT="$E2E_TMP/$name.png"
    e2e_wait_for 10 label_has_text || e2e_fail "\"Filters:\" shows no text ($name)"
    convert "$SHOT" -crop 200x199+0+1 +repage "$E2E_TMP/$name-left.png"
    convert "$SHOT" -crop 293x200+722+1 +repage "$E2E_TMP/$name-right.png"
    e2e_stop_process "$E2E_PID"
    E2E_PID=""
}

# The number of pixels in which a panel of two runs differs.
differing() {
    compare -metric AE "$E2E_TMP/$1-$3.png" "$E2E_TMP/$2-$3.png" null: 2>&1 || true
}

e2e_start_xvfb

WITH="$E2E_TMP/with"
make_folder "$WITH"
run_and_shoot "$WITH/oravine" with
! grep -q "^FONT: " "$E2E_LOG" || e2e_fail "a font line with /proc: $(grep "^FONT: " "$E2E_LOG")"

# The program itself in the namespace: unshare and bash each replace themselves with the next.
WITHOUT="$E2E_TMP/without"
make_folder "$WITHOUT"
cat >"$WITHOUT/without-proc" <<SH
#!/usr/bin/env bash
exec unshare --mount --propagation unchanged bash -c \
    'mount --make-private /proc && mount -t tmpfs none /proc && [ ! -e /proc/self ] &&
     cd "\$0" && exec ./oravine' "$WITHOUT"
SH
chmod +x "$WITHOUT/without-proc"
run_and_shoot "$WITHOUT/without-proc" without
! grep -q "^FONT: " "$E2E_LOG" || e2e_fail "without /proc: $(grep "^FONT: " "$E2E_LOG")"

NOFONT="$E2E_TMP/nofont"
make_folder "$NOFONT" ProggyCleanSZBP.TTF
run_and_shoot "$NOFONT/oravine" nofont
e2e_has_line "FONT: $NOFONT\\data\\ProggyCleanSZBP.TTF: cannot open resource" ||
    e2e_fail "no font line for the missing font"

for side in left right; do
    differ=$(differing with without "$side")
    [ "$differ" = 0 ] || e2e_fail "the $side panel without /proc differs from the one with: $differ pixels"
    differ=$(differing with nofont "$side")
    [ "$differ" != 0 ] || e2e_fail "the $side panel is the same in the built-in font"
done
e2e_log "without /proc both panels drawn in the widget font, as with /proc"
