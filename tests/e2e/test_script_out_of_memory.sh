#!/usr/bin/env bash
# Under a limit on the address space, a filter whose "process" allocates without end: the engine
# spends its budget, the box shows the engine's text, and OK ends the program with exit code 0.
# SDL's own box where the failed call's garbage is what the script took; the box drawn in the
# window (an X server without core fonts), which needs more memory, for that garbage, where the
# script keeps what it took, where a finaliser comes back with an error at every collection, and
# where the script catches its own error inside compiled code and keeps the memory.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/script_memory_cases.sh"

PROGRAM=$(realpath "${1:?usage: test_script_out_of_memory.sh PROGRAM}")

# Lists of small tables, so that the engine fails only once next to nothing is left.
GARBAGE='function process(x) local list while true do list = {list, x} end end'
KEPT='function process(x) while true do kept = {kept, x} end end'
FINALISER='local function fin() getmetatable(newproxy(true)).__gc = fin; error("fin", 0) end
function process(x)
    local guard = newproxy(true)
    getmetatable(guard).__gc = fin
    local list while true do list = {list, x} end
end'
# The first call catches its error and goes on; the next call's argument finds no memory.
CAUGHT='local done
function process(x)
    if not done then
        done = true
        pcall(function() while true do kept = {kept, 1} end end)
    end
    return x
end'

memory_case garbage "$GARBAGE" sdl process
memory_case garbage "$GARBAGE" window process
memory_case kept "$KEPT" window process
memory_case finaliser "$FINALISER" window process
memory_case caught "$CAUGHT" window process
e2e_log "PASS"
