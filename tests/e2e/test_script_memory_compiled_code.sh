#!/usr/bin/env bash
# A "process" whose compiled code runs the engine's budget out, call by call, with and without a
# limit on the address space: the box, and OK ends the program with exit code 0; the peak
# resident size stays under the budget and the margin.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/script_memory_cases.sh"

PROGRAM=$(realpath "${1:?usage: test_script_memory_compiled_code.sh PROGRAM}")

# Each call keeps a string made by compiled code.
KEPT_STRINGS="local n, keep = 0, {}
function process(x) n = n + 1 keep[n] = string.rep('y', 1000) .. n return x end"

memory_case kept-strings "$KEPT_STRINGS" sdl process free
check_peak kept-strings
memory_case kept-strings-limited "$KEPT_STRINGS" sdl process limited

e2e_log "PASS"
