#!/usr/bin/env bash
# Without a limit on the address space, the engine's budget alone bounds what scripts take: a
# "process" that allocates without end gives the box, and OK ends the program with exit code 0;
# a top level that catches its own error and keeps the memory leaves the program running. The
# program's peak resident size stays under the budget (1 GiB on a machine of 4 GiB or more) and
# what the program takes of its own.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/script_memory_cases.sh"

PROGRAM=$(realpath "${1:?usage: test_script_memory_budget.sh PROGRAM}")

ENDLESS='function process(x) local t, i = {}, 0 while true do i = i + 1 t[i] = { i } end end'
CAUGHT_TOP='pcall(function() while true do kept = {kept, 1} end end)
function process(x) return x end'

memory_case endless "$ENDLESS" sdl process free
check_peak endless
memory_case caught-top "$CAUGHT_TOP" sdl refused free
check_peak caught-top
e2e_log "PASS"
