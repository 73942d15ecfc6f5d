// The scripted units: the process call's texts and results, the init call, error boxes and the
// end of the program, state per unit, copies and OscScript.
#include "test_script_loader_support.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "base/text.h"

namespace {

// Units made straight from a text, as the loader makes them.
class ScriptUnitTest : public ScriptFolderTest {
  protected:
    // Builds a filter unit the way the loader does: the path is set first and passed again as the
    // chunk name, so error texts begin "data.filter.unit.lua:" with the backslashes matched by "."
    // in the death-test patterns, and the instance is created from the class with a null second
    // argument.
    static std::shared_ptr<tLuaFilter> Filter(const std::string& text) {
        auto unit = std::make_shared<tLuaFilter>();
        unit->path = "data\\filter\\unit.lua";
        unit->Class = TLuaClass::Create(text, unit->path);
        unit->instance = TLuaObject::Create(unit->Class, nullptr);
        return unit;
    }
    // Same as Filter for an oscillator unit; only the chunk name carries the path, since no path
    // field is set here.
    static std::shared_ptr<tLuaOsc> Osc(const std::string& text) {
        auto unit = std::make_shared<tLuaOsc>();
        unit->Class = TLuaClass::Create(text, "data\\osc\\unit.lua");
        unit->instance = TLuaObject::Create(unit->Class, nullptr);
        return unit;
    }
    // Calls the script's global "probe" with no arguments and returns its text, so a test can read
    // back what an earlier init or process call stored in a global.
    static std::optional<std::string> Probe(const std::shared_ptr<TLuaObject>& object) {
        return object->Invoke("probe", std::span<const std::string_view>());
    }
};

// A "process" error in a child process: the box's text goes to standard error, where the death
// test reads it, and closing the box ends the program with exit code 0.
void ShowBoxesOnStandardError() {
    // The box text is a string_view and need not end in a null, so it is printed with an explicit
    // length between "BOX[" and "]" for the death tests' patterns to match.
    SetDialogHandler([](DialogKind, std::string_view text) {
        std::fprintf(stderr, "BOX[%.*s]\n", static_cast<int>(text.size()), text.data());
        return true;
    });
}

} // namespace

// Both the bare return and "x * 1" must hand every finite sample back bit for bit, including -0.0,
// denormals and the largest floats, across the text round trip.
TEST_F(ScriptUnitTest, ProcessReturningItsInputGivesEverySampleBackExactly) {
    const auto unit = Filter("function process(x) return x end");
    const auto arithmetic = Filter("function process(x) return x * 1 end");
    std::vector<float> samples = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  0.5f,
                                  1e-6f,
                                  1.001953125f,
                                  std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  0.1f,
                                  3.14159274f};
    // Fills up to 20000 samples with random bit patterns; infinities and NaNs are skipped because
    // their texts read back as 0, as the test below shows.
    std::mt19937 random(7);
    while (samples.size() < 20000) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f))
            samples.push_back(f);
    }
    int mismatches = 0;
    for (const float x : samples) {
        const float y = unit->Process(x);
        const float z = arithmetic->Process(x);
        // Bits are compared rather than values so that -0.0 coming back as 0.0 also counts as a
        // mismatch.
        if (std::bit_cast<std::uint32_t>(y) != std::bit_cast<std::uint32_t>(x) ||
            std::bit_cast<std::uint32_t>(z) != std::bit_cast<std::uint32_t>(x)) {
            ADD_FAILURE() << "input " << x << " gave " << y << " and " << z;
            // Stops after five failures so a broken conversion does not flood the output.
            if (++mismatches == 5)
                break;
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptUnitTest, ResultsThatAreNoNumberGiveZero) {
    // Each script body with the result process(0.25) must give: anything that is not a number or
    // numeric text gives 0, text reads its leading number ("12abc" gives 12, "  -2.5e1x" gives
    // -25), an infinite result gives 0, and of several results only the first counts.
    const struct {
        const char* body;
        float value;
    } cases[] = {
        {"", 0.0f},
        {"return", 0.0f},
        {"return nil", 0.0f},
        {"return true", 0.0f},
        {"return {}", 0.0f},
        {"return process", 0.0f},
        {"return '12abc'", 12.0f},
        {"return 'abc'", 0.0f},
        {"return '  -2.5e1x'", -25.0f},
        {"return 1/0", 0.0f},
        {"return 0.1", 0.1f},
        {"return 2, 3", 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto unit = Filter(std::string("function process(x) ") + c.body + " end");
        EXPECT_EQ(unit->Process(0.25f), c.value);
        // None of these results counts as an error, so ErrMsg stays empty after each call.
        EXPECT_EQ(TLuaClass::ErrMsg, "");
    }
    // A script without a process function, and a unit with no class or instance at all, both give
    // 0 without a box.
    EXPECT_EQ(Filter("x = 1")->Process(0.25f), 0.0f) << "no process function";
    EXPECT_EQ(std::make_shared<tLuaFilter>()->Process(0.25f), 0.0f) << "no instance yet";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptUnitTest, ResultThatIsAnArgumentReadsAsItsText) {
    // Handed back unchanged, an argument's text reads as StringToFloat reads it: the value itself
    // when finite, 0 for the texts of infinities and NaNs.
    const auto unit = Filter("function process(x) return x end");
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The texts of infinities and NaNs read as 0, and the expected bits 0u require +0.0, not -0.0,
    // even for -inf and -nan.
    for (const float x : {inf, -inf, nan, -nan}) {
        SCOPED_TRACE(FloatToString(x));
        EXPECT_EQ(StringToFloat(FloatToString(x)), 0.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(unit->Process(x)), 0u);
    }
    // Each of an oscillator's six texts, handed back.
    G::SldVal = {0.0f, 0.0f, 0.001f, -2.5e-7f, 1e-40f, -0.0f, 0.0f, 0.0f};
    const float phase = -3.14159274f;
    const float freq = 440.0f;
    const float expected[] = {phase, freq, 0.001f, -2.5e-7f, 1e-40f, -0.0f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The parentheses around select keep only the one selected argument as the result.
        const auto osc =
            Osc("function process(...) return (select(" + std::to_string(i + 1) + ", ...)) end");
        EXPECT_EQ(std::bit_cast<std::uint32_t>(osc->Process(phase, freq)),
                  std::bit_cast<std::uint32_t>(expected[i]));
    }
    // The same text made by the script reads the same.
    EXPECT_EQ(Filter("function process(x) return '' .. x end")->Process(0.1f), 0.1f);
    EXPECT_TRUE(boxes.empty());
}

// Init hands the script SldVal[0] and SldVal[1] as texts and ignores its own two arguments; the
// nil third value shows only two are passed.
TEST_F(ScriptUnitTest, InitPassesTheControlValuesNotItsArguments) {
    const auto unit = Filter("function init(c, r, more) got = c .. '|' .. r .. '|' .. "
                             "tostring(more) end\nfunction probe() return got end");
    G::SldVal[0] = 0.25f;
    G::SldVal[1] = 0.5f;
    unit->Init(0.9f, 0.1f);
    EXPECT_EQ(Probe(unit->instance), "0.250000000|0.500000000|nil");
    // Without an init function, or without an instance, Init does nothing and shows no box.
    Filter("x = 1")->Init(0.9f, 0.1f); // no init function: nothing happens
    std::make_shared<tLuaFilter>()->Init(0.9f, 0.1f);
    EXPECT_TRUE(boxes.empty());
}

// Init sets ErrMsg only when the script fails (level 0 in error() leaves the text without a
// position), never clears it on success, and never shows a box; only Process clears it.
TEST_F(ScriptUnitTest, InitNeitherClearsNorShowsErrors) {
    const auto good = Filter("function init() end\nfunction process(x) return x end");
    const auto bad = Filter("function init() error('init failed', 0) end");
    TLuaClass::ErrMsg = "left by a load";
    good->Init(0.0f, 0.0f);
    EXPECT_EQ(TLuaClass::ErrMsg, "left by a load");
    bad->Init(0.0f, 0.0f);
    EXPECT_EQ(TLuaClass::ErrMsg, "init failed");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(good->Process(0.75f), 0.75f);
    EXPECT_EQ(TLuaClass::ErrMsg, "") << "a process call starts by clearing it";
    EXPECT_TRUE(boxes.empty());
}

// An ErrMsg left behind by a failed load must not make a later oscillator call show a box.
TEST_F(ScriptUnitTest, OscillatorAfterAnEarlierErrorShowsNoBox) {
    Filter("error('top level')");
    ASSERT_FALSE(TLuaClass::ErrMsg.empty());
    const auto osc = Osc("function process(p) return 0.5 end");
    EXPECT_EQ(osc->Process(0.0f, 100.0f), 0.5f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptUnitTest, ProcessErrorShowsTheEngineTextAndEndsTheProgram) {
    const auto unit = Filter("function process(x)\n  return x .. nil\nend");
    // The handler is installed before EXPECT_EXIT so the child's box text reaches standard error,
    // and exit code 0 shows that closing the box ends the program.
    ShowBoxesOnStandardError();
    EXPECT_EXIT(unit->Process(0.5f), ::testing::ExitedWithCode(0),
                "BOX\\[data.filter.unit.lua:2: attempt to concatenate a nil value\\]");
}

// Error objects that are not strings still give a box, with the position and Lua's "(error object
// is a ... value)" text.
TEST_F(ScriptUnitTest, ProcessErrorWithoutTextIsShownToo) {
    const auto unit = Filter("function process(x)\n  error({})\nend");
    ShowBoxesOnStandardError();
    EXPECT_EXIT(unit->Process(0.5f), ::testing::ExitedWithCode(0),
                "BOX\\[data.filter.unit.lua:2: \\(error object is a table value\\)\\]");
    const auto osc = Osc("function process()\n  error()\nend");
    EXPECT_EXIT(osc->Process(0.5f, 1.0f), ::testing::ExitedWithCode(0),
                "BOX\\[data.osc.unit.lua:2: \\(error object is a nil value\\)\\]");
}

TEST_F(ScriptUnitTest, OscillatorGetsSixTexts) {
    // table.concat joins every argument and select('#') appends their count, which must be 6;
    // SldVal[0], SldVal[1], SldVal[6] and SldVal[7] never appear.
    const auto osc = Osc("function process(...) got = table.concat({...}, '|') .. '|' .. "
                         "select('#', ...); return 0.125 end\nfunction probe() return got end");
    G::SldVal = {0.9f, 0.8f, 0.001f, 0.5f, 1.0f, 0.0f, 7.0f, 7.0f};
    EXPECT_EQ(osc->Process(-3.14159274f, 440.0f), 0.125f);
    EXPECT_EQ(Probe(osc->instance),
              "-3.14159274|440.000000|0.00100000005|0.500000000|1.00000000|0.00000000|6");
}

// Two units from the same text keep separate globals: five calls on a leave b's counter at 0.
TEST_F(ScriptUnitTest, StateIsPerUnit) {
    const std::string counter = "n = 0\nfunction init(c) base = tonumber(c) end\n"
                                "function process(x) n = n + 1; return n + (base or 0) end";
    const auto a = Filter(counter);
    const auto b = Filter(counter);
    for (int i = 0; i < 5; ++i)
        a->Process(0.0f);
    EXPECT_EQ(a->Process(0.0f), 6.0f);
    EXPECT_EQ(b->Process(0.0f), 1.0f);

    G::SldVal[0] = 100.0f;
    // A clone runs its top level afresh (n back to 0) and then init with the controls, so base is
    // 100 and its first call gives 1 + 100 = 101.
    auto copy = a->Clone();
    EXPECT_EQ(copy->Process(0.0f), 101.0f) << "a fresh top level, then Init with the controls";
    // As many calls as a response measurement feeds a copy, none of which may reach a.
    for (int i = 0; i < 2298; ++i)
        copy->Process(0.0f);
    EXPECT_EQ(a->Process(0.0f), 7.0f) << "the copy's calls do not reach the live unit";
    // Releasing the copy leaves a's instance and counter intact, so a goes on to 8.
    copy.reset();
    EXPECT_EQ(a->Process(0.0f), 8.0f);
    // The clone is a tLuaFilter sharing the path and the compiled class but holding an instance of
    // its own.
    const auto typed = std::dynamic_pointer_cast<tLuaFilter>(a->Clone());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->path, a->path);
    EXPECT_EQ(typed->Class, a->Class);
    EXPECT_NE(typed->instance, a->instance);
}

// Cloning a unit that never loaded gives a copy that returns 0 and shows no box.
TEST_F(ScriptUnitTest, CopyOfAnUnloadedUnitGivesZero) {
    tLuaFilter empty;
    empty.path = "data\\filter\\none.lua";
    const auto copy = empty.Clone();
    EXPECT_EQ(copy->Process(1.0f), 0.0f);
    EXPECT_TRUE(boxes.empty());
}

// OscScript looks up tLuaOsc::name in OscMap on each call: an empty or unknown name gives 0, a
// replaced entry plays on the next call, and a cleared map gives 0 again.
TEST_F(ScriptUnitTest, OscScriptLooksTheNameUpOnEverySample) {
    OscMap["One"] = Osc("function process() return 1 end");
    tLuaOsc::name = "";
    EXPECT_EQ(OscScript(0.0f, 100.0f), 0.0f);
    tLuaOsc::name = "Unknown";
    EXPECT_EQ(OscScript(0.0f, 100.0f), 0.0f);
    tLuaOsc::name = "One";
    EXPECT_EQ(OscScript(0.0f, 100.0f), 1.0f);
    OscMap["One"] = Osc("function process() return 0.5 end");
    EXPECT_EQ(OscScript(0.0f, 100.0f), 0.5f) << "a reloaded unit of the name plays at once";
    OscMap.clear();
    EXPECT_EQ(OscScript(0.0f, 100.0f), 0.0f);
    EXPECT_TRUE(boxes.empty());
}
