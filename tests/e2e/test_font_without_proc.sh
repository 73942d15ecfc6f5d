#!/bin/bash
# The widget font where /proc is not mounted (a mount namespace with an empty tmpfs over /proc):
# no console line about the font, and both panels' texts pixel for pixel as with /proc. A run
# without a font file shows that the panels tell the widget font from the built-in one. Without
# /proc the program cannot find its own folder, so that run starts in the folder, as the program
# would otherwise change to it; the font is the one thing left to tell the runs apart.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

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

# Runs the program until its label shows text and keeps the two panels' pixels.
run_and_shoot() {
    local program=$1 name=$2
    e2e_start_program "$program"
    E2E_WINDOW=$(e2e_wait_main_window)
    e2e_wait_line "Starting!"
    e2e_shoot_panels "$name"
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
    differ=$(e2e_panels_differ with without "$side")
    [ "$differ" = 0 ] || e2e_fail "the $side panel without /proc differs from the one with: $differ pixels"
    differ=$(e2e_panels_differ with nofont "$side")
    [ "$differ" != 0 ] || e2e_fail "the $side panel is the same in the built-in font"
done
e2e_log "without /proc both panels drawn in the widget font, as with /proc"
