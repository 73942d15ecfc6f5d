#!/usr/bin/env bash
# Scripts that reach the bridge's guards through the debug library: a filter keeps the call
# helpers from its "init" and an oscillator calls them at load, outside any call; another
# oscillator puts a number into every table among the published objects' finaliser's upvalues
# (where a set of live objects could be) and calls the finaliser with it. Each gets an ordinary
# script error or nothing; the program runs on, and Escape, then OK, ends it with exit code 0.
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
for _, name in ipairs({"CallScript", "arguments", "trampoline"}) do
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
e2e_wait_line "Starting!" 30
WIN=$(e2e_wait_main_window 30)
e2e_wait_line "helper CallScript: false $OUTSIDE" 20
e2e_wait_line "helper arguments: false $OUTSIDE" 10
e2e_wait_line "helper trampoline: false bridge:4: $OUTSIDE" 10
e2e_wait_line "LUA: data\\osc\\caller.lua:7: $OUTSIDE" 10
e2e_wait_line "finaliser called with 1" 10
e2e_expect_no_box 2
e2e_running || e2e_fail "the program ended after loading the scripts"

e2e_quit_by_ok "$WIN"
e2e_log "PASS"
