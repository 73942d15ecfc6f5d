// The script bridge over LuaJIT. Every call into the engine that can run script code is a
// protected call, and the stack is left as it was found on every path.
#include "platform/script/script.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <lua.hpp>

#include "base/console.h"
#include "platform/script/number_text.h"

namespace {

constexpr const char* kObjectMeta = "oravine.object";

// Stack slots that the bridge fills once and keeps: below them, nothing; above them, each call's
// own values, removed again before it returns.
constexpr int kErrorTextSlot = 1; // the protected calls' message handler
constexpr int kLookUpSlot = 2;    // a name's look-up with metamethods, run in protected mode
constexpr int kFirstArgSlot = 3;  // the strings of the last call's arguments
constexpr int kArgSlots = 8;
constexpr int kFirstNameSlot = kFirstArgSlot + kArgSlots; // the strings of recent names
constexpr int kNameSlots = 4;
constexpr int kResultSlot = kFirstNameSlot + kNameSlots; // the last text result, held for its view
constexpr int kFirstEnvSlot = kResultSlot + 1; // the environments of recently called instances
constexpr int kEnvSlots = 4;
constexpr int kKeptSlots = kFirstEnvSlot + kEnvSlots - 1;

// The text last pushed at an argument position or name slot, and whether the slot holds its
// string: a call whose argument or name has the same text pushes the kept string instead of
// having the engine find or make it again. A text is given a slot only once it comes twice in a
// row, so that an argument that changes on every call (a phase, a sample) costs no more than its
// new string.
struct KeptText {
    bool valid = false;
    bool inSlot = false;
    unsigned char length = 0;
    char text[38];

    bool Holds(std::string_view s) const {
        if (!valid || s.size() != length)
            return false;
        // Short texts by their first and last bytes, which between them cover the text.
        const auto ends = [&](auto word) {
            const std::size_t w = sizeof word;
            decltype(word) a, b, c, d;
            std::memcpy(&a, s.data(), w);
            std::memcpy(&b, text, w);
            std::memcpy(&c, s.data() + s.size() - w, w);
            std::memcpy(&d, text + s.size() - w, w);
            return a == b && c == d;
        };
        if (s.size() >= 8 && s.size() <= 16)
            return ends(std::uint64_t{});
        if (s.size() >= 4 && s.size() < 8)
            return ends(std::uint32_t{});
        return std::memcmp(s.data(), text, s.size()) == 0;
    }
    void Keep(std::string_view s) {
        inSlot = false;
        valid = s.size() <= sizeof text;
        if (!valid)
            return;
        length = static_cast<unsigned char>(s.size());
        // Texts of 8 to 16 bytes, as numbers mostly are, in two overlapping words.
        if (s.size() >= 8 && s.size() <= 16) {
            std::memcpy(text, s.data(), 8);
            std::memcpy(text + s.size() - 8, s.data() + s.size() - 8, 8);
        } else {
            std::memcpy(text, s.data(), s.size());
        }
    }
};

struct Engine {
    lua_State* L = nullptr;     // null once closed at the process's end
    int envMetaRef = LUA_NOREF; // metatable of every environment: __index = the shared globals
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

// Non-string error values ("error()", "error({})") and empty texts still need a text, or a
// failed call would pass for a good one: the innermost script line and the value's kind.
int ErrorText(lua_State* L) {
    const int type = lua_type(L, 1);
    if ((type == LUA_TSTRING && lua_objlen(L, 1) > 0) || type == LUA_TNUMBER)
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

// env, name -> env[name], metamethods included.
int LookUp(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int ObjectGc(lua_State* L) {
    auto* held = static_cast<std::shared_ptr<void>*>(lua_touserdata(L, 1));
    held->~shared_ptr();
    return 0;
}

int Panic(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    PrintLine(std::string("LUA: unprotected error: ") + (text != nullptr ? text : "?"));
    return 0; // the engine then aborts the process
}

Engine& TheEngine();

// At the process's end the engine is closed, which runs every finaliser: the program objects
// that only scripts still held are released too. Units dropped on the way, and those released
// later by the program's own globals, find the engine gone and leave it alone.
void CloseEngine() {
    lua_State* L = TheEngine().L;
    TheEngine().L = nullptr;
    lua_close(L);
}

// Null once the engine is closed.
lua_State* OpenEngine() {
    return TheEngine().L;
}

Engine& TheEngine() {
    static Engine engine = [] {
        Engine e;
        e.L = luaL_newstate();
        if (e.L == nullptr) {
            PrintLine("LUA: cannot create the script engine");
            std::abort();
        }
        lua_State* L = e.L;
        lua_atpanic(L, Panic);
        luaL_openlibs(L);
        lua_settop(L, 0);
        lua_createtable(L, 0, 1);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_setfield(L, -2, "__index");
        e.envMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
        luaL_newmetatable(L, kObjectMeta);
        lua_pushcfunction(L, ObjectGc);
        lua_setfield(L, -2, "__gc");
        lua_pop(L, 1);

        lua_pushcfunction(L, ErrorText);
        lua_pushcfunction(L, LookUp);
        for (int slot = kFirstArgSlot; slot <= kKeptSlots; ++slot)
            lua_pushnil(L);
        assert(lua_gettop(L) == kKeptSlots);
        std::atexit(CloseEngine);
        return e;
    }();
    return engine;
}

// The error value at the top of the stack (after the message handler: a string or a number) as
// ErrMsg and a console line; pops it.
void TakeError(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    if (text != nullptr && length > 0)
        TLuaClass::ErrMsg.assign(text, length);
    else
        TLuaClass::ErrMsg = "(error object is not a string)";
    lua_pop(L, 1);
    PrintLine("LUA: " + TLuaClass::ErrMsg);
}

// Pushes s as a string, from the slot when it holds that text's string. The slot takes the
// string when the same text comes a second time in a row.
void PushKept(lua_State* L, KeptText& kept, int slot, std::string_view s) {
    if (!kept.Holds(s)) {
        kept.Keep(s);
        lua_pushlstring(L, s.data(), s.size());
        return;
    }
    if (kept.inSlot) {
        lua_pushvalue(L, slot);
        return;
    }
    lua_pushlstring(L, s.data(), s.size());
    lua_pushvalue(L, -1);
    lua_replace(L, slot);
    kept.inSlot = true;
}

// Names come again and again ("process" once per sample), so a name's string is kept at once.
void PushName(Engine& engine, std::string_view name) {
    if (engine.names[engine.lastName].inSlot && engine.names[engine.lastName].Holds(name)) {
        lua_pushvalue(engine.L, kFirstNameSlot + engine.lastName);
        return;
    }
    for (int i = 0; i < kNameSlots; ++i) {
        if (engine.names[i].inSlot && engine.names[i].Holds(name)) {
            engine.lastName = i;
            lua_pushvalue(engine.L, kFirstNameSlot + i);
            return;
        }
    }
    const int i = engine.nextName;
    engine.nextName = (i + 1) % kNameSlots;
    KeptText& kept = engine.names[i];
    kept.Keep(name);
    lua_pushlstring(engine.L, name.data(), name.size());
    if (kept.valid) {
        lua_pushvalue(engine.L, -1);
        lua_replace(engine.L, kFirstNameSlot + i);
        kept.inSlot = true;
    }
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

void PushArguments(Engine& engine, std::span<const std::string_view> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i < static_cast<std::size_t>(kArgSlots))
            PushKept(engine.L, engine.args[i], kFirstArgSlot + static_cast<int>(i), args[i]);
        else
            lua_pushlstring(engine.L, args[i].data(), args[i].size());
    }
}

} // namespace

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
    if (luaL_loadbuffer(L, text_.data(), text_.size(), chunkName.c_str()) != 0) {
        TakeError(L);
        return false;
    }
    chunkRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    return true;
}

std::shared_ptr<TLuaObject> TLuaObject::Create(const std::shared_ptr<TLuaClass>& cls,
                                               const TLuaObject* super) {
    if (cls == nullptr || !cls->Compile())
        return nullptr;
    Engine& engine = TheEngine();
    lua_State* L = engine.L;
    StackGuard guard(L);

    const int base = lua_gettop(L);
    lua_checkstack(L, 8);
    lua_createtable(L, 0, 8);
    lua_rawgeti(L, LUA_REGISTRYINDEX, engine.envMetaRef);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "self");
    if (super != nullptr)
        lua_rawgeti(L, LUA_REGISTRYINDEX, super->envRef_);
    else
        lua_newtable(L);
    lua_setfield(L, -2, "super");

    std::shared_ptr<TLuaObject> object(new TLuaObject());
    lua_pushvalue(L, -1);
    object->envRef_ = luaL_ref(L, LUA_REGISTRYINDEX);

    // The chunk is shared by every instance of the class: the functions its top level makes take
    // the environment it runs in, after which the chunk is given back the globals so that it
    // keeps no dropped instance's environment alive.
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->chunkRef_);
    lua_pushvalue(L, base + 1);
    lua_setfenv(L, -2);
    if (lua_pcall(L, 0, 0, kErrorTextSlot) != 0)
        TakeError(L);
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

namespace {

// The error value at the top of the stack as ErrMsg, which the call's text then views.
ScriptResult Failed(lua_State* L, int base, std::string_view& text) {
    TakeError(L);
    text = TLuaClass::ErrMsg;
    lua_settop(L, base);
    return ScriptResult::Text;
}

} // namespace

ScriptResult TLuaObject::Invoke(std::string_view name, std::span<const std::string_view> args,
                                std::string_view& text, double& number) {
    Engine& engine = TheEngine();
    lua_State* L = engine.L;
    StackGuard guard(L);
    // The environment stays below the function and its result, and goes with the last settop.
    const int base = lua_gettop(L);
    const int env = base + 1;
    const int fn = base + 2;
    lua_checkstack(L, static_cast<int>(args.size()) + 4);
    PushEnvironment(engine, envRef_);
    PushName(engine, name);
    lua_rawget(L, env);
    if (lua_type(L, fn) == LUA_TNIL) {
        // Not the instance's own: the globals, through the environment's metatable, which a
        // script may have changed, so in protected mode.
        lua_settop(L, env);
        lua_pushvalue(L, kLookUpSlot);
        lua_pushvalue(L, env);
        PushName(engine, name);
        if (lua_pcall(L, 2, 1, kErrorTextSlot) != 0)
            return Failed(L, base, text);
        if (lua_type(L, fn) == LUA_TNIL) {
            lua_settop(L, base);
            text = {};
            return ScriptResult::Nothing;
        }
    }
    PushArguments(engine, args);
    if (lua_pcall(L, static_cast<int>(args.size()), 1, kErrorTextSlot) != 0)
        return Failed(L, base, text);

    switch (lua_type(L, fn)) {
    case LUA_TNUMBER:
        number = lua_tonumber(L, fn);
        if (std::isfinite(number)) {
            lua_settop(L, base);
            return ScriptResult::Number;
        }
        [[fallthrough]]; // infinities and NaNs in the engine's own words
    case LUA_TSTRING: {
        size_t length = 0;
        const char* chars = lua_tolstring(L, fn, &length);
        text = std::string_view(chars, length);
        // The result slot holds the string for as long as the caller may view it.
        lua_replace(L, kResultSlot);
        lua_settop(L, base);
        return ScriptResult::Text;
    }
    default:
        lua_settop(L, base);
        text = {};
        return ScriptResult::Nothing;
    }
}

void SetScriptGlobal(std::shared_ptr<void> object, std::string_view name) {
    lua_State* L = TheEngine().L;
    StackGuard guard(L);
    void* memory = lua_newuserdata(L, sizeof(std::shared_ptr<void>));
    new (memory) std::shared_ptr<void>(std::move(object));
    luaL_getmetatable(L, kObjectMeta);
    lua_setmetatable(L, -2);
    lua_pushlstring(L, name.data(), name.size());
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

std::shared_ptr<void> ScriptGlobalObject(std::string_view name) {
    lua_State* L = TheEngine().L;
    StackGuard guard(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    void* held = lua_touserdata(L, -1);
    std::shared_ptr<void> object;
    if (held != nullptr && lua_getmetatable(L, -1) != 0) {
        luaL_getmetatable(L, kObjectMeta);
        if (lua_rawequal(L, -1, -2) != 0)
            object = *static_cast<std::shared_ptr<void>*>(held);
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
    return object;
}

int ScriptStackDepth() {
    return lua_gettop(TheEngine().L);
}
