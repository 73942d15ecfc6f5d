// What the bridge's parts share of its one engine state: the stack slots kept between calls, the
// report of an error, and protected mode for the bridge's own work in the engine.
#pragma once

#include <cassert>
#include <span>
#include <string_view>

#include <lua.hpp>

#include "platform/script/engine_memory.h"
#include "platform/script/kept_text.h"

// Stack slots that the bridge fills once and keeps: below them, nothing; above them, each call's
// own values, removed again before it returns.
constexpr int kErrorTextSlot = 1;  // the protected calls' message handler
constexpr int kTrampolineSlot = 2; // a Lua function that makes a call: see engine.cpp
constexpr int kCallSlot = 3;       // CallScript
constexpr int kCollectSlot = 4;    // the collector's work, made ahead for when memory has run out
constexpr int kFirstNameSlot = 5;  // the strings of recent names
constexpr int kNameSlots = 4;
constexpr int kResultSlot = kFirstNameSlot + kNameSlots; // the last text result, for its view
constexpr int kFirstEnvSlot = kResultSlot + 1; // the environments of recently called instances
constexpr int kEnvSlots = 4;
constexpr int kKeptSlots = kFirstEnvSlot + kEnvSlots - 1;

// The trampoline's "arguments" (PushCallArguments) keeps the strings of the last call's
// arguments as its upvalues.
constexpr int kArgSlots = 8;

struct Engine;

// The script call that CallScript or the trampoline is to make.
struct ScriptCall {
    Engine* engine;
    std::string_view name;
    std::span<const std::string_view> args;
};

struct Engine {
    lua_State* L = nullptr;        // null once closed: the program is ending
    int envMetaRef = LUA_NOREF;    // metatable of every environment: __index = the shared globals
    int objectMetaRef = LUA_NOREF; // metatable of the published objects' userdata
    KeptText args[kArgSlots];
    KeptText names[kNameSlots];
    int nextName = 0; // the name slot to reuse next
    int lastName = 0; // the name slot found last
    // The registry references of the environments in the environment slots. A dropped
    // instance's entry is forgotten at once, as its reference number may be given out again,
    // and its slot is emptied by the next call, from the bridge's own stack level.
    int envRefs[kEnvSlots] = {LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF};
    int nextEnv = 0;
    unsigned staleEnvSlots = 0; // a bit per slot that still holds a dropped environment
};

// The engine, made at the first use.
Engine& TheEngine();
// The count of the engine's memory and its budget, set when the engine is made (by this at the
// latest).
EngineMemory& TheEngineMemory();
// Null once the engine is closed.
lua_State* OpenEngine();

// The trampoline's helpers for the call that Invoke is making (script.cpp). Scripts can reach them
// through the debug library: outside a call, or given what they cannot use, they raise a script
// error. CallScript makes the call through the trampoline at upvalue 1, with the callee's
// environment (a table) at index 1, when its name has no string yet, and returns the result and
// the name's string.
int CallScript(lua_State* L);
// Pushes the call's arguments and returns their count.
int PushCallArguments(lua_State* L);
// Calls the value at index 1, not a function, with the values above it as its arguments: called
// from C, the engine words the error of a value that cannot be called without the trampoline's
// own names.
int CallValue(lua_State* L);
// Makes the published objects' metatable (published.cpp).
void OpenObjectTypes(Engine& engine);

// The error value at the top of the stack as ErrMsg and a console line; pops it. The value is
// read without the engine making a string, which could run a finaliser outside protected mode.
void TakeError(lua_State* L);
// TakeError for the error of a protected call that ended with status; ErrMsg is the error's text
// in the end. When the engine ran out of memory, a full collection comes first; what the scripts
// still hold after it makes later allocations fail the same way.
void ReportError(lua_State* L, int status);

// The engine's memory, counted from its start; its budget is set when the engine is made.
extern EngineMemory engineMemory;

// A full collection in protected mode: a finaliser's error in it is reported, and the cycle's
// other finalisers are run.
void CollectGarbage(lua_State* L);
// The same where the scripts' memory nears its budget, and the next collection mark after it.
void CollectNearBudget(lua_State* L);
// At a call boundary, where no script code runs: the garbage is collected before it can fill
// the budget.
inline void CollectAtCallBoundary(lua_State* L) {
    if (engineMemory.held > engineMemory.collectMark) [[unlikely]]
        CollectNearBudget(L);
}

// The data of a task for RunProtected, which a task derives its own from.
struct ProtectedTask {
    // The status of a protected call of the engine's inside the task whose error the task raised
    // again: the task's failure is of that kind (a compile's syntax error, or its running out of
    // memory), not a finaliser's.
    int failure = 0;
};

// The data of the task that RunProtected is running, which the task takes once, at its start. A
// script can reach a task's function (a finaliser that runs during the task can climb the call
// stack to it) and call it again, with anything: that call finds no task and is a script error.
ProtectedTask& TakeTaskData(lua_State* L);

template <typename Task> Task& TaskData(lua_State* L) {
    return static_cast<Task&>(TakeTaskData(L));
}

// Runs task in protected mode, with its data (TaskData) at index 1. Any allocation may run a
// finaliser, whose error the engine passes on from there: it is reported like any run-time error,
// the finalisers left in the collector's cycle are run (each error reported), and the task runs
// once more from its start with the collector held, so that no finaliser meets it again. A task
// that runs out of memory runs once more after a full collection. False, the error reported,
// when the task failed of its own or the scripts' live data leaves it no room.
bool RunProtected(lua_State* L, lua_CFunction task, ProtectedTask& data);

// Holds the collector while it lives, where no script had stopped it: meanwhile no finaliser runs.
class HeldCollector {
  public:
    explicit HeldCollector(lua_State* L) : L_(L), running_(lua_gc(L, LUA_GCISRUNNING, 0) != 0) {
        if (running_)
            lua_gc(L, LUA_GCSTOP, 0);
    }
    ~HeldCollector() {
        if (running_)
            lua_gc(L_, LUA_GCRESTART, 0);
    }
    HeldCollector(const HeldCollector&) = delete;
    HeldCollector& operator=(const HeldCollector&) = delete;

  private:
    lua_State* L_;
    bool running_;
};

// Checks in debug builds that a bridge call leaves the engine stack as it found it.
#ifdef NDEBUG
class StackGuard {
  public:
    explicit StackGuard(lua_State*) {}
};
#else
class StackGuard {
  public:
    explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    ~StackGuard() { assert(lua_gettop(L_) == top_); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

  private:
    lua_State* L_;
    int top_;
};
#endif
