// The engine's counting allocator, its overdraft and the stop at a safe point, and its budget.
#include "platform/script/engine_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kMostBudget = std::size_t{1} << 30;
constexpr std::size_t kLeastOverdraft = std::size_t{16} << 20;

EngineMemory& MemoryOf(lua_State* L) {
    void* data = nullptr;
    lua_getallocf(L, &data);
    return *static_cast<EngineMemory*>(data);
}

// The count hook of the stop: the engine is at an interpreted instruction, with no compiled code
// running, and the stop ends here (the script's own hook, if it had one, is back). A collection
// comes first, made without a new allocation, as the overdraft may be spent; a finaliser's error
// in it is the script's, as in any other allocation of the script's, and growth in the
// finalisers sets a new stop. The growth that set the stop must fit beside what is left: the
// collection may have freed it (the engine's own temporary buffer shrinks there), and the script
// would only ask for it again, stopped at the same point for ever. Only when it does not fit
// does the engine raise its own error, for an allocation refused at this safe point; a later
// growth past the budget sets the stop again, so that every later step fails the same way until the
// memory comes back, while a script that caught the error can still run what takes no more.
void StopHook(lua_State* L, lua_Debug*) {
    EngineMemory& memory = MemoryOf(L);
    lua_sethook(L, memory.scriptHook, memory.scriptHookMask, memory.scriptHookCount);
    if (memory.held + memory.stopGrowth > memory.budget)
        lua_gc(L, LUA_GCCOLLECT, 0);
    if (memory.held + memory.stopGrowth <= memory.budget)
        return;
    // A block larger than the budget reaches the refusal whatever the engine holds now.
    memory.refuseNext = true;
    lua_newuserdata(L, memory.budget + 1);
}

// Sets the stop, where it is not set: the engine's hook tells, so that a script's own hook set
// meanwhile is kept for after the stop, which the next growth past the budget sets again. A
// running collector is made to step at the next check of compiled code, which sets the engine's
// view of its stack right there, for a growth refused later in the same run of compiled code.
void SetStop(EngineMemory& memory, std::size_t growth) {
    lua_State* L = memory.L;
    if (L == nullptr || lua_gethook(L) == StopHook)
        return;
    memory.stopGrowth = growth;
    memory.hugeGranted = 0;
    memory.scriptHook = lua_gethook(L);
    memory.scriptHookMask = lua_gethookmask(L);
    memory.scriptHookCount = lua_gethookcount(L);
    lua_sethook(L, StopHook, LUA_MASKCOUNT, 1);
    if (lua_gc(L, LUA_GCISRUNNING, 0) != 0)
        lua_gc(L, LUA_GCRESTART, 0);
}

// Past the budget: the first such growth sets the stop. The hook's own growth and the bridge's
// are refused, and so is one past the overdraft, but for blocks larger than the overdraft itself,
// up to the budget again in all while the stop is set: compiled code that asks for such a block
// meets no check of the collector before it, and no overdraft could have held it.
[[gnu::noinline]] void* Overdraw(EngineMemory& memory, void* block, std::size_t oldSize,
                                 std::size_t newSize, std::size_t held) {
    if (memory.refuseNext || memory.bridgeWork) {
        memory.refuseNext = false;
        return nullptr;
    }
    const std::size_t overdraft = EngineOverdraft(memory.budget);
    const std::size_t growth = newSize - oldSize;
    if (held - memory.budget > overdraft) {
        if (growth <= overdraft || growth > memory.budget - memory.hugeGranted)
            return nullptr;
        memory.hugeGranted += growth;
    }
    SetStop(memory, growth);
    void* grown = memory.inner(memory.innerData, block, oldSize, newSize);
    if (grown != nullptr)
        memory.held = held;
    return grown;
}

// A block grows (or is made, from nothing) within the budget: held is what the engine would
// hold then.
[[gnu::noinline]] void* Grow(EngineMemory& memory, void* block, std::size_t oldSize,
                             std::size_t newSize, std::size_t held) {
    if (held > memory.budget)
        return Overdraw(memory, block, oldSize, newSize, held);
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

// This process's control group under the unified hierarchy ("0::/path" in /proc/self/cgroup).
std::optional<std::string> ControlGroup() {
    std::FILE* file = std::fopen("/proc/self/cgroup", "r");
    if (file == nullptr)
        return std::nullopt;
    std::optional<std::string> group;
    char line[4096];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, "0::", 3) == 0) {
            group = std::string(line + 3, std::strcspn(line + 3, "\n"));
            break;
        }
    }
    std::fclose(file);
    return group;
}

// The least memory limit of the process's control group and the groups above it.
std::optional<std::size_t> ControlGroupsLimit() {
    std::optional<std::string> group = ControlGroup();
    if (!group)
        return std::nullopt;
    std::optional<std::size_t> least;
    for (std::string path = *group; !path.empty(); path.resize(path.find_last_of('/'))) {
        const std::string file = "/sys/fs/cgroup" + path + "/memory.max";
        if (const auto limit = ControlGroupMemoryLimit(file.c_str()))
            least = std::min(least.value_or(*limit), *limit);
        if (path == "/")
            break;
    }
    return least;
}

} // namespace

void CountEngineMemory(lua_State* L, EngineMemory& memory) {
    memory.inner = lua_getallocf(L, &memory.innerData);
    memory.L = L;
    memory.held = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                  static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
    lua_setallocf(L, CountedAllocation, &memory);
}

std::size_t EngineOverdraft(std::size_t budget) {
    return std::max(budget / 8, kLeastOverdraft);
}

void SetEngineMemoryBudget(EngineMemory& memory, std::size_t budget) {
    memory.budget = budget;
    memory.collectMark = budget / 4 * 3;
}

void MarkAfterCollection(EngineMemory& memory) {
    const std::size_t live = std::min(memory.held, memory.budget);
    memory.collectMark = std::max(live + (memory.budget - live) / 2, memory.budget / 4 * 3);
}

std::optional<std::size_t> ControlGroupMemoryLimit(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return std::nullopt;
    unsigned long long bytes = 0;
    const bool read = std::fscanf(file, "%llu", &bytes) == 1; // "max" sets no limit
    std::fclose(file);
    if (!read)
        return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

std::size_t EngineMemoryBudget(std::size_t machineBytes,
                               std::optional<std::size_t> addressSpaceLeft) {
    std::size_t budget = std::min(kMostBudget, machineBytes / 4);
    if (addressSpaceLeft)
        budget = std::min(budget, *addressSpaceLeft / 2);
    return budget;
}

std::size_t EngineMemoryBudget() {
    std::size_t machine = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) *
                          static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (const auto group = ControlGroupsLimit())
        machine = std::min(machine, *group);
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
