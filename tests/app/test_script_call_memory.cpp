// A script that runs the engine out of memory, at its load, in "init" and in "process", in a
// process whose address space is limited: the engine's budget leaves the rest of the program its
// memory, so the program goes on as after any error of that step, whether the memory comes back
// or the script keeps it, and later allocations of the engine fail the same way. A finaliser met
// on the way cannot keep the collection going.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/lua_filter.h"
#include "app/script_call.h"
#include "app/script_loader.h"
#include "platform/dialogs/dialogs.h"
#include "platform/fixtures/memory_limit.h"
#include "platform/script/engine.h"
#include "platform/script/script.h"
#include "test_script_loader_support.h"

#if defined(__SANITIZE_ADDRESS__)
TEST(ScriptCallMemoryTest, OutOfMemoryAtEveryStep) {
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit a limited address space";
}
#else
namespace {

// A finaliser that writes "closed" when the engine is closed, kept alive by the shared globals.
constexpr const char* kClosingMarker =
    "_G.closing_marker = newproxy(true)\n"
    "getmetatable(closing_marker).__gc = function() io.stderr:write('closed\\n') end\n";

std::shared_ptr<tLuaFilter> Filter(const std::string& text) {
    auto unit = std::make_shared<tLuaFilter>();
    unit->path = "data\\filter\\memory.lua";
    unit->Class = TLuaClass::Create(std::string(kClosingMarker) + text, unit->path);
    unit->instance = TLuaObject::Create(unit->Class, nullptr);
    return unit;
}

// The boxes' texts go to standard error, where the death test reads them, each after the memory
// that laying a box out takes: here 64 MB, far more than any real box, so that a box fails as
// surely as a real one would where the engine held all but a little of the memory.
void ShowBoxesNeedingMemory() {
    SetDialogHandler([](DialogKind, std::string_view text) {
        std::vector<char> layout(64 << 20);
        std::fprintf(stderr, "BOX[%.*s] %zu\n", static_cast<int>(text.size()), text.data(),
                     layout.size());
        return true;
    });
}

// The console goes to standard error too, after the lines written so far, so that the death test
// reads the console lines, the boxes and the engine's closing in their order.
void ConsoleToStandardError() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// Garbage that gives the memory back once collected: the table's growing array part is a block of
// its own. (What many small objects freed, LuaJIT's allocator keeps for itself.)
constexpr const char* kFillGarbage = "local t = {} for i = 1, math.huge do t[i] = {i} end";
// Lists of small tables kept in a global, so that the engine fails only once next to nothing is
// left.
constexpr const char* kFillKept = "while true do kept = {kept, 1} end";
// The process starts under a limit of 256 MB more than it uses: the engine's budget is the half
// of that, as at the start of a program under such a limit.
void StartUnderALimit() {
    LimitMemory(256);
    SetEngineMemoryBudget(TheEngineMemory(), EngineMemoryBudget());
}

} // namespace

TEST(ScriptCallMemoryTest, ProcessOutOfMemoryShowsTheBoxAndEndsTheProgram) {
    const struct {
        const char* what;
        std::string script;
        std::string stderrText;
    } cases[] = {
        // Whether the failed call's garbage is collected or the script keeps what it took, the box
        // shows, then the engine closes at the program's end.
        {"garbage", std::string("function process(x) ") + kFillGarbage + " end",
         "^LUA: not enough memory\nBOX\\[not enough memory\\] 67108864\nclosed\n$"},
        {"kept", std::string("function process(x) ") + kFillKept + " end",
         "^LUA: not enough memory\nBOX\\[not enough memory\\] 67108864\nclosed\n$"},
        // A finaliser that leaves another behind and raises an error: the one that the
        // collection met is on the console, the one it left waits for a later cycle, and the box
        // shows.
        {"finaliser",
         std::string(
             "local function fin() getmetatable(newproxy(true)).__gc = fin; error('fin', 0) end\n"
             "function process(x)\n"
             "    local guard = newproxy(true)\n"
             "    getmetatable(guard).__gc = fin\n    ") +
             kFillGarbage + "\nend",
         "^LUA: fin\nLUA: not enough memory\nBOX\\[not enough memory\\] 67108864\nclosed\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = [&] {
            const auto unit = Filter(c.script);
            ShowBoxesNeedingMemory();
            ConsoleToStandardError();
            StartUnderALimit();
            unit->Process(0.5f);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), c.stderrText);
    }
}

using ScriptLoadMemoryTest = ScriptFolderTest;

// At the load, the top level and "init" run: an error of either still lists the script. What the
// script keeps stays spent: the next script cannot be compiled, which its box says, while after
// garbage the next script loads.
TEST_F(ScriptLoadMemoryTest, TheLoadGoesOnAndWhatTheScriptKeepsStaysSpent) {
    const std::string nextLoads = "WENT ON Greedy, Next\nclosed\n$";
    // The script's own step fails, and so may the next steps of its load and of the next
    // script's before its compile (the global that names the unit).
    const std::string nextRefused =
        "(LUA: not enough memory\n)+###\nLUA: not enough memory\n"
        "BOX\\[Error loading file: .*next.lua\nnot enough memory\\] 67108864\n"
        "WENT ON Greedy\nclosed\n$";
    const struct {
        const char* what;
        std::string script;
        std::string stderrText;
    } cases[] = {
        {"top level, garbage", kFillGarbage, "^###\nLUA: not enough memory\n###\n" + nextLoads},
        {"top level, kept", kFillKept, "^###\n" + nextRefused},
        {"init, garbage", std::string("function init() ") + kFillGarbage + " end",
         "^###\nLUA: not enough memory\n###\n" + nextLoads},
        {"init, kept", std::string("function init() ") + kFillKept + " end",
         "^###\n" + nextRefused},
    };
    const std::string next =
        WriteFilter("next.lua", "--filtername=Next\nfunction process(x) return x end\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path =
            WriteFilter("greedy.lua", std::string("--filtername=Greedy\n") + kClosingMarker +
                                          c.script + "\nfunction process(x) return x end\n");
        const auto run = [&] {
            ShowBoxesNeedingMemory();
            ConsoleToStandardError();
            StartUnderALimit();
            LoadLuaFilter(path, -1);
            LoadLuaFilter(next, -1);
            std::string listed;
            for (const std::string& name : Keys(FilterMap))
                listed += (listed.empty() ? "" : ", ") + name;
            std::fprintf(stderr, "WENT ON %s\n", listed.c_str());
            std::exit(0);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), c.stderrText);
    }
}

// A script whose text fits in memory, but not beside a copy of it for reading its tags: refused as
// an unreadable script, and the scan goes on.
TEST_F(ScriptLoadMemoryTest, AScriptTooLargeToReadItsTagsIsRefused) {
    WriteFilter("big.lua", "--filtername=Big\n--" + std::string(96 << 20, '-') + "\n");
    WriteFilter("small.lua", "--filtername=Small\nfunction process(x) return x end\n");
    const auto run = [] {
        ConsoleToStandardError();
        LimitMemory(150);
        ScanScriptFolders();
        std::fprintf(stderr, "WENT ON %s\n", Keys(FilterMap).at(0).c_str());
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "^loading big.lua\nnot a readable script file: data\\\\filter\\\\big.lua\n"
                "loading small.lua\n###\nWENT ON Small\n");
}
#endif
