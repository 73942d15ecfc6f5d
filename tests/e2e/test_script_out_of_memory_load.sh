#!/usr/bin/env bash
# Under a limit on the address space, a filter that runs the engine out of memory while it is
# loaded, at its top level or in "init": the error's console line, and the program runs on. Where
# the script keeps what it took, the next script's compile fails for want of memory, with its
# box; where the memory comes back (a failed loop's garbage, also of compiled code), the next
# script loads.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/script_memory_cases.sh"

PROGRAM=$(realpath "${1:?usage: test_script_out_of_memory_load.sh PROGRAM}")

TOP='while true do kept = {kept, 1} end
function process(x) return x end'
INIT='function init() while true do kept = {kept, 1} end end
function process(x) return x end'
CAUGHT_TOP='pcall(function() while true do kept = {kept, 1} end end)
function process(x) return x end'
COMPILED_TOP='local head, n = nil, 0
while true do
    head = {head, 1}; n = n + 1
    if n % 4194304 == 0 then io.stderr:write(n, "\n") end
end'
INIT_GARBAGE='function init() local t while true do t = {t, 1} end end
function process(x) return x end'

for kind in sdl window; do
    memory_case top "$TOP" "$kind" refused
    memory_case init "$INIT" "$kind" refused
    memory_case compiled-top "$COMPILED_TOP" "$kind" goes-on
done
memory_case caught-top "$CAUGHT_TOP" window refused
memory_case init-garbage "$INIT_GARBAGE" window goes-on
e2e_log "PASS"
