// The box of a "process" error where the script took the memory: the engine's garbage is
// collected before the box, and where the script still holds the memory the engine is closed to
// give it back; either way the box shows and the program ends with exit code 0.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/lua_filter.h"
#include "platform/dialogs/dialogs.h"
#include "platform/script/script.h"

#if defined(__SANITIZE_ADDRESS__)
TEST(ScriptCallMemoryTest, ProcessOutOfMemoryShowsTheBoxAndEndsTheProgram) {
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
// surely as a real one would where the engine holds all but a little of the memory.
void ShowBoxesNeedingMemory() {
    SetDialogHandler([](DialogKind, std::string_view text) {
        std::vector<char> layout(64 << 20);
        std::fprintf(stderr, "BOX[%.*s] %zu\n", static_cast<int>(text.size()), text.data(),
                     layout.size());
        return true;
    });
}

// Limits the process's address space to what it uses now and the given megabytes more.
void LimitMemory(long megabytes) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kilobytes = 0;
    while (status >> key && key != "VmSize:")
        status.ignore(1 << 10, '\n');
    status >> kilobytes;
    const rlim_t limit = static_cast<rlim_t>(kilobytes + megabytes * 1024) * 1024;
    const rlimit both{limit, limit};
    setrlimit(RLIMIT_AS, &both);
}

} // namespace

TEST(ScriptCallMemoryTest, ProcessOutOfMemoryShowsTheBoxAndEndsTheProgram) {
    const struct {
        const char* what;
        const char* script;
        const char* stderrText;
    } cases[] = {
        // The garbage of the failed call is collected: the box shows, then the engine closes at
        // the program's end.
        {"garbage", "function process(x) local t = {} for i = 1, math.huge do t[i] = {i} end end",
         "^BOX\\[not enough memory\\] 67108864\nclosed\n$"},
        // The script keeps what it took: the first box fails, the engine is closed and the box
        // shown.
        {"kept", "kept = {}\nfunction process(x) for i = 1, math.huge do kept[i] = {i} end end",
         "^closed\nBOX\\[not enough memory\\] 67108864\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = [&] {
            const auto unit = Filter(c.script);
            ShowBoxesNeedingMemory();
            LimitMemory(256);
            unit->Process(0.5f);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), c.stderrText);
    }
}
#endif
