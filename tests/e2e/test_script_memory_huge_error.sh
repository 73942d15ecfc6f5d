#!/usr/bin/env bash
# A script's error text of 256 MiB is cut to its first MiB in the program's own copies.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/script_memory_cases.sh"

PROGRAM=$(realpath "${1:?usage: test_script_memory_huge_error.sh PROGRAM}")

# An error text of 256 MiB in lines of 100 characters, raised by "process": its first MiB, marked
# as cut, is on the console and in the box (drawn in the window, where a text too long for the
# box scrolls), OK ends the program, and the program's own copies of the text stay within the
# margin.
start_with_filter huge-error "local line = string.rep('e', 99) .. '\\n'
function process(x) error(string.rep(line, 2^28 / 100) .. 'end of the text', 0) end" window
choose_first_script
e2e_wait_box_in_window "$WINDOW"
memory_read_peak
e2e_click_box_button "$WINDOW" "$E2E_BOX_OK"
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "huge error: exit code $E2E_EXIT_CODE, expected 0"
grep -q "^e* \[\.\.\. cut\]$" "$E2E_LOG" || e2e_fail "huge error: the text is not cut"
! grep -q "end of the text" "$E2E_LOG" || e2e_fail "huge error: the whole text is on the console"
check_peak huge-error
e2e_log "PASS"
