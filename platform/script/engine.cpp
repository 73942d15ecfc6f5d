// The script engine's one state, made at the first use with its memory budget and closed at the
// process's end; error texts and their report (with a collection after running out of memory),
// protected mode for the bridge's own work, and the scripts' os.exit.
#include "platform/script/engine.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/console.h"
#include "platform/script/number_text.h"
#include "platform/script/script.h"

constinit EngineMemory engineMemory;

namespace {

// Non-string error values ("error()", "error({})") and empty texts still need a text, or a
// failed call would pass for a good one: the innermost script line and the value's kind. A number
// becomes its text here, where making the string is protected.
int ErrorText(lua_State* L) {
    const int type = lua_type(L, 1);
    if (type == LUA_TNUMBER) {
        lua_tostring(L, 1);
        return 1;
    }
    if (type == LUA_TSTRING && lua_objlen(L, 1) > 0)
        return 1;
    lua_Debug ar;
    bool placed = false;
    for (int level = 1; !placed && lua_getstack(L, level, &ar) != 0; ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline > 0) {
            lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
            placed = true;
        }
    }
    if (!placed)
        lua_pushliteral(L, "");
    if (type == LUA_TSTRING)
        lua_pushliteral(L, "(empty error message)");
    else
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    lua_concat(L, 2);
    return 1;
}

int Panic(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    PrintLine(std::string("LUA: unprotected error: ") + (text != nullptr ? text : "?"));
    return 0; // the engine then aborts the process
}

// os.exit as the engine's own reads its code (a number, true, false or none), but the engine is
// not closed there, whatever the second argument asks: the process's exit actions close it, and
// once closed it cannot be closed again. A finaliser that the closing runs cannot end the process
// a second time either.
int ScriptExit(lua_State* L) {
    const int status = lua_isboolean(L, 1) != 0
                           ? (lua_toboolean(L, 1) != 0 ? EXIT_SUCCESS : EXIT_FAILURE)
                           : luaL_optint(L, 1, EXIT_SUCCESS);
    if (OpenEngine() == nullptr)
        return luaL_error(L, "the program is already ending");
    std::fflush(stdout);
    std::exit(status);
}

// The bounds of one run of the pending finalisers.
constexpr int kLeastFlushErrors = 1000;
constexpr auto kMostFlushTime = std::chrono::milliseconds(250);

// The most of an error's text that the program keeps: the rest of a huge text is cut, so that
// the program's own copies of it stay small beside the engine's.
constexpr std::size_t kMostErrorText = std::size_t{1} << 20;
constexpr std::string_view kCutMark = " [... cut]";

// The length of text's first bytes, at most most, that cuts no UTF-8 sequence in two.
std::size_t Utf8Prefix(std::string_view text, std::size_t most) {
    std::size_t length = most;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

// A number's text as the engine writes it.
std::string NumberText(double value) {
    if (!std::isfinite(value))
        return std::string(EngineNonFiniteText(value));
    char chars[32];
    return std::string(chars, static_cast<std::size_t>(EngineNumberToChars(value, chars)));
}

// The collector's work for the bridge: a full collection, or with a true argument one step of the
// cycle under way, which gives true when it ends the cycle. A script that reaches this (a
// finaliser run by it can climb the call stack) only collects.
int Collect(lua_State* L) {
    if (lua_toboolean(L, 1) == 0) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        return 0;
    }
    lua_pushboolean(L, lua_gc(L, LUA_GCSTEP, 0));
    return 1;
}

// After a finaliser's error: the collector is in the middle of running the finalisers of its
// cycle, which it found all at once. Each step of the cycle's end runs some of them, and each
// error stops a step after taking its finaliser off the list; finalisers made meanwhile wait for
// the next cycle. So the steps end with the list, each error reported. A finaliser that makes
// the collector start a cycle of its own can keep the list filled for ever, and each error may
// take a long time where the scripts hold much: the steps stop after a number of errors or a
// time, whichever comes first, and the finalisers left are run by the collector's later steps.
void RunPendingFinalisers(lua_State* L) {
    const auto end = std::chrono::steady_clock::now() + kMostFlushTime;
    for (int errors = 0;;) {
        lua_pushvalue(L, kCollectSlot);
        lua_pushboolean(L, 1);
        const int status = lua_pcall(L, 1, 1, 0);
        if (status == LUA_ERRRUN) {
            TakeError(L);
            ++errors;
            if (errors >= kLeastFlushErrors && std::chrono::steady_clock::now() > end)
                return;
            continue;
        }
        const bool ended = status != 0 || lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        if (ended)
            return;
    }
}

} // namespace

// A finaliser's error stops the collection after its sweep, so the memory is back by then; the
// error is reported, and the cycle's other finalisers are run. A collection that runs out of
// memory itself is not tried again: its error is the one being reported.
void CollectGarbage(lua_State* L) {
    lua_pushvalue(L, kCollectSlot);
    const int status = lua_pcall(L, 0, 0, 0);
    if (status == 0)
        return;
    if (status != LUA_ERRRUN) {
        lua_pop(L, 1);
        return;
    }
    TakeError(L);
    RunPendingFinalisers(L);
}

void CollectNearBudget(lua_State* L) {
    CollectGarbage(L);
    MarkAfterCollection(engineMemory);
}

namespace {

// The task that RunProtected is about to run, until the task takes its data.
constinit ProtectedTask* waitingTask = nullptr;

// At the process's end. Closing the engine runs every finaliser: the program objects that only
// scripts still held are released too. Units dropped on the way, and those released later by the
// program's own globals, find the engine gone and leave it alone. Freeing what the scripts hold
// can take seconds, so the close is the last of the process's exit actions: registered before
// the program starts, it comes after everything the program closes at its end, the window and
// the sound device among them.
void CloseEngine() {
    if (engineMemory.L == nullptr)
        return; // never made
    lua_State* L = TheEngine().L;
    if (L == nullptr)
        return;
    TheEngine().L = nullptr;
    lua_close(L);
}

[[maybe_unused]] const int closesLast = std::atexit(CloseEngine);

// Out of line, so that TheEngine(), called once per script call, is no more than the test of its
// static's guard.
[[gnu::noinline]] Engine MakeEngine() {
    Engine e;
    e.L = luaL_newstate();
    if (e.L == nullptr) {
        PrintLine("LUA: cannot create the script engine");
        std::abort();
    }
    lua_State* L = e.L;
    // The engine's own start is not refused, as nothing could report it: the budget holds from
    // its end, for the scripts, and where it is less than the engine holds by then, every script
    // step fails as out of memory.
    SetEngineMemoryBudget(engineMemory, SIZE_MAX);
    CountEngineMemory(L, engineMemory);
    lua_atpanic(L, Panic);
    luaL_openlibs(L);
    lua_settop(L, 0);
    lua_getglobal(L, "os");
    lua_pushcfunction(L, ScriptExit);
    lua_setfield(L, -2, "exit");
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__index");
    e.envMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
    OpenObjectTypes(e);

    lua_pushcfunction(L, ErrorText);
    // The trampoline is compiled here, where no script has run yet.
    const char trampoline[] = "local arguments, call, type = ...\n"
                              "return function(env, name)\n"
                              "    local f = env[name]\n"
                              "    if type(f) == 'function' then return f(arguments()) end\n"
                              "    if f ~= nil then return call(f, arguments()) end\n"
                              "end\n";
    luaL_loadbuffer(L, trampoline, sizeof trampoline - 1, "=bridge");
    for (int i = 0; i < kArgSlots; ++i)
        lua_pushnil(L);
    lua_pushcclosure(L, PushCallArguments, kArgSlots);
    lua_pushcfunction(L, CallValue);
    lua_getglobal(L, "type");
    lua_call(L, 3, 1);
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, CallScript, 1);
    lua_pushcfunction(L, Collect);
    for (int slot = kFirstNameSlot; slot < kFirstNameSlot + kNameSlots; ++slot)
        lua_pushnil(L);
    for (int slot = kResultSlot; slot <= kKeptSlots; ++slot)
        lua_pushnil(L);
    assert(lua_gettop(L) == kKeptSlots);
    // A bridge call pushes at most three values at this level, and the engine never shrinks a
    // stack below twice LUA_MINSTACK, so the calls need not check it.
    lua_checkstack(L, LUA_MINSTACK);
    SetEngineMemoryBudget(engineMemory, EngineMemoryBudget());
    return e;
}

} // namespace

lua_State* OpenEngine() {
    return TheEngine().L;
}

Engine& TheEngine() {
    static Engine engine = MakeEngine();
    return engine;
}

void TakeError(lua_State* L) {
    size_t length = 0;
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    if (length > kMostErrorText) {
        TLuaClass::ErrMsg.assign(text, Utf8Prefix(std::string_view(text, length), kMostErrorText));
        TLuaClass::ErrMsg += kCutMark;
    } else if (length > 0)
        TLuaClass::ErrMsg.assign(text, length);
    else if (lua_type(L, -1) == LUA_TNUMBER)
        TLuaClass::ErrMsg = NumberText(lua_tonumber(L, -1));
    else
        TLuaClass::ErrMsg = "(error object is not a string)";
    lua_pop(L, 1);
    PrintLine("LUA: " + TLuaClass::ErrMsg);
}

EngineMemory& TheEngineMemory() {
    TheEngine();
    return engineMemory;
}

void ReportError(lua_State* L, int status) {
    if (status == LUA_ERRMEM)
        CollectGarbage(L);
    TakeError(L);
}

ProtectedTask& TakeTaskData(lua_State* L) {
    ProtectedTask* task = waitingTask;
    if (task == nullptr || lua_gettop(L) != 1 || lua_touserdata(L, 1) != task)
        luaL_error(L, "the bridge's task is run outside its own work");
    waitingTask = nullptr;
    return *task;
}

namespace {

// The status of the task's run: the one its own failed call gave, where it raised that again.
// The error is left on the stack.
int RunTask(lua_State* L, lua_CFunction task, ProtectedTask& data) {
    data.failure = 0;
    waitingTask = &data;
    const bool outerWork = engineMemory.bridgeWork;
    engineMemory.bridgeWork = true;
    const int status = lua_cpcall(L, task, &data);
    engineMemory.bridgeWork = outerWork;
    waitingTask = nullptr;
    if (status == 0)
        return 0;
    return data.failure != 0 ? data.failure : status;
}

} // namespace

bool RunProtected(lua_State* L, lua_CFunction task, ProtectedTask& data) {
    int status = RunTask(L, task, data);
    if (status == LUA_ERRMEM) {
        // The scripts' garbage may fill the budget: the work runs once more after the
        // collection, and fails only where the live data leaves it no room.
        lua_pop(L, 1);
        CollectNearBudget(L);
        status = RunTask(L, task, data);
    } else if (status == LUA_ERRRUN) {
        // A finaliser's error: the cycle's other finalisers are run first, so that none is left
        // to meet the work or the scripts' next calls; then the work runs again with the
        // collector held, where no finaliser can meet it, not even one that each run of
        // finalisers makes anew.
        TakeError(L);
        RunPendingFinalisers(L);
        const HeldCollector held(L);
        status = RunTask(L, task, data);
    }
    if (status == 0)
        return true;
    ReportError(L, status);
    return false;
}

int ScriptStackDepth() {
    return lua_gettop(TheEngine().L);
}
