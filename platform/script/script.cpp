// Script classes and instances: compiling at the first instance, environments, and the calls
// into a script. Every call into the engine that can allocate or run script code is a protected
// call, and the stack is left as it was found on every path.
#include "platform/script/script.h"

#include <cmath>
#include <string>

#include "platform/script/engine.h"
#include "platform/script/number_text.h"

namespace {

// The call that Invoke is making, for the C functions that it calls; null between calls.
constinit const ScriptCall* currentCall = nullptr;

// Pushes s as a string, from the kept slot at index when it holds that text's string. The slot
// takes the string when the same text comes a second time in a row.
void PushKept(lua_State* L, KeptText& kept, int index, std::string_view s) {
    if (!kept.Holds(s)) {
        kept.Keep(s);
        lua_pushlstring(L, s.data(), s.size());
        return;
    }
    if (kept.inSlot) {
        lua_pushvalue(L, index);
        return;
    }
    lua_pushlstring(L, s.data(), s.size());
    lua_pushvalue(L, -1);
    lua_replace(L, index);
    kept.inSlot = true;
}

// The name slot that holds name's string, or -1.
int KeptName(Engine& engine, std::string_view name) {
    if (engine.names[engine.lastName].inSlot && engine.names[engine.lastName].Holds(name))
        return engine.lastName;
    for (int i = 0; i < kNameSlots; ++i) {
        if (engine.names[i].inSlot && engine.names[i].Holds(name)) {
            engine.lastName = i;
            return i;
        }
    }
    return -1;
}

// Names come again and again ("process" once per sample), so a name's string, made by
// CallScript, is kept at once: it is at the top of the stack, and stays there.
void KeepName(Engine& engine, std::string_view name) {
    const int i = engine.nextName;
    KeptText& kept = engine.names[i];
    kept.Keep(name);
    if (!kept.valid)
        return;
    engine.nextName = (i + 1) % kNameSlots;
    engine.lastName = i;
    lua_pushvalue(engine.L, -1);
    lua_replace(engine.L, kFirstNameSlot + i);
    kept.inSlot = true;
}

// Pushes the environment under the registry reference ref, from an environment slot when one
// holds it: a sample's calls take turns between a few instances.
void PushEnvironment(Engine& engine, int ref) {
    lua_State* L = engine.L;
    if (engine.staleEnvSlots != 0) {
        for (int i = 0; i < kEnvSlots; ++i) {
            if ((engine.staleEnvSlots & (1u << i)) != 0) {
                lua_pushnil(L);
                lua_replace(L, kFirstEnvSlot + i);
            }
        }
        engine.staleEnvSlots = 0;
    }
    for (int i = 0; i < kEnvSlots; ++i) {
        if (engine.envRefs[i] == ref) {
            lua_pushvalue(L, kFirstEnvSlot + i);
            return;
        }
    }
    const int i = engine.nextEnv;
    engine.nextEnv = (i + 1) % kEnvSlots;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushvalue(L, -1);
    lua_replace(L, kFirstEnvSlot + i);
    engine.envRefs[i] = ref;
}

// Called when the instance of ref is dropped, which may happen inside a finaliser in the middle
// of a call, where the bridge's slots cannot be reached: the slot is only marked.
void ForgetEnvironment(Engine& engine, int ref) {
    for (int i = 0; i < kEnvSlots; ++i) {
        if (engine.envRefs[i] == ref) {
            engine.envRefs[i] = LUA_NOREF;
            engine.staleEnvSlots |= 1u << i;
        }
    }
}

struct CompileTask : ProtectedTask {
    const std::string* text = nullptr;
    const char* chunkName = nullptr;
    int ref = LUA_NOREF;
};

int CompileText(lua_State* L) {
    auto& task = TaskData<CompileTask>(L);
    int status = 0;
    {
        // The engine's load makes a step of the collector after its own protected compile, outside
        // it: a finaliser's error there would take the place of one that the compile met, which
        // would be lost. Compiling runs no finaliser.
        const HeldCollector held(L);
        status = luaL_loadbuffer(L, task.text->data(), task.text->size(), task.chunkName);
    }
    if (status != 0) {
        task.failure = status;
        return lua_error(L);
    }
    task.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

struct EnvironmentTask : ProtectedTask {
    int superRef = LUA_NOREF;
    int ref = LUA_NOREF;
};

int MakeEnvironment(lua_State* L) {
    auto& task = TaskData<EnvironmentTask>(L);
    lua_createtable(L, 0, 8);
    lua_rawgeti(L, LUA_REGISTRYINDEX, TheEngine().envMetaRef);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "self");
    if (task.superRef != LUA_NOREF)
        lua_rawgeti(L, LUA_REGISTRYINDEX, task.superRef);
    else
        lua_newtable(L);
    lua_setfield(L, -2, "super");
    task.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

// The record of the call that Invoke is making. Scripts can reach the helpers (through the debug
// library) and keep them past the call, when there is no record: that is an error of the script.
const ScriptCall& CurrentCall(lua_State* L) {
    if (currentCall == nullptr) [[unlikely]]
        luaL_error(L, "the bridge's call helper is used outside a call");
    return *currentCall;
}

} // namespace

// A call's pushes make strings, and any allocation may run a finaliser, so they are made inside
// the call's protected call, by these helpers of the trampoline.
int CallScript(lua_State* L) {
    const std::string_view name = CurrentCall(L).name;
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    lua_pushvalue(L, 2);
    return 2;
}

int PushCallArguments(lua_State* L) {
    const ScriptCall& call = CurrentCall(L);
    const int count = static_cast<int>(call.args.size());
    // A C function has LUA_MINSTACK slots; more arguments than that are for tests only.
    if (count > LUA_MINSTACK)
        luaL_checkstack(L, count, "too many arguments");
    KeptText* kept = call.engine->args;
    for (int i = 0; i < count; ++i) {
        const std::string_view arg = call.args[static_cast<std::size_t>(i)];
        if (i < kArgSlots)
            PushKept(L, kept[i], lua_upvalueindex(1 + i), arg);
        else
            lua_pushlstring(L, arg.data(), arg.size());
    }
    return count;
}

int CallValue(lua_State* L) {
    CurrentCall(L);
    luaL_checkany(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

TLuaClass::TLuaClass(std::string text, std::string_view path)
    : text_(std::move(text)), path_(path), chunkRef_(LUA_NOREF) {}

std::shared_ptr<TLuaClass> TLuaClass::Create(std::string text, std::string_view path) {
    return std::shared_ptr<TLuaClass>(new TLuaClass(std::move(text), path));
}

TLuaClass::~TLuaClass() {
    if (chunkRef_ == LUA_NOREF)
        return; // never compiled: nothing of it in the engine
    if (lua_State* L = OpenEngine())
        luaL_unref(L, LUA_REGISTRYINDEX, chunkRef_);
}

bool TLuaClass::Compile() {
    if (chunkRef_ != LUA_NOREF)
        return true;
    lua_State* L = TheEngine().L;
    StackGuard guard(L);
    const std::string chunkName = "@" + path_;
    CompileTask task;
    task.text = &text_;
    task.chunkName = chunkName.c_str();
    if (!RunProtected(L, CompileText, task))
        return false;
    chunkRef_ = task.ref;
    return true;
}

std::shared_ptr<TLuaObject> TLuaObject::Create(const std::shared_ptr<TLuaClass>& cls,
                                               const TLuaObject* super) {
    if (cls == nullptr || !cls->Compile())
        return nullptr;
    lua_State* L = TheEngine().L;
    StackGuard guard(L);
    CollectAtCallBoundary(L);
    EnvironmentTask task;
    if (super != nullptr)
        task.superRef = super->envRef_;
    if (!RunProtected(L, MakeEnvironment, task))
        return nullptr;
    std::shared_ptr<TLuaObject> object(new TLuaObject());
    object->envRef_ = task.ref;

    // The chunk is shared by every instance of the class: the functions its top level makes take
    // the environment it runs in, after which the chunk is given back the globals so that it
    // keeps no dropped instance's environment alive.
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->chunkRef_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, object->envRef_);
    lua_setfenv(L, -2);
    if (const int status = lua_pcall(L, 0, 0, kErrorTextSlot); status != 0)
        ReportError(L, status);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->chunkRef_);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfenv(L, -2);
    lua_settop(L, base);
    return object;
}

TLuaObject::~TLuaObject() {
    if (lua_State* L = OpenEngine()) {
        ForgetEnvironment(TheEngine(), envRef_);
        luaL_unref(L, LUA_REGISTRYINDEX, envRef_);
    }
}

std::optional<std::string> TLuaObject::Invoke(std::string_view name,
                                              std::span<const std::string_view> args) {
    std::string result;
    if (!Invoke(name, args, result))
        return std::nullopt;
    return result;
}

bool TLuaObject::Invoke(std::string_view name, std::span<const std::string_view> args,
                        std::string& result) {
    std::string_view text;
    double number = 0.0;
    switch (Invoke(name, args, text, number)) {
    case ScriptResult::Nothing:
        result.clear();
        return false;
    case ScriptResult::Number: {
        char chars[32];
        result.assign(chars, static_cast<std::size_t>(EngineNumberToChars(number, chars)));
        return true;
    }
    case ScriptResult::Text:
        break;
    }
    result.assign(text);
    return true;
}

ScriptResult TLuaObject::Invoke(std::string_view name, std::span<const std::string_view> args,
                                std::string_view& text, double& number) {
    Engine& engine = TheEngine();
    lua_State* L = engine.L;
    StackGuard guard(L);
    CollectAtCallBoundary(L);
    const int base = lua_gettop(L);
    const int result = base + 1;
    const ScriptCall call{&engine, name, args};
    currentCall = &call;
    // A kept name's string is pushed here; a new one is made by CallScript, in protected mode.
    const int kept = KeptName(engine, name);
    lua_pushvalue(L, kept >= 0 ? kTrampolineSlot : kCallSlot);
    PushEnvironment(engine, envRef_);
    if (kept >= 0)
        lua_pushvalue(L, kFirstNameSlot + kept);
    const int status = lua_pcall(L, kept >= 0 ? 2 : 1, kept >= 0 ? 1 : 2, kErrorTextSlot);
    currentCall = nullptr;
    if (status != 0) {
        ReportError(L, status);
        text = TLuaClass::ErrMsg;
        return ScriptResult::Text;
    }
    if (kept < 0) {
        KeepName(engine, name);
        lua_pop(L, 1);
    }

    switch (lua_type(L, result)) {
    case LUA_TNUMBER:
        number = lua_tonumber(L, result);
        lua_settop(L, base);
        if (std::isfinite(number))
            return ScriptResult::Number;
        // The engine's own words, without the engine making them: a string made here could run
        // a finaliser outside protected mode.
        text = EngineNonFiniteText(number);
        return ScriptResult::Text;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* chars = lua_tolstring(L, result, &length);
        text = std::string_view(chars, length);
        // The result slot holds the string for as long as the caller may view it.
        lua_replace(L, kResultSlot);
        return ScriptResult::Text;
    }
    default:
        lua_settop(L, base);
        text = {};
        return ScriptResult::Nothing;
    }
}
