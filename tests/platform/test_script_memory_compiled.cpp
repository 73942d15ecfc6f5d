// Scripts that run the engine's budget out with the compiler on, through the bridge: the engine
// is stopped at a safe point and raises its own "not enough memory" there, so that no case
// crashes; garbage alone never fails a script whose live data fits, and the bridge's own work
// that fails for memory is done once the garbage is collected.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/script/engine.h"
#include "platform/script/engine_memory.h"
#include "platform/script/script.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::shared_ptr<TLuaObject> Make(const std::string& text) {
    return TLuaObject::Create(TLuaClass::Create(text, "memory.lua"), nullptr);
}

// A budget of what the engine holds now and the given room, after a full collection.
void LeaveRoom(std::size_t room) {
    lua_gc(TheEngine().L, LUA_GCCOLLECT, 0);
    SetEngineMemoryBudget(TheEngineMemory(), TheEngineMemory().held + room);
}

// Calls "process" as the frame loop does, one sample at a time, until it fails or has been
// called calls times; writes "ran" or the error, with the number of calls, to standard error.
void CallProcess(TLuaObject& object, long calls) {
    const std::string_view args[] = {"0.500000000"};
    std::string result;
    long call = 0;
    for (; call < calls; ++call) {
        TLuaClass::ErrMsg.clear();
        object.Invoke("process", args, result);
        if (!TLuaClass::ErrMsg.empty())
            break;
    }
    std::fprintf(stderr, "%s after %s\n",
                 TLuaClass::ErrMsg.empty() ? "ran" : TLuaClass::ErrMsg.c_str(),
                 call == calls ? "all" : "some");
}

} // namespace

// Each case in a process of its own: one that crashes fails only itself.
TEST(ScriptMemoryCompiledTest, RunningOutInCompiledCodeRaisesTheEnginesErrorAtASafePoint) {
    // The room each case has in the budget: blocks larger than the overdraft need room for
    // others beside them.
    const struct {
        const char* what;
        std::size_t room;
        const char* script;
    } cases[] = {
        // Each call keeps a new string, made by compiled code: the call that runs out stops at
        // the trampoline's return.
        {"kept strings", 16 * kMiB,
         "local n, keep = 0, {}\n"
         "function process(x) n = n + 1 keep[n] = string.rep('y', 1000) .. n "
         "return x end"},
        // Live tables, then a ring of garbage strings made by compiled code.
        {"kept tables and garbage", 16 * kMiB,
         "local keep, ring, n = {}, {}, 0\n"
         "function process(x)\n"
         "    n = n + 1\n"
         "    keep[n] = {n, n, n, n}\n"
         "    ring[n % 8] = string.rep('z', 1000) .. n\n"
         "    return x\n"
         "end"},
        // Blocks larger than the overdraft, asked for by compiled code near the budget, after
        // many small ones: no check of the collector comes before them.
        {"large blocks near the budget", 64 * kMiB,
         "local sizes = {}\n"
         "for i = 1, 1200 do sizes[i] = i < 1100 and 50000 or 2^25 end\n"
         "local keep, n = {}, 0\n"
         "function process(x) n = n + 1 keep[n] = string.rep('w', sizes[n] or 10) return x end"},
        // Each call asks for a block whose making grows the engine's own temporary buffer past
        // the budget, which a collection shrinks again: the script must not be stopped at the
        // same point for ever.
        {"a temporary buffer past the budget", 64 * kMiB,
         "local keep, n = {}, 0\n"
         "function process(x)\n"
         "    n = n + 1\n"
         "    keep[n] = string.rep('t', n > 200 and 2^25 or 10)\n"
         "    return x\n"
         "end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = [&] {
            const auto object = Make(std::string("jit.on()\n") + c.script);
            LeaveRoom(c.room);
            CallProcess(*object, 100000000);
            std::exit(0);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^not enough memory after some\n$");
    }
}

// A loop of compiled code that keeps what it makes, with the collector stopped, runs out at its
// top level: the top level's error, and the program goes on.
TEST(ScriptMemoryCompiledTest, AStoppedCollectorInACompiledLoopRunsOutWithoutACrash) {
    const auto run = [] {
        LeaveRoom(64 * kMiB);
        const auto object = Make("jit.on() collectgarbage('stop')\n"
                                 "local t while true do t = {t, 1} end");
        std::fprintf(stderr, "%s; %s\n", object != nullptr ? "made" : "none",
                     TLuaClass::ErrMsg.c_str());
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^made; not enough memory\n$");
}

// Live data at three quarters of the budget and garbage made by every call: the collection at the
// call boundaries keeps the garbage from filling the budget, and the script runs to its end.
TEST(ScriptMemoryCompiledTest, GarbageBesideLiveDataNearTheBudgetNeverFailsTheScript) {
    const auto run = [] {
        LeaveRoom(64 * kMiB);
        const auto object =
            Make("jit.on()\n"
                 "local live = {}\n"
                 "function fill(mb)\n"
                 "    for i = 1, mb * 16 do live[i] = string.rep('l', 65536 - 32) .. i end\n"
                 "end\n"
                 "local ring, n = {}, 0\n"
                 "function process(x)\n"
                 "    n = n + 1\n"
                 "    ring[n % 8] = string.rep('g', 4000) .. n\n"
                 "    return x\n"
                 "end");
        const std::string_view mb[] = {"48"};
        object->Invoke("fill", mb);
        CallProcess(*object, 200000);
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^ran after all\n$");
}

// Garbage left by a script that filled the budget inside a pcall fails no later work of the
// bridge's: the next unit is published and its script sees it.
TEST(ScriptMemoryCompiledTest, GarbageLeftByAFilledBudgetFailsNoLaterWork) {
    const auto run = [] {
        LeaveRoom(64 * kMiB);
        auto unit = std::make_shared<int>(1);
        SetScriptGlobal(unit, "tLuafilter");
        const auto first =
            Make("jit.on() _G.first = tLuafilter\n"
                 "function init() pcall(function() local t while true do t = {t, 1} end end) end");
        const std::string_view args[] = {"0", "0"};
        first->Invoke("init", args);
        std::fprintf(stderr, "init: %s\n", TLuaClass::ErrMsg.c_str());
        SetScriptGlobal(std::make_shared<int>(2), "tLuafilter");
        const auto second = Make("function same() return tostring(tLuafilter == first) end");
        std::fprintf(stderr, "same: %s; %s\n", second->Invoke("same", {}).value_or("?").c_str(),
                     TLuaClass::ErrMsg.c_str());
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^init: \nsame: false; \n$");
}

// A script's own hook is put back when the stop ends, and one it sets while the stop is on is
// kept: the next growth past the budget stops the engine again.
TEST(ScriptMemoryCompiledTest, AScriptsOwnHookIsKeptThroughTheStop) {
    const auto run = [] {
        const auto object =
            Make("local function counter() end\n"
                 "debug.sethook(counter, '', 1000)\n"
                 "local keep, n = {}, 0\n"
                 "function process(x) n = n + 1 keep[n] = string.rep('h', 1000) .. n "
                 "return x end\n"
                 "function hooked() return tostring(debug.gethook() == counter) end\n"
                 "function again() debug.sethook(counter, '', 1000) "
                 "local t = {} for i = 1, 2^20 do t[i] = {i} end return 'kept' end");
        LeaveRoom(16 * kMiB);
        CallProcess(*object, 100000000);
        std::fprintf(stderr, "hooked: %s\n", object->Invoke("hooked", {}).value_or("?").c_str());
        std::fprintf(stderr, "again: %s\n", object->Invoke("again", {}).value_or("?").c_str());
        std::fprintf(stderr, "hooked: %s\n", object->Invoke("hooked", {}).value_or("?").c_str());
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "^not enough memory after some\nhooked: true\nagain: not enough memory\n"
                "hooked: true\n$");
}
