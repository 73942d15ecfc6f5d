// The script bridge: compiling at the first instance, environments, invocation results, error
// texts, published objects and the engine stack's balance.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/script.h"
#include "test_script_fixture.h"

namespace {

// A char array at namespace scope, so that it can be handed to ScriptFixture as a template
// argument.
constexpr char kScriptFile[] = "test.lua";

class ScriptTest : public ScriptFixture<kScriptFile> {
  protected:
    // Wraps the Invoke that returns an optional text: nullopt where the call gives no text, and no
    // arguments by default.
    static std::optional<std::string> Call(TLuaObject& object, std::string_view name,
                                           std::vector<std::string_view> args = {}) {
        return object.Invoke(name, args);
    }
};

} // namespace

TEST_F(ScriptTest, CompilesAtTheFirstInstanceAndNamesFileAndLine) {
    const auto cls = TLuaClass::Create("x = 1\ny = = 2\n", "data\\filter\\bad.lua");
    EXPECT_EQ(TLuaClass::ErrMsg, "") << "nothing is compiled before an instance is asked for";
    EXPECT_EQ(cls->Text(), "x = 1\ny = = 2\n");

    ::testing::internal::CaptureStdout();
    // Asking for the first instance compiles the text, and a syntax error gives no instance.
    EXPECT_EQ(TLuaObject::Create(cls, nullptr), nullptr);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(TLuaClass::ErrMsg, "data\\filter\\bad.lua:2: unexpected symbol near '='");
    // The console gets the same text as ErrMsg, prefixed with "LUA: " and ended by a newline.
    EXPECT_EQ(console, "LUA: " + TLuaClass::ErrMsg + "\n");
}

TEST_F(ScriptTest, TopLevelErrorStillGivesTheInstance) {
    ::testing::internal::CaptureStdout();
    // The top level runs until the error: init is defined before it and later only after it.
    const auto object =
        Make("function init() return 'ok' end\nerror('boom')\nlater = 1\n", "top.lua");
    const std::string console = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(TLuaClass::ErrMsg, "top.lua:2: boom");
    EXPECT_EQ(console, "LUA: top.lua:2: boom\n");
    EXPECT_EQ(Call(*object, "init"), "ok");
    EXPECT_EQ(Call(*object, "later"), std::nullopt) << "the top level stopped at the error";
}

TEST_F(ScriptTest, EnvironmentHoldsSelfSuperAndFallsBackToGlobals) {
    // check compares self.count with the plain count, so self is the environment; super is a table
    // though no super object was given; math comes through the fallback to globals; and rawget
    // shows that count was written to the environment, not to _G.
    const auto object = Make(R"(
        count = 0
        function step() count = count + 1; return count end
        function check()
            return tostring(self.count == count) .. " " .. type(super) .. " " ..
                   tostring(math.floor(2.5)) .. " " .. tostring(rawget(_G, "count"))
        end)");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Call(*object, "step"), "1");
    EXPECT_EQ(Call(*object, "step"), "2");
    EXPECT_EQ(Call(*object, "check"), "true table 2 nil");
}

TEST_F(ScriptTest, InstancesOfOneClassKeepTheirOwnState) {
    // Each instance runs the top level in its own environment, so n starts at 0 in both.
    const auto cls = TLuaClass::Create("n = 0\nfunction step() n = n + 1; return n end\n", "n.lua");
    const auto a = TLuaObject::Create(cls, nullptr);
    const auto b = TLuaObject::Create(cls, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 3; ++i)
        Call(*a, "step");
    // Three steps and then a fourth give 4 on a, while b, never stepped, answers 1.
    EXPECT_EQ(Call(*a, "step"), "4");
    EXPECT_EQ(Call(*b, "step"), "1");
    // A third instance made after the others ran starts afresh too.
    EXPECT_EQ(Call(*TLuaObject::Create(cls, nullptr), "step"), "1");
}

TEST_F(ScriptTest, SuperIsTheSuperObjectsEnvironment) {
    const auto base = Make("kind = 'base'");
    // The base object's environment becomes super, so kind_of_super reads the base's top-level
    // variable.
    const auto derived = TLuaObject::Create(
        TLuaClass::Create("function kind_of_super() return super.kind end", "derived.lua"),
        base.get());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(Call(*derived, "kind_of_super"), "base");
}

TEST_F(ScriptTest, ArgumentsArriveAsStrings) {
    // Arguments are not turned into numbers: both arrive as strings, the missing third is nil, and
    // select counts the three named parameters.
    const auto object = Make("function f(a, b, c) return type(a) .. type(b) .. a .. b .. "
                             "tostring(c) .. select('#', a, b, c) end");
    EXPECT_EQ(Call(*object, "f", {"0.500000000", "-1.00000000"}),
              "stringstring0.500000000-1.00000000nil3");
    const auto sum = Make("function f(a, b) return a + b end");
    // Arithmetic coerces the strings, 0.5 + 0.25, and the number result comes back as "0.75".
    EXPECT_EQ(Call(*sum, "f", {"0.500000000", "0.250000000"}), "0.75");
}

TEST_F(ScriptTest, RepeatedAndChangingArgumentsArriveIntact) {
    // Texts that come again, change in one middle byte only, or are too long to be kept, in
    // every order, at every argument position and past the kept ones; two instances take turns.
    const std::vector<std::string> texts = {"0.500000000",
                                            "0.500000000",
                                            "0.500010000",
                                            "0.500010000",
                                            "0.500000000",
                                            "x",
                                            "",
                                            "abcdefgh",
                                            "abcdXfgh",
                                            "abcdefgh",
                                            "0123456789abcdef",
                                            "0123456X89abcdef",
                                            std::string(38, 'k'),
                                            std::string(38, 'k'),
                                            std::string(39, 'k'),
                                            std::string(39, 'k'),
                                            std::string(40, 'k') + "z",
                                            "x"};
    const auto a = Make("function f(...) return table.concat({...}, '|') end");
    const auto b = Make("function f(...) return table.concat({...}, '|') end");
    // With a stride of 5 over 18 texts, which share no factor, the ten positions of a call pick
    // ten different texts; for i = 0 these are 0, 5, 10, 15, 2, 7, 12, 17, 4 and 9.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<std::string_view> args;
        std::string expected;
        for (std::size_t k = 0; k < 10; ++k) {
            const std::string& text = texts[(i + k * 5) % texts.size()];
            args.push_back(text);
            // table.concat joins with '|', so the expected text is built the same way, with no
            // separator before the first.
            expected += (k == 0 ? "" : "|") + text;
        }
        SCOPED_TRACE(i);
        // Calls with i a multiple of 3 go to b and the rest to a, so the instances take turns
        // irregularly.
        EXPECT_EQ(Call(i % 3 == 0 ? *b : *a, "f", args), expected);
    }
}

// Number results come out with 14 significant digits, 1/3 as 0.33333333333333, and in exponent
// form past that; strings come back unchanged even when they look numeric; nil, booleans, tables,
// functions and threads give no text; only the first of several results counts.
TEST_F(ScriptTest, ResultsAsText) {
    const struct {
        const char* expression;
        std::optional<std::string> text;
    } cases[] = {
        {"0.5", "0.5"},
        {"1/3", "0.33333333333333"},
        {"3", "3"},
        {"-0.0", "-0"},
        {"1e20", "1e+20"},
        {"123456789012345", "1.2345678901235e+14"}, // an exact half: away from zero
        {"0.0001", "0.0001"},
        {"0.00001", "1e-05"},
        {"1/0", "inf"},
        {"-1/0", "-inf"},
        {"0/0", "nan"},
        {"'12abc'", "12abc"},
        {"''", ""},
        {"'0.500000000'", "0.500000000"},
        {"nil", std::nullopt},
        {"true", std::nullopt},
        {"{}", std::nullopt},
        {"print", std::nullopt},
        {"coroutine.create(print)", std::nullopt},
        {"1, 2", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const auto object = Make(std::string("function f() return ") + c.expression + " end");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Call(*object, "f"), c.text);
    }
    // A function that returns nothing gives no text and, unlike a failing call, leaves ErrMsg
    // empty.
    const auto silent = Make("function f() end");
    EXPECT_EQ(Call(*silent, "f"), std::nullopt);
    EXPECT_EQ(TLuaClass::ErrMsg, "");
}

// This overload fills a caller's string: the stale content is replaced by a text, and emptied on
// nil, with the bool telling which happened.
TEST_F(ScriptTest, ResultTextIsReusedAndEmptiedForNothing) {
    const auto object = Make("function f(x) if x == 'n' then return nil end return x end");
    std::string result = "left over";
    const std::string_view text[] = {"abc"};
    EXPECT_TRUE(object->Invoke("f", text, result));
    EXPECT_EQ(result, "abc");
    const std::string_view none[] = {"n"};
    EXPECT_FALSE(object->Invoke("f", none, result));
    // An empty result here means nothing came back, not an empty string; only the bool tells the
    // two apart.
    EXPECT_EQ(result, "");
}

TEST_F(ScriptTest, MissingFunctionGivesNothingAndLeavesErrMsg) {
    // A name with no value is not an error: the call gives nothing, and ErrMsg keeps what an
    // earlier call left.
    const auto object = Make("value = 1");
    TLuaClass::ErrMsg = "earlier error";
    EXPECT_EQ(Call(*object, "process", {"1"}), std::nullopt);
    EXPECT_EQ(TLuaClass::ErrMsg, "earlier error");
}

TEST_F(ScriptTest, NonFunctionUnderTheNameIsARunTimeError) {
    const auto object = Make("process = 5");
    // A value that is not a function is still called, and the failure's text comes back as the
    // result, the same text stored in ErrMsg; the optional alone does not tell an error from a
    // result.
    EXPECT_EQ(Call(*object, "process"), "attempt to call a number value");
    EXPECT_EQ(TLuaClass::ErrMsg, "attempt to call a number value");
}

TEST_F(ScriptTest, FunctionsAreFoundInTheSharedGlobals) {
    // Lookup falls back to _G, so a helper that one script set there is found through another
    // instance.
    const auto maker = Make("_G.shared_helper = function(x) return 'helper ' .. x end");
    const auto user = Make("local x = 1");
    EXPECT_EQ(Call(*user, "shared_helper", {"7"}), "helper 7");
    // _G outlives this object, so the helper is removed again by running another script.
    Make("_G.shared_helper = nil");
}

TEST_F(ScriptTest, GlobalsWithAStrictMetatableAreLookedUpInProtectedMode) {
    // A strict __index on _G raises on any unknown name, so looking up a missing function fails
    // instead of giving nil.
    Make("setmetatable(_G, {__index = function(_, k) error('undeclared ' .. k, 2) end})");
    const auto object = Make("function init() return 'ok' end");
    EXPECT_EQ(Call(*object, "init"), "ok");
    // Invoke catches that error: it comes back as text and lands in ErrMsg instead of ending the
    // program.
    const auto text = Call(*object, "process");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("undeclared process"), std::string::npos) << *text;
    EXPECT_EQ(TLuaClass::ErrMsg, *text);
    // The metatable is removed again, so later scripts see plain globals.
    Make("setmetatable(_G, nil)");
}

TEST_F(ScriptTest, RunTimeErrorsGiveANonEmptyText) {
    // Non-string error objects are described by their type, an empty message is replaced, and a
    // number becomes its text, with or without a position.
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"error('bad value')", "err.lua:2: bad value"},
        {"error('bad value', 0)", "bad value"},
        {"local t = nil; return t.x", "err.lua:2: attempt to index local 't' (a nil value)"},
        {"error()", "err.lua:2: (error object is a nil value)"},
        {"error(nil)", "err.lua:2: (error object is a nil value)"},
        {"error({})", "err.lua:2: (error object is a table value)"},
        {"error(true)", "err.lua:2: (error object is a boolean value)"},
        {"error('', 0)", "err.lua:2: (empty error message)"},
        {"error(42, 0)", "42"},
        {"error(42)", "err.lua:2: 42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto object =
            Make(std::string("function process(x)\n") + c.body + "\nend", "err.lua");
        ASSERT_NE(object, nullptr);
        // Cleared first because ErrMsg keeps earlier texts; the check then sees only this call's.
        TLuaClass::ErrMsg.clear();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Call(*object, "process", {"1"}), c.text);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("LUA: ") + c.text + "\n");
        EXPECT_EQ(TLuaClass::ErrMsg, c.text);
    }
}

// A huge error text is kept to its first MiB, marked as cut, in ErrMsg and on the console; a cut
// that would fall inside a character of two bytes comes before it. A text of exactly a MiB is
// kept whole.
TEST_F(ScriptTest, AHugeErrorTextIsCutAtAMiB) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // Cases: 16 MiB of one byte; an x followed by 2 MiB of two-byte characters; and exactly a MiB.
    const struct {
        const char* what;
        const char* body;
        std::string text;
    } cases[] = {
        {"bytes", "error(string.rep('e', 2^24), 0)", std::string(kMiB, 'e') + " [... cut]"},
        {"two-byte characters", "error('x' .. string.rep('\xc3\xa9', 2^20), 0)",
         "x" +
             [] {
                 std::string s;
                 // Trace: after the x, a two-byte character starts at every odd offset, so offset
                 // 1048575 starts one and a cut at 1048576 would split it; the cut falls back to
                 // 1048575, keeping the x and 524287 characters, since 1 + 2 × 524287 = 1048575.
                 for (std::size_t i = 0; i < (kMiB - 2) / 2; ++i)
                     s += "\xc3\xa9";
                 return s;
             }() +
             " [... cut]"},
        {"a MiB", "error(string.rep('m', 2^20), 0)", std::string(kMiB, 'm')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto object = Make(std::string("function process(x)\n") + c.body + "\nend");
        ASSERT_NE(object, nullptr);
        ::testing::internal::CaptureStdout();
        // A missing text becomes empty, so it fails the comparison instead of throwing from
        // value().
        const std::string result = Call(*object, "process", {"1"}).value_or("");
        const std::string console = ::testing::internal::GetCapturedStdout();
        // The texts are compared whole, and only their ends shown.
        EXPECT_TRUE(result == c.text)
            << result.size() << " bytes, ending "
            << result.substr(result.size() - std::min<std::size_t>(16, result.size()));
        // ErrMsg and the console line hold the same cut text as the result.
        EXPECT_TRUE(TLuaClass::ErrMsg == c.text);
        EXPECT_TRUE(console == "LUA: " + c.text + "\n");
    }
}

TEST_F(ScriptTest, ErrMsgIsKeptUntilTheProgramClearsIt) {
    const auto object = Make("function bad() error('once', 0) end\nfunction good() return 1 end");
    // The error's text stays in ErrMsg through a successful call and through a successful new
    // instance.
    Call(*object, "bad");
    EXPECT_EQ(Call(*object, "good"), "1");
    EXPECT_EQ(TLuaClass::ErrMsg, "once");
    EXPECT_EQ(Make("fine = true") != nullptr, true);
    EXPECT_EQ(TLuaClass::ErrMsg, "once");
}

TEST_F(ScriptTest, DroppingAnInstanceFreesItsEnvironment) {
    // newproxy(true) gives a userdata with its own metatable, so its __gc increments _G.env_freed
    // once the environment holding marker is collected.
    const auto cls = TLuaClass::Create(R"(
        marker = newproxy(true)
        getmetatable(marker).__gc = function() _G.env_freed = (_G.env_freed or 0) + 1 end
        function process(x) return x end)",
                                       "gc.lua");
    const auto probe =
        Make("function collect() collectgarbage('collect'); collectgarbage('collect');"
             " return tostring(_G.env_freed) end");
    auto object = TLuaObject::Create(cls, nullptr);
    ASSERT_NE(object, nullptr);
    // The live instance's environment still holds marker.
    EXPECT_EQ(Call(*probe, "collect"), "nil");
    object.reset();
    EXPECT_EQ(Call(*probe, "collect"), "1") << "the class, still held, keeps no environment";
    // Resets the counter in the shared globals.
    Make("_G.env_freed = nil");
}

TEST_F(ScriptTest, PublishedObjectsHoldAStrongReference) {
    auto unit = std::make_shared<int>(42);
    const std::weak_ptr<int> watch = unit;
    // Publishes the object under a global name; ScriptGlobalObject reads back the same pointer.
    SetScriptGlobal(unit, "tLuafilter");
    EXPECT_EQ(ScriptGlobalObject("tLuafilter").get(), unit.get());
    unit.reset();
    EXPECT_FALSE(watch.expired()) << "the script global keeps the object alive";

    const auto reader = Make("function kind() return type(tLuafilter) end\n"
                             "function drop() tLuafilter = nil end\n"
                             "function collect() _G.tLuafilter = nil; collectgarbage('collect');"
                             " collectgarbage('collect') end");
    EXPECT_EQ(Call(*reader, "kind"), "userdata");
    // drop assigns in the instance's environment, so the published global stays.
    Call(*reader, "drop");
    EXPECT_EQ(ScriptGlobalObject("tLuafilter").get(), watch.lock().get())
        << "a script's own variable of that name lives in its environment";
    // collect clears the entry in _G itself and collects twice, after which the last reference is
    // gone and the name gives nullptr.
    Call(*reader, "collect");
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ScriptGlobalObject("tLuafilter"), nullptr);
}

TEST_F(ScriptTest, RebindingANameReleasesTheEarlierObject) {
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    const std::weak_ptr<int> watch = first;
    SetScriptGlobal(std::move(first), "luaOsc1");
    // Rebinding luaOsc1 to second leaves first held only by the engine until a collection frees
    // it.
    SetScriptGlobal(second, "luaOsc1");
    EXPECT_EQ(ScriptGlobalObject("luaOsc1").get(), second.get());
    Make("collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_TRUE(watch.expired());
    // plain_value is a string, not a published object, so it gives nullptr, as an unknown name
    // does.
    Make("luaOsc1 = 'text'\n_G.plain_value = 'text'");
    EXPECT_EQ(ScriptGlobalObject("plain_value"), nullptr);
    EXPECT_EQ(ScriptGlobalObject("no_such_global"), nullptr);
}
