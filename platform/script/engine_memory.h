// The script engine's memory budget: every block the engine takes or gives back passes through an
// allocator of ours that counts what the engine holds, so that a script runs out of memory while
// the rest of the program still has its own.
#pragma once

#include <cstddef>
#include <optional>

#include <lua.hpp>

// An allocation that the engine's compiled code makes must never be refused: the engine
// (LuaJIT 2.1 of 2022 and 2023) raises the error there from a stale view of its stack and
// crashes. So a growth past the budget is granted from an overdraft instead, and the engine is
// stopped at its next interpreted instruction (a count hook), where no compiled code runs: if a
// full collection does not bring it back within the budget, the out-of-memory error is raised
// there. Only past the overdraft is a growth refused where it happens; compiled code that gets
// that far has run a step of the collector on the way (the stop makes it step), which sets the
// engine's view of its stack right.
struct EngineMemory {
    lua_Alloc inner = nullptr; // the engine's own allocator, which does the work
    void* innerData = nullptr;
    lua_State* L = nullptr; // the engine, whose hook stops it
    std::size_t held = 0;   // the bytes the engine holds
    std::size_t budget = 0; // the most the scripts' live data may take
    // A collection comes at the next call boundary once the engine holds more than this.
    std::size_t collectMark = 0;
    std::size_t stopGrowth = 0; // the growth that set the stop
    bool refuseNext = false;    // the hook's own allocation, refused to raise the error
    // What blocks larger than the overdraft took past it since the stop was set.
    std::size_t hugeGranted = 0;
    // The bridge's own work runs no compiled code: its growth past the budget is refused at once.
    bool bridgeWork = false;
    // The hook that a script had set when the engine's stop replaced it.
    lua_Hook scriptHook = nullptr;
    int scriptHookMask = 0;
    int scriptHookCount = 0;
};

// Puts memory's count in front of L's allocator. L may have allocated already: the count starts
// from what the engine says it holds, as every block it gives back later passes the count.
void CountEngineMemory(lua_State* L, EngineMemory& memory);

// What is granted past the budget until the engine is stopped: an eighth of it, at least 16 MiB.
std::size_t EngineOverdraft(std::size_t budget);

// Sets the budget and the first collection mark.
void SetEngineMemoryBudget(EngineMemory& memory, std::size_t budget);

// After a full collection at a call boundary: the next mark lies half way between what the
// scripts still hold and the budget, and no lower than three quarters of the budget, so that a
// script near its budget is collected more and more often rather than failed by its garbage.
void MarkAfterCollection(EngineMemory& memory);

// The least of 1 GiB, a quarter of the machine's memory (or of the control group's memory
// limit, where that is less), and, under a limit on the address space, half of what the limit
// leaves.
std::size_t EngineMemoryBudget(std::size_t machineBytes,
                               std::optional<std::size_t> addressSpaceLeft);
// The same from this process's limit and use of its address space now, its control group's
// limit and the machine's memory.
std::size_t EngineMemoryBudget();

// The memory limit of the control group at path (its memory.max), if it sets one.
std::optional<std::size_t> ControlGroupMemoryLimit(const char* path);
