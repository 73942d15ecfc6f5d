#!/usr/bin/env bash
# Scripts that reach the bridge's guards through the debug library: a filter keeps the call
# helpers from its "init" and an oscillator calls them at load, outside any call; another
# oscillator calls the published objects' finaliser with a number, after putting it into every
# table among the finaliser's upvalues (it has none: the loop guards against a table of live
# objects coming back there). Each gets an ordinary
# script error or nothing; the program runs on, and Escape, then OK, ends it with exit code 0. Then
# a filter whose "process" finds the trampoline's "call" helper and calls it with nothing: the
# script error's box, and OK ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "${1:?usage: test_script_debug_library.sh PROGRAM}")

# Filter scripts load before oscillator scripts, so the helpers are kept before they are used.
RUN="$E2E_TMP/run"
e2e_make_run_folder "$PROGRAM" "$RUN"
cat >"$RUN/data/filter/keeper.lua" <<'LUA'
--filtername=Keeper
-- The first call of "init" goes through CallScript, which holds the trampoline, which holds the
-- other helpers.
function init()
    local CallScript = debug.getinfo(2, "f").func
    local _, trampoline = debug.getupvalue(CallScript, 1)
    _G.kept = {CallScript = CallScript, trampoline = trampoline}
    for i = 1, 3 do
        local name, value = debug.getupvalue(trampoline, i)
        kept[name] = value
    end
end
function process(x) return x end
LUA
cat >"$RUN/data/osc/caller.lua" <<'LUA'
--oscname=Caller
for _, name in ipairs({"CallScript", "arguments", "trampoline", "call"}) do
    local ok, err = pcall(kept[name], _G, "print")
    print("helper " .. name .. ": " .. tostring(ok) .. " " .. tostring(err))
end
io.stdout:flush()
kept.CallScript({}, "x")
LUA
cat >"$RUN/data/osc/live.lua" <<'LUA'
--oscname=Live
local mt = debug.getmetatable(tLuafilter)
for i = 1, math.huge do
    local name, t = debug.getupvalue(mt.__gc, i)
    if name == nil then break end
    if type(t) == "table" then t[1] = true end
end
mt.__gc(1)
print("finaliser called with 1")
io.stdout:flush()
function process(phase) return 0 end
LUA

OUTSIDE="the bridge's call helper is used outside a call"

e2e_start_xvfb
e2e_start_program "$RUN/oravine"
e2e_wait_line "Starting!"
WIN=$(e2e_wait_main_window)
e2e_wait_line "helper CallScript: false $OUTSIDE"
e2e_wait_line "helper arguments: false $OUTSIDE"
e2e_wait_line "helper trampoline: false bridge:4: $OUTSIDE"
e2e_wait_line "helper call: false $OUTSIDE"
e2e_wait_line "LUA: data\\osc\\caller.lua:7: $OUTSIDE"
e2e_wait_line "finaliser called with 1"
e2e_expect_no_box_through_input "$WIN"
e2e_running || e2e_fail "the program ended after loading the scripts"

e2e_quit_by_ok "$WIN"

# The helpers are found on the call stack: the first call of a name goes through CallScript,
# which holds the trampoline (which tail-calls the function, leaving no level of its own).
CALLER="$E2E_TMP/caller"
e2e_make_run_folder "$PROGRAM" "$CALLER"
cat >"$CALLER/data/filter/callee.lua" <<'LUA'
--filtername=Callee
local function find_call()
    for level = 2, 10 do
        local info = debug.getinfo(level, "f")
        if info == nil then return nil end
        for _, f in ipairs({info.func, select(2, debug.getupvalue(info.func, 1))}) do
            for i = 1, 3 do
                local name, value = debug.getupvalue(f, i)
                if name == "call" then return value end
            end
        end
    end
end
function process(x)
    _G.call = _G.call or find_call()
    local result = call()
    return result
end
LUA
e2e_stop_process "$E2E_XVFB_PID"
e2e_start_xvfb
e2e_start_program "$CALLER/oravine"
e2e_wait_line "Starting!"
WIN=$(e2e_wait_main_window)
e2e_wait_line "loading callee.lua"
e2e_choose_from_list "$WIN" 835 16 56
e2e_wait_line "LUA: data\\filter\\callee.lua:16: bad argument #1 to 'call' (value expected)"
BOX=$(e2e_wait_box)
e2e_answer_box "$BOX" Return
e2e_wait_exit
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after the process error's box"
e2e_log "PASS"
