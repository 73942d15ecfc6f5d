// The engine's counting allocator and its budget.
#include "platform/script/engine_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kMostBudget = std::size_t{1} << 30;

// A block grows (or is made, from nothing) only within the budget: held is what the engine would
// hold then.
[[gnu::noinline]] void* Grow(EngineMemory& memory, void* block, std::size_t oldSize,
                             std::size_t newSize, std::size_t held) {
    if (held > memory.budget)
        return nullptr;
    void* grown = memory.inner(memory.innerData, block, oldSize, newSize);
    if (grown != nullptr)
        memory.held = held;
    return grown;
}

// Shrinking and giving back always pass, as the engine takes it that they cannot fail. Every
// allocation of the scripts runs this: both ways end in a jump, without a frame of its own.
void* CountedAllocation(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& memory = *static_cast<EngineMemory*>(data);
    const std::size_t held = memory.held - oldSize + newSize;
    if (newSize > oldSize)
        return Grow(memory, block, oldSize, newSize, held);
    memory.held = held;
    return memory.inner(memory.innerData, block, oldSize, newSize);
}

// The bytes of the address space this process uses now, from /proc; nothing where it is not
// mounted.
std::optional<std::size_t> AddressSpaceUsed() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return std::nullopt;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read)
        return std::nullopt;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

void CountEngineMemory(lua_State* L, EngineMemory& memory) {
    memory.inner = lua_getallocf(L, &memory.innerData);
    memory.held = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                  static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
    lua_setallocf(L, CountedAllocation, &memory);
}

std::size_t EngineMemoryBudget(std::size_t machineBytes,
                               std::optional<std::size_t> addressSpaceLeft) {
    std::size_t budget = std::min(kMostBudget, machineBytes / 4);
    if (addressSpaceLeft)
        budget = std::min(budget, *addressSpaceLeft / 2);
    return budget;
}

std::size_t EngineMemoryBudget() {
    const std::size_t machine = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) *
                                static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::optional<std::size_t> left;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::size_t whole = static_cast<std::size_t>(limit.rlim_cur);
        // Without /proc the use is not known: half the limit is taken as used.
        const std::size_t used = AddressSpaceUsed().value_or(whole / 2);
        left = whole > used ? whole - used : 0;
    }
    return EngineMemoryBudget(machine, left);
}
