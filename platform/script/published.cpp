// Program objects published to the scripts as globals: full userdata that each hold a strong
// reference, released by the collector once, and by nothing else.
#include <memory>
#include <new>
#include <string_view>

#include "platform/script/engine.h"
#include "platform/script/script.h"

namespace {

using Held = std::shared_ptr<void>;

// A published object's userdata block: the reference, and the block's own address while it holds
// one. Scripts can reach the finaliser (debug.getmetatable) and call it with anything, give the
// metatable to a userdata of their own (debug.setmetatable), and change any table they can reach,
// the registry included; but short of the ffi no script writes into a userdata's block, and no
// other userdata of the engine has this size. So the block is recognised by itself alone.
struct Block {
    const Block* self; // null until it holds the reference, and once released
    Held held;
};

// The block at index when it is one of the bridge's own that still holds its reference.
Block* HeldBlock(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Block))
        return nullptr;
    auto* block = static_cast<Block*>(lua_touserdata(L, index));
    return block->self == block ? block : nullptr;
}

int ReleaseObject(lua_State* L) {
    if (Block* block = HeldBlock(L, 1)) {
        block->self = nullptr;
        block->held.~Held();
    }
    return 0;
}

struct PublishTask : ProtectedTask {
    const Held* object = nullptr;
    std::string_view name;
};

int Publish(lua_State* L) {
    const auto& task = TaskData<PublishTask>(L);
    lua_pushlstring(L, task.name.data(), task.name.size());
    // Marked as holding nothing before anything can fail: the finaliser passes over such a block.
    auto* block = static_cast<Block*>(lua_newuserdata(L, sizeof(Block)));
    block->self = nullptr;
    lua_rawgeti(L, LUA_REGISTRYINDEX, TheEngine().objectMetaRef);
    lua_setmetatable(L, 3);
    new (&block->held) Held(*task.object);
    block->self = block;
    // Should the global fail for want of memory, the finaliser releases the block.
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
    if (const Block* block = HeldBlock(L, 2))
        task.object = block->held;
    return 0;
}

} // namespace

void OpenObjectTypes(Engine& engine) {
    lua_State* L = engine.L;
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, ReleaseObject);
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
