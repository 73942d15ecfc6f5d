// The engine's counting allocator and its budget: what the engine holds is counted to the byte,
// an allocation past the budget fails as the engine's own "not enough memory" while smaller ones
// still pass, and the budget is the least of its three bounds.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/fixtures/memory_limit.h"
#include "platform/script/engine.h"
#include "platform/script/engine_memory.h"
#include "platform/script/script.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kGiB = std::size_t{1} << 30;

// What the engine itself says it holds.
std::size_t EngineCount(lua_State* L) {
    return static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
           static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
}

// A state of its own, counted from its start, with the standard libraries.
class CountedEngine {
  public:
    explicit CountedEngine(std::size_t budget) : L(luaL_newstate()) {
        SetEngineMemoryBudget(memory, budget);
        CountEngineMemory(L, memory);
        luaL_openlibs(L);
    }
    ~CountedEngine() {
        if (L != nullptr)
            lua_close(L);
    }
    CountedEngine(const CountedEngine&) = delete;
    CountedEngine& operator=(const CountedEngine&) = delete;

    // The status of running text, with its error text, if any, in error.
    int Run(const char* text, std::string* error = nullptr) {
        int status = luaL_loadstring(L, text);
        if (status == 0)
            status = lua_pcall(L, 0, 0, 0);
        if (status != 0) {
            if (error != nullptr)
                *error = lua_tostring(L, -1);
            lua_pop(L, 1);
        }
        return status;
    }

    EngineMemory memory;
    lua_State* L;
};

} // namespace

TEST(EngineMemoryTest, CountsWhatTheEngineHoldsAndGivesBackEveryByte) {
    CountedEngine engine(kGiB);
    EXPECT_EQ(engine.memory.held, EngineCount(engine.L));
    const std::size_t start = engine.memory.held;
    // Tables, strings, closures and a table's array grown, then let go again.
    ASSERT_EQ(engine.Run("kept = {} for i = 1, 100000 do kept[i] = {tostring(i)} end\n"
                         "local f = function() return kept end"),
              0);
    const std::size_t peak = engine.memory.held;
    EXPECT_GT(peak, start + 100000 * 32);
    EXPECT_EQ(peak, EngineCount(engine.L));
    ASSERT_EQ(engine.Run("kept = nil collectgarbage()"), 0);
    EXPECT_EQ(engine.memory.held, EngineCount(engine.L));
    EXPECT_LT(engine.memory.held, peak / 8); // what is left is mostly the grown string table
    lua_close(engine.L);
    engine.L = nullptr;
    EXPECT_EQ(engine.memory.held, 0u);
}

TEST(EngineMemoryTest, RefusesPastTheBudgetAsTheEnginesOwnErrorAndGoesOnBelowIt) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"one large block", "local s = string.rep('x', 8 * 1024 * 1024)"},
        {"many small ones", "kept = {} while true do kept = {kept} end"},
        {"compiled code", "jit.on() local t, i = {}, 0 while true do i = i + 1 t[i] = {i} end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountedEngine engine(kGiB);
        SetEngineMemoryBudget(engine.memory, engine.memory.held + 4 * kMiB);
        std::string error;
        EXPECT_EQ(engine.Run(c.script, &error), LUA_ERRMEM);
        EXPECT_EQ(error, "not enough memory");
        EXPECT_LE(engine.memory.held, engine.memory.budget + EngineOverdraft(engine.memory.budget));
        EXPECT_EQ(engine.memory.held, EngineCount(engine.L));
        // Once the garbage is collected, the engine works again within its budget.
        lua_pushnil(engine.L);
        lua_setglobal(engine.L, "kept");
        lua_gc(engine.L, LUA_GCCOLLECT, 0);
        EXPECT_EQ(engine.Run("local s = string.rep('y', 1024 * 1024)"), 0);
    }
}

TEST(EngineMemoryTest, TheBudgetIsTheLeastOfItsThreeBounds) {
    const struct {
        std::size_t machine;
        std::optional<std::size_t> left;
        std::size_t budget;
    } cases[] = {
        {24 * kGiB, std::nullopt, kGiB},     // a large machine without a limit
        {2 * kGiB, std::nullopt, kGiB / 2},  // a quarter of a small machine's memory
        {24 * kGiB, 750 * kMiB, 375 * kMiB}, // half of what a limit leaves
        {24 * kGiB, 4 * kGiB, kGiB},         // a generous limit
        {1 * kGiB, 1536 * kMiB, kGiB / 4},   // the machine the least of all
        {24 * kGiB, std::size_t{0}, 0},      // a limit already reached
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.machine) + " " + std::to_string(c.left.value_or(0)));
        EXPECT_EQ(EngineMemoryBudget(c.machine, c.left), c.budget);
    }
}

// A control group's memory.max: a number of bytes is its limit, "max" sets none, and a group
// without the file has none.
TEST(EngineMemoryTest, TheControlGroupsLimitIsReadFromItsMemoryMax) {
    const std::string path = ::testing::TempDir() + "memory.max";
    const struct {
        const char* text;
        std::optional<std::size_t> limit;
    } cases[] = {{"536870912\n", 512 * kMiB}, {"max\n", std::nullopt}, {nullptr, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "no file");
        std::remove(path.c_str());
        if (c.text != nullptr) {
            std::FILE* file = std::fopen(path.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fputs(c.text, file);
            std::fclose(file);
        }
        EXPECT_EQ(ControlGroupMemoryLimit(path.c_str()), c.limit);
    }
    std::remove(path.c_str());
}

// A compile that finds the budget filled with garbage is done all the same: the bridge's own work
// that runs out of memory runs once more after the collection that follows.
TEST(EngineMemoryTest, ACompileThatFindsTheBudgetFullOfGarbageIsDoneAfterTheCollection) {
    EngineMemory& memory = TheEngineMemory();
    const std::size_t budget = memory.budget;
    lua_gc(TheEngine().L, LUA_GCCOLLECT, 0);
    SetEngineMemoryBudget(memory, memory.held + 8 * kMiB);
    // With the collector stopped, the failed fill is left as garbage up to the budget's end.
    const auto filler = TLuaObject::Create(
        TLuaClass::Create("collectgarbage('stop')\n"
                          "pcall(function() local t = {} while true do t = {t} end end)\n",
                          "fill.lua"),
        nullptr);
    ASSERT_NE(filler, nullptr);
    TLuaClass::ErrMsg.clear();
    ::testing::internal::CaptureStdout();
    const auto compiled = TLuaObject::Create(TLuaClass::Create("x = 1", "x.lua"), nullptr);
    const std::string console = ::testing::internal::GetCapturedStdout();
    const std::string error = TLuaClass::ErrMsg;
    lua_gc(TheEngine().L, LUA_GCRESTART, 0);
    SetEngineMemoryBudget(memory, budget);
    EXPECT_NE(compiled, nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(console, "");
}

// With nothing left of the budget, every step of the bridge fails as out of memory and leaves the
// engine as it was: compiling, a call with a name and arguments not met before, publishing.
TEST(EngineMemoryTest, WithTheBudgetSpentEveryStepFailsAsOutOfMemory) {
    const auto object =
        TLuaObject::Create(TLuaClass::Create("function echo(x) return x end", "e.lua"), nullptr);
    ASSERT_NE(object, nullptr);
    EngineMemory& memory = TheEngineMemory();
    const std::size_t budget = memory.budget;
    const int depth = ScriptStackDepth();
    SetEngineMemoryBudget(memory, 0);
    TLuaClass::ErrMsg.clear();
    const auto compiled = TLuaObject::Create(TLuaClass::Create("x = 1", "x.lua"), nullptr);
    const std::string compileError = TLuaClass::ErrMsg;
    TLuaClass::ErrMsg.clear();
    const std::string_view args[] = {"an argument never met before"};
    const auto called = object->Invoke("a name never called before", args);
    const std::string callError = TLuaClass::ErrMsg;
    TLuaClass::ErrMsg.clear();
    SetScriptGlobal(std::make_shared<int>(1), "spentOsc");
    const std::string publishError = TLuaClass::ErrMsg;
    SetEngineMemoryBudget(memory, budget);
    EXPECT_EQ(compiled, nullptr);
    EXPECT_EQ(compileError, "not enough memory");
    EXPECT_EQ(called, "not enough memory");
    EXPECT_EQ(callError, "not enough memory");
    EXPECT_EQ(publishError, "not enough memory");
    EXPECT_EQ(ScriptStackDepth(), depth);
    // With the budget back, the same steps work.
    EXPECT_NE(TLuaObject::Create(TLuaClass::Create("x = 1", "x.lua"), nullptr), nullptr);
    EXPECT_EQ(object->Invoke("echo", args), args[0]);
}

#if !defined(__SANITIZE_ADDRESS__)
// Under a limit of the address space the process's own facts give half of what it leaves.
TEST(EngineMemoryTest, UnderALimitTheBudgetIsHalfOfWhatTheLimitLeaves) {
    EXPECT_EXIT(
        {
            LimitMemory(256);
            const std::size_t budget = EngineMemoryBudget();
            std::fprintf(stderr, "%s\n",
                         budget <= 128 * kMiB && budget > 120 * kMiB ? "half" : "no");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^half\n$");
}
#endif
