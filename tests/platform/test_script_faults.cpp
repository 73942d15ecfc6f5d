// Scripts that end the program or reach into the bridge: os.exit, the published objects'
// finaliser, the call helpers kept past their call, and finalisers that raise errors in the
// middle of the bridge's own work.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/script.h"
#include "test_script_fixture.h"

namespace {

constexpr char kFaultFile[] = "fault.lua";
using ScriptFaultTest = ScriptFixture<kFaultFile>;

// Every case also leaves a finaliser that writes "closed" when the engine is closed, so that the
// child's standard error shows the engine closed exactly once.
constexpr const char* kClosingMarker =
    "closing_marker = newproxy(true)\n"
    "getmetatable(closing_marker).__gc = function() io.stderr:write('closed\\n') end\n";

} // namespace

TEST_F(ScriptFaultTest, OsExitEndsTheProcessWithTheAskedCodeClosingTheEngineOnce) {
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"os.exit(3, true)", 3},
        {"os.exit(3)", 3},
        {"os.exit(true, true)", 0},
        {"os.exit(false, true)", 1},
        {"os.exit()", 0},
        {"os.exit(2.75)", 2},
        {"coroutine.wrap(function() os.exit(4, true) end)()", 4},
        {"pcall(os.exit, 5, true)", 5},
        // A finaliser that the closing runs cannot end the process a second time.
        {"local late = newproxy(true)\n"
         "getmetatable(late).__gc = function() os.exit(9) end\n"
         "_G.late = late\n"
         "os.exit(6, true)",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EXIT(Make(std::string(kClosingMarker) + c.script), testing::ExitedWithCode(c.code),
                    "^closed\n$");
    }
}

TEST_F(ScriptFaultTest, OsExitInsideProcessEndsTheProcess) {
    const auto run = [] {
        const auto object =
            Make(std::string(kClosingMarker) + "function process(x) os.exit(3, true) end");
        const std::vector<std::string_view> args = {"0.500000000"};
        object->Invoke("process", args);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(3), "^closed\n$");
}

TEST_F(ScriptFaultTest, OsExitWithABadCodeIsAnError) {
    ::testing::internal::CaptureStdout();
    const auto object = Make("os.exit({})");
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(TLuaClass::ErrMsg,
              "fault.lua:1: bad argument #1 to 'exit' (number expected, got table)");
}

TEST_F(ScriptFaultTest, PublishedObjectsMetatableIsHiddenAndItsFinaliserReleasesOnlyItsOwn) {
    auto unit = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = unit;
    SetScriptGlobal(std::move(unit), "tLuafilter");

    ::testing::internal::CaptureStdout();
    const auto top = Make("getmetatable(tLuafilter).__gc(0)\n");
    const std::string console = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(TLuaClass::ErrMsg, "fault.lua:1: attempt to index a boolean value");
    EXPECT_EQ(console, "LUA: fault.lua:1: attempt to index a boolean value\n");
    EXPECT_FALSE(watch.expired());

    // Through debug.getmetatable the finaliser is still reached: called with what is not one of
    // the bridge's objects it does nothing. Values of other kinds are no userdata; a proxy (a
    // block of 0 bytes) and a file handle given the metatable (16 bytes) are userdata of another
    // size than the bridge's block (24 bytes).
    Make(R"(
        local mt = debug.getmetatable(tLuafilter)
        mt.__gc(0); mt.__gc(); mt.__gc({}); mt.__gc(newproxy())
        local file = io.tmpfile()
        debug.setmetatable(file, mt)
        mt.__gc(file)
        file = nil
        collectgarbage('collect'); collectgarbage('collect'))");
    EXPECT_EQ(TLuaClass::ErrMsg, "fault.lua:1: attempt to index a boolean value");
    EXPECT_FALSE(watch.expired());
    EXPECT_NE(ScriptGlobalObject("tLuafilter"), nullptr);

    // Nor for the engine's other kinds of userdata (ffi.C: 16 bytes, a string buffer: 72), each
    // also given the metatable, nor when the metatable holds the foreign values as keys, so that
    // no table is consulted. The finaliser has no upvalues: the loop over them guards against a
    // table of live objects coming back there. The global replaced by a file handle is found as
    // no object.
    Make(R"(
        local mt = debug.getmetatable(tLuafilter)
        local foreign = {1, 0, true, 'x', {}, print, coroutine.create(print), newproxy(true),
                         io.tmpfile(), require('ffi').C, require('string.buffer').new()}
        local tables = {mt}
        for i = 1, math.huge do
            local name, t = debug.getupvalue(mt.__gc, i)
            if name == nil then break end
            if type(t) == 'table' then tables[#tables + 1] = t end
        end
        for _, t in ipairs(tables) do
            for _, v in ipairs(foreign) do rawset(t, v, true) end
        end
        for _, v in ipairs(foreign) do
            mt.__gc(v)
            if type(v) == 'userdata' then
                debug.setmetatable(v, mt)
                mt.__gc(v)
            end
        end
        _G.held = tLuafilter
        _G.tLuafilter = io.tmpfile()
        collectgarbage('collect'); collectgarbage('collect'))");
    EXPECT_EQ(TLuaClass::ErrMsg, "fault.lua:1: attempt to index a boolean value");
    EXPECT_EQ(ScriptGlobalObject("tLuafilter"), nullptr);
    Make("_G.tLuafilter = held; _G.held = nil");
    EXPECT_FALSE(watch.expired());
    EXPECT_NE(ScriptGlobalObject("tLuafilter"), nullptr);

    // Its own object it releases once; again, and at the collection, nothing more.
    Make("local mt = debug.getmetatable(tLuafilter)\nmt.__gc(tLuafilter)\n");
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ScriptGlobalObject("tLuafilter"), nullptr);
    Make("local mt = debug.getmetatable(tLuafilter)\nmt.__gc(tLuafilter)\n"
         "tLuafilter = nil; _G.tLuafilter = nil\n"
         "collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_EQ(TLuaClass::ErrMsg, "fault.lua:1: attempt to index a boolean value");
}

namespace {

// The trampoline's helpers, kept in the global "helpers" as a script can take them on the first
// call of a name: the trampoline tail-calls the function, so the caller is CallScript, which holds
// the trampoline, which holds the other two. The name is one the bridge has not met, so that the
// call goes through CallScript.
class CallHelperTest : public ScriptFaultTest {
  protected:
    void SetUp() override {
        ScriptFaultTest::SetUp();
        static int taken = 0;
        const std::string name = "keep_helpers_" + std::to_string(++taken);
        const auto keeper = Make("function " + name + "()\n" + R"(
                _G.helpers = {CallScript = debug.getinfo(2, 'f').func}
                _, helpers.trampoline = debug.getupvalue(helpers.CallScript, 1)
                for i = 1, 3 do
                    local name, value = debug.getupvalue(helpers.trampoline, i)
                    helpers[name] = value
                end
                return type(helpers.trampoline) .. type(helpers.arguments) .. type(helpers.call)
            end)");
        ASSERT_NE(keeper, nullptr);
        ASSERT_EQ(keeper->Invoke(name, {}), "functionfunctionfunction");
    }
    void TearDown() override {
        Make("helpers = nil");
        ScriptFaultTest::TearDown();
    }
};

} // namespace

// Kept past their call, the helpers find no call record: a script error, not a read of a record
// that is gone. In a later call they serve that call.
TEST_F(CallHelperTest, OutsideACallTheyAreAScriptError) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"helpers.CallScript({}, 'x')",
         "fault.lua:1: the bridge's call helper is used outside a call"},
        {"helpers.arguments()", "fault.lua:1: the bridge's call helper is used outside a call"},
        {"helpers.trampoline(_G, 'print')",
         "bridge:4: the bridge's call helper is used outside a call"},
        {"local ok, e = pcall(helpers.arguments)\nerror(e, 0)",
         "the bridge's call helper is used outside a call"},
        {"coroutine.wrap(helpers.CallScript)({}, 'x')",
         "fault.lua:1: the bridge's call helper is used outside a call"},
        {"helpers.call()", "fault.lua:1: the bridge's call helper is used outside a call"},
        {"helpers.call(print, 1)", "fault.lua:1: the bridge's call helper is used outside a call"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        TLuaClass::ErrMsg.clear();
        ::testing::internal::CaptureStdout();
        const auto object = Make(c.script);
        const std::string console = ::testing::internal::GetCapturedStdout();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(TLuaClass::ErrMsg, c.error);
        EXPECT_EQ(console, std::string("LUA: ") + c.error + "\n");
    }

    TLuaClass::ErrMsg.clear();
    const auto user = Make("function probe() return table.concat({helpers.arguments()}, '|') end\n"
                           "function relay() return helpers.call(string.upper, 'called') end");
    const std::vector<std::string_view> args = {"p1", "p2"};
    EXPECT_EQ(user->Invoke("probe", args), "p1|p2");
    EXPECT_EQ(user->Invoke("relay", args), "CALLED");
    EXPECT_EQ(TLuaClass::ErrMsg, "");
}

// Inside a call, each helper checks what it is given: nothing, or values it cannot use, is a script
// error of the calling line, and no helper reads below or above its own arguments.
TEST_F(CallHelperTest, InsideACallTheyCheckWhatTheyAreGiven) {
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"helpers.call()", "false|probe.lua:3: bad argument #1 to 'call' (value expected)"},
        {"helpers.call(nil)", "false|attempt to call a nil value"},
        {"helpers.call(5, 'x')", "false|attempt to call a number value"},
        {"helpers.call(string.upper, 'called')", "true|CALLED"},
        {"helpers.call(select, '#', 1, 2, 3)", "true|3"},
        {"helpers.CallScript()",
         "false|probe.lua:3: bad argument #1 to 'CallScript' (table expected, got no value)"},
        {"helpers.CallScript('x')",
         "false|probe.lua:3: bad argument #1 to 'CallScript' (table expected, got string)"},
        // The name is the call's own, "probe": the table's function under it is called.
        {"helpers.CallScript({probe = function(...) return select('#', ...) end}, 'x', 'y')",
         "true|2"},
        {"helpers.arguments(1, 2, 3, 4, 5)", "true|a1"},
        {"helpers.trampoline()", "false|bridge:3: attempt to index local 'env' (a nil value)"},
        {"helpers.trampoline(5, 'x')",
         "false|bridge:3: attempt to index local 'env' (a number value)"},
        {"helpers.trampoline({}, 'missing')", "true|nil"},
        {"helpers.trampoline(_G, 'tostring')", "true|a1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const auto object = Make(std::string("function probe(...)\n"
                                             "    local results = {\n"
                                             "        pcall(function() local r = {") +
                                     c.call +
                                     "} return r[1] end)}\n"
                                     "    return tostring(results[1]) .. '|' .. "
                                     "tostring(results[2])\n"
                                     "end",
                                 "probe.lua");
        ASSERT_NE(object, nullptr);
        const std::vector<std::string_view> args = {"a1", "a2"};
        EXPECT_EQ(object->Invoke("probe", args), c.result);
    }
    EXPECT_EQ(TLuaClass::ErrMsg, "");
}

TEST_F(ScriptFaultTest, ACallableValueUnderTheNameGetsTheArguments) {
    const auto object =
        Make("process = setmetatable({}, {__call = function(self, a, b) return b .. a end})");
    const std::vector<std::string_view> args = {"left", "right"};
    EXPECT_EQ(object->Invoke("process", args), "rightleft");
    EXPECT_EQ(TLuaClass::ErrMsg, "");
}

namespace {

// The bridge's own work, each a case that gives whether it was done: compiling, making an
// instance of compiled (whose "probe" gives "ran"), publishing object as the global name and
// finding it again.
struct BridgeWork {
    const char* what;
    std::function<bool()> done;
};

std::vector<BridgeWork> BridgeWorks(const std::shared_ptr<TLuaClass>& compiled,
                                    const std::shared_ptr<int>& object, const char* name) {
    return {
        {"compile",
         [] {
             return TLuaObject::Create(
                        TLuaClass::Create("function probe() return 'ran' end", kFaultFile),
                        nullptr) != nullptr;
         }},
        {"instance",
         [compiled] {
             const auto made = TLuaObject::Create(compiled, nullptr);
             return made != nullptr && made->Invoke("probe", {}) == "ran";
         }},
        {"publish",
         [object, name] {
             SetScriptGlobal(object, name);
             return true;
         }},
        {"find", [object, name] { return ScriptGlobalObject(name) == object; }},
    };
}

// A finaliser that raises an error, armed so that the next allocation anywhere runs it: after a
// full collection with these settings the collector runs a whole cycle at every allocation. The
// engine's own settings are put back after. The proxy is made on a coroutine's stack: a copy left
// in an unused slot of the engine's own stack would keep it alive, and the collector takes the
// slots of a finished coroutine for empty.
class FinaliserErrorTest : public ScriptFaultTest {
  protected:
    void SetUp() override {
        ScriptFaultTest::SetUp();
        collector_ = Make(
            "function arm()\n"
            "    collectgarbage('setpause', 0); collectgarbage('setstepmul', 1e6)\n"
            "    collectgarbage()\n"
            "    coroutine.wrap(function()\n"
            "        getmetatable(newproxy(true)).__gc = function() error('finaliser failed') end\n"
            "    end)()\n"
            "end\n"
            "function disarm()\n"
            "    collectgarbage('setpause', 200); collectgarbage('setstepmul', 200)\n"
            "end\n",
            "fin.lua");
        ASSERT_NE(collector_, nullptr);
        // Made before the finaliser is armed, so that making them does not meet it.
        compiled_ = TLuaClass::Create("function probe() return 'ran' end", "compiled.lua");
        ASSERT_NE(TLuaObject::Create(compiled_, nullptr), nullptr);
        object_ = Make("function echo(x) return x end\nfunction init() return 'init ran' end");
        ASSERT_NE(object_, nullptr);
        const std::vector<std::string_view> warm = {"warm"};
        object_->Invoke("echo", warm);
    }
    void TearDown() override {
        const std::vector<std::string_view> none;
        collector_->Invoke("disarm", none);
        ScriptFaultTest::TearDown();
    }
    void Arm() {
        const std::vector<std::string_view> none;
        collector_->Invoke("arm", none);
        TLuaClass::ErrMsg.clear();
    }

    static constexpr const char* kError = "fin.lua:5: finaliser failed";
    std::shared_ptr<TLuaObject> collector_;
    std::shared_ptr<TLuaClass> compiled_;
    std::shared_ptr<TLuaObject> object_;
};

} // namespace

TEST_F(FinaliserErrorTest, BecomesTheErrorOfTheCallThatMetIt) {
    // Pushing a new argument text, and a name the bridge has not met, each meet it: the call
    // gives the error text, as a run-time error of its own would.
    const struct {
        const char* name;
        const char* arg;
    } cases[] = {{"echo", "a text not met before"}, {"init", "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arm();
        ::testing::internal::CaptureStdout();
        const std::vector<std::string_view> args = {c.arg};
        const auto result = object_->Invoke(c.name, args);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("LUA: ") + kError + "\n");
        EXPECT_EQ(result, kError);
        EXPECT_EQ(TLuaClass::ErrMsg, kError);
        // The next call runs.
        EXPECT_EQ(object_->Invoke("echo", args), c.arg);
    }
}

TEST_F(FinaliserErrorTest, IsReportedAndTheBridgesOwnWorkDoneAllTheSame) {
    // Compiling, making an instance's environment, publishing and finding an object: the error
    // gets its console line and ErrMsg, and the work is done.
    auto published = std::make_shared<int>(1);
    const auto cases = BridgeWorks(compiled_, published, "luaOsc1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arm();
        ::testing::internal::CaptureStdout();
        const bool done = c.done();
        const std::string console = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(done);
        EXPECT_EQ(console, std::string("LUA: ") + kError + "\n");
        EXPECT_EQ(TLuaClass::ErrMsg, kError);
    }
    EXPECT_EQ(ScriptGlobalObject("luaOsc1"), published);
}

// Finalisers that each raise an error once, all found by one cycle of the collector: the first
// error meets the bridge's work, and the others would meet each run of it again. Every error is
// reported, each once, and the work is done.
TEST_F(ScriptFaultTest, ManyPendingFinaliserErrorsAreEachReportedAndTheBridgesOwnWorkDone) {
    // leave(n) makes n proxies, each with a finaliser that fails with its number, on a
    // coroutine's stack (see FinaliserErrorTest); then, after a full collection with the settings
    // that make every allocation run a whole cycle, drops them all at once.
    const auto leaver = Make(R"(
        function leave(n)
            coroutine.wrap(function()
                held = {}
                for i = 1, n do
                    local p = newproxy(true)
                    getmetatable(p).__gc = function() error('fin ' .. i, 0) end
                    held[i] = p
                end
            end)()
            collectgarbage('setpause', 0); collectgarbage('setstepmul', 1e6)
            collectgarbage()
            held = nil
        end
        function restore()
            collectgarbage('setpause', 200); collectgarbage('setstepmul', 200)
            collectgarbage()
        end)",
                             "leave.lua");
    ASSERT_NE(leaver, nullptr);
    const auto compiled = TLuaClass::Create("function probe() return 'ran' end", "compiled.lua");
    ASSERT_NE(TLuaObject::Create(compiled, nullptr), nullptr);
    auto published = std::make_shared<int>(1);
    const auto works = BridgeWorks(compiled, published, "pendingOsc");
    const std::vector<std::string_view> none;
    for (const int count : {5, 50, 5000}) {
        for (const auto& w : works) {
            SCOPED_TRACE(std::string(w.what) + ", " + std::to_string(count));
            const std::string n = std::to_string(count);
            const std::vector<std::string_view> args = {n};
            leaver->Invoke("leave", args);
            ::testing::internal::CaptureStdout();
            const bool done = w.done();
            const std::string console = ::testing::internal::GetCapturedStdout();
            leaver->Invoke("restore", none);
            EXPECT_TRUE(done);
            std::vector<std::string> lines;
            for (std::size_t start = 0, end; start < console.size(); start = end + 1) {
                end = console.find('\n', start);
                lines.push_back(console.substr(start, end - start));
            }
            std::vector<std::string> expected;
            for (int i = 1; i <= count; ++i)
                expected.push_back("LUA: fin " + std::to_string(i));
            std::sort(lines.begin(), lines.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(lines, expected);
        }
    }
    EXPECT_EQ(ScriptGlobalObject("pendingOsc"), published);
}

namespace {

// arm() makes a finaliser that calls the script's global fin and comes back each time it runs, for
// as long as it is armed: with these settings, after a full collection the collector runs a whole
// cycle at every allocation, so that each allocation anywhere runs it once more (the first proxy
// made on a coroutine's stack, as in FinaliserErrorTest). disarm() puts the engine's own settings
// back.
constexpr const char* kComingBack = R"(
    local armed = false
    local function again()
        if not armed then return end
        getmetatable(newproxy(true)).__gc = again
        fin()
    end
    function arm()
        collectgarbage('setpause', 0); collectgarbage('setstepmul', 1e6)
        collectgarbage()
        armed = true
        coroutine.wrap(function() getmetatable(newproxy(true)).__gc = again end)()
    end
    function disarm()
        armed = false
        collectgarbage('setpause', 200); collectgarbage('setstepmul', 200)
        collectgarbage()
    end
)";

} // namespace

// A finaliser that runs in the middle of the bridge's own work can climb the call stack to the C
// function doing it and keep it. Called again later, with anything, each is a script error or
// harmless: none takes a value it is given for the work's data.
TEST_F(ScriptFaultTest, TheBridgesOwnFunctionsReachedByAFinaliserCannotBeRunAgain) {
    const auto grabber = Make(std::string(kComingBack) + R"(
        taken = {}
        -- The standard library's own functions are left out.
        local library = {}
        for _, t in pairs({_G, string, table, math, io, os, coroutine, debug, package, bit, jit}) do
            for _, v in pairs(t) do library[v] = true end
        end
        -- Level 2 is the finaliser that calls this; level 3, the function whose allocation ran it.
        function fin()
            local info = debug.getinfo(3, 'fS')
            if info ~= nil and info.what == 'C' and not library[info.func] then
                taken[info.func] = true
            end
        end
        function check()
            local lines = {}
            for f in pairs(taken) do
                for _, args in ipairs({{}, {io.stdout}, {newproxy()}, {{}}, {1, 2}}) do
                    local ok, err = pcall(f, unpack(args))
                    lines[#lines + 1] = tostring(ok) .. ' ' .. tostring(err)
                end
            end
            table.sort(lines)
            return table.concat(lines, '\n')
        end)",
                              "grab.lua");
    ASSERT_NE(grabber, nullptr);
    auto published = std::make_shared<int>(1);
    const std::vector<std::string_view> none;
    grabber->Invoke("arm", none);
    ::testing::internal::CaptureStdout();
    Make("made = 1");
    SetScriptGlobal(published, "luaOsc1");
    const bool found = ScriptGlobalObject("luaOsc1") == published;
    ::testing::internal::GetCapturedStdout();
    grabber->Invoke("disarm", none);
    EXPECT_TRUE(found);

    const std::optional<std::string> lines = grabber->Invoke("check", none);
    ASSERT_TRUE(lines.has_value());
    // CallScript, met by the call of "disarm", a name not called before: inside the call of
    // "check" it calls that name in the table it is given. Then the functions of making the
    // environment, publishing and finding, five refusals each (compiling runs no finaliser).
    std::string expected = "false bad argument #1 to '?' (table expected, got no value)\n"
                           "false bad argument #1 to '?' (table expected, got number)\n"
                           "false bad argument #1 to '?' (table expected, got userdata)\n"
                           "false bad argument #1 to '?' (table expected, got userdata)";
    for (int i = 0; i < 3 * 5; ++i)
        expected += "\nfalse the bridge's task is run outside its own work";
    EXPECT_EQ(*lines, expected + "\ntrue nil");
    EXPECT_EQ(TLuaClass::ErrMsg, "");
}

// A finaliser that comes back and raises an error: every cycle of the collector runs it anew, and
// so every run of the bridge's own work would meet it. Its error is reported, and the work done.
TEST_F(ScriptFaultTest, AFinaliserThatComesBackEveryTimeIsReportedAndTheBridgesWorkDone) {
    const auto collector = Make(std::string(kComingBack) + "function fin() error('again', 0) end");
    ASSERT_NE(collector, nullptr);
    const auto compiled = TLuaClass::Create("function probe() return 'ran' end", "compiled.lua");
    ASSERT_NE(TLuaObject::Create(compiled, nullptr), nullptr);
    const std::vector<std::string_view> none;
    // Called once unarmed, the name's string is kept: its call makes no string that would meet
    // the finaliser before it disarms it.
    collector->Invoke("disarm", none);
    auto published = std::make_shared<int>(1);
    // The instance's top level meets the finaliser again, as any script would: its error.
    const struct {
        const char* what;
        std::function<bool()> done;
        const char* console;
    } cases[] = {
        {"compile", [] { return Make("y = 2") != nullptr; }, "LUA: again\n"},
        {"instance", [&] { return TLuaObject::Create(compiled, nullptr) != nullptr; },
         "LUA: again\nLUA: again\n"},
        {"publish",
         [&] {
             SetScriptGlobal(published, "comes_back_published");
             return true;
         },
         "LUA: again\n"},
        {"find", [&] { return ScriptGlobalObject("comes_back_published") == published; },
         "LUA: again\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        collector->Invoke("arm", none);
        ::testing::internal::CaptureStdout();
        const bool done = c.done();
        const std::string console = ::testing::internal::GetCapturedStdout();
        collector->Invoke("disarm", none);
        EXPECT_TRUE(done);
        EXPECT_EQ(console, c.console);
        EXPECT_EQ(TLuaClass::ErrMsg, "again");
    }
    EXPECT_EQ(ScriptGlobalObject("comes_back_published"), published);
}

// A finaliser that runs a whole collection of its own before it comes back: each of its runs
// starts the collector's cycle anew inside the last, until the engine's stack is full. The
// bridge's work is done all the same, with a line or two.
TEST_F(ScriptFaultTest, AFinaliserThatCollectsBeforeItComesBackCannotKeepTheWorkGoing) {
    const auto collector =
        Make(std::string(kComingBack) + "function fin() collectgarbage() error('again', 0) end");
    ASSERT_NE(collector, nullptr);
    const std::vector<std::string_view> none;
    collector->Invoke("disarm", none);
    collector->Invoke("arm", none);
    ::testing::internal::CaptureStdout();
    const bool compiled = Make("y = 2") != nullptr;
    const std::string console = ::testing::internal::GetCapturedStdout();
    collector->Invoke("disarm", none);
    EXPECT_TRUE(compiled);
    const auto lines = std::count(console.begin(), console.end(), '\n');
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 2);
}
