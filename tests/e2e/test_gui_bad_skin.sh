#!/bin/bash
# A skin folder that is no usable skin: an information box and a console line that name the file
# and the part, then exit code 1, for each way of spoiling the skin.
source "$(dirname "$0")/lib.sh"
PROGRAM=$(realpath "$1")

# A program folder of its own: the program file, the data beside it, a copy of the skin.
make_folder() {
    e2e_make_skin_folder "$PROGRAM" "$1"
}

# Runs the program of the folder and checks its message, console line and exit code.
expect_refusal() {
    local folder=$1 file=$2 part=$3
    e2e_start_program "$folder/oravine"
    local box
    box=$(e2e_wait_box)
    e2e_wait_for "$E2E_BOUND" grep -q -- "$file" "$E2E_LOG" ||
        e2e_fail "no console line naming $file"
    if [ -n "$part" ]; then
        grep -F -- "$file" "$E2E_LOG" | grep -qF -- "\"$part\"" ||
            e2e_fail "the console line does not name the part \"$part\""
    fi
    e2e_answer_box "$box" Return
    e2e_wait_exit
    [ "$E2E_EXIT_CODE" -eq 1 ] || e2e_fail "exit code $E2E_EXIT_CODE, not 1"
    grep -q "^Starting!" "$E2E_LOG" && e2e_fail "the program went on after the bad skin"
    return 0
}

e2e_start_xvfb

cases=(
    "panel.png|panel|rm graphics/panel.png"
    "dimensions.txt|slider|sed -i /^slider,/d graphics/dimensions.txt"
    "cursors/dimensions.txt||rm graphics/cursors/dimensions.txt"
    "combobutton.png|combobox button|cp graphics/dimensions.txt graphics/combobutton.png"
)
n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file part spoil <<<"$entry"
    n=$((n + 1))
    folder="$E2E_TMP/run$n"
    make_folder "$folder"
    (cd "$folder/data/Skin2" && $spoil)
    e2e_log "case $n: $spoil"
    expect_refusal "$folder" "$file" "$part"
done
e2e_log "PASS"
