// The script engine's memory budget: every block the engine takes or gives back passes through an
// allocator of ours that counts what the engine holds and refuses what would take it past the
// budget, so that a script runs out of memory while the rest of the program still has its own.
#pragma once

#include <cstddef>
#include <optional>

#include <lua.hpp>

struct EngineMemory {
    lua_Alloc inner = nullptr; // the engine's own allocator, which does the work
    void* innerData = nullptr;
    std::size_t held = 0;   // the bytes the engine holds
    std::size_t budget = 0; // the most it may hold
};

// Puts memory's count in front of L's allocator. L may have allocated already: the count starts
// from what the engine says it holds, as every block it gives back later passes the count.
void CountEngineMemory(lua_State* L, EngineMemory& memory);

// The least of 1 GiB, a quarter of the machine's memory, and, under a limit on the address space,
// half of what the limit leaves.
std::size_t EngineMemoryBudget(std::size_t machineBytes,
                               std::optional<std::size_t> addressSpaceLeft);
// The same from this process's limit and use of its address space now, and the machine's memory.
std::size_t EngineMemoryBudget();
