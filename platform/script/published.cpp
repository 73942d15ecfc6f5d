// Program objects published to the scripts as globals: full userdata that each hold a strong
// reference, released by the collector once, and by nothing else.
#include <memory>
#include <new>
#include <string_view>

#include "platform/script/engine.h"
#include "platform/script/script.h"

namespace {

using Held = std::shared_ptr<void>;

// The live set, at upvalue 1, holds the userdata that the bridge made and has not released yet.
// Scripts can still reach this finaliser (debug.getmetatable) and call it with anything, or give
// the metatable to a userdata of their own (debug.setmetatable), so only what the set holds is
// released, and it leaves the set first.
int ReleaseObject(lua_State* L) {
    lua_settop(L, 1);
    lua_pushvalue(L, 1);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_toboolean(L, 2) == 0)
        return 0;
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    lua_rawset(L, lua_upvalueindex(1));
    static_cast<Held*>(lua_touserdata(L, 1))->~Held();
    return 0;
}

struct PublishTask : ProtectedTask {
    const Held* object = nullptr;
    std::string_view name;
};

int Publish(lua_State* L) {
    const auto& task = TaskData<PublishTask>(L);
    const Engine& engine = TheEngine();
    lua_pushlstring(L, task.name.data(), task.name.size());
    void* memory = lua_newuserdata(L, sizeof(Held));
    lua_rawgeti(L, LUA_REGISTRYINDEX, engine.objectMetaRef);
    lua_setmetatable(L, 3);
    // Into the set before the block holds the reference: the set can fail only for want of
    // memory, which leaves a block that the finaliser passes over; a later failure leaves one
    // that it releases.
    lua_rawgeti(L, LUA_REGISTRYINDEX, engine.liveObjectsRef);
    lua_pushvalue(L, 3);
    lua_pushboolean(L, 1);
    lua_rawset(L, 4);
    new (memory) Held(*task.object);
    lua_settop(L, 3);
    lua_rawset(L, LUA_GLOBALSINDEX);
    return 0;
}

struct FindTask : ProtectedTask {
    std::string_view name;
    Held object;
};

int Find(lua_State* L) {
    auto& task = TaskData<FindTask>(L);
    lua_pushlstring(L, task.name.data(), task.name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_rawgeti(L, LUA_REGISTRYINDEX, TheEngine().liveObjectsRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, 3);
    if (lua_toboolean(L, 4) != 0)
        task.object = *static_cast<const Held*>(lua_touserdata(L, 2));
    return 0;
}

} // namespace

void OpenObjectTypes(Engine& engine) {
    lua_State* L = engine.L;
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    engine.liveObjectsRef = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_createtable(L, 0, 2);
    lua_insert(L, -2);
    lua_pushcclosure(L, ReleaseObject, 1);
    lua_setfield(L, -2, "__gc");
    // getmetatable gives this instead of the table.
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    engine.objectMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

void SetScriptGlobal(std::shared_ptr<void> object, std::string_view name) {
    lua_State* L = TheEngine().L;
    StackGuard guard(L);
    PublishTask task;
    task.object = &object;
    task.name = name;
    RunProtected(L, Publish, task);
}

std::shared_ptr<void> ScriptGlobalObject(std::string_view name) {
    lua_State* L = TheEngine().L;
    StackGuard guard(L);
    FindTask task;
    task.name = name;
    RunProtected(L, Find, task);
    return task.object;
}
