// Our example scripts in data/filter and data/osc: they load without a message, and each does
// what its name says (low-passes pass DC and cut Nyquist, an oscillator's period fits its
// frequency, and so on).
#include "test_script_loader_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/script_loader.h"
#include "app/sound_stream.h"
#include "units/clips.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Fixture that loads the shipped scripts from the source tree. It offers helpers to configure a
// filter, measure its settled output and play an oscillator through NextSample. Every global that
// Play changes is restored afterwards.
class ExampleScriptTest : public ScriptFolderTest {
  protected:
    void SetUp() override {
        ScriptFolderTest::SetUp();
        // The scan runs with the source tree as the current directory. Its standard output is
        // captured and thrown away.
        ASSERT_TRUE(ChangeDirectory(ORAVINE_SOURCE_DIR));
        ::testing::internal::CaptureStdout();
        ScanScriptFolders();
        ::testing::internal::GetCapturedStdout();
        // A clean load means no dialog box was raised and no Lua error message was left.
        ASSERT_TRUE(boxes.empty());
        ASSERT_EQ(TLuaClass::ErrMsg, "");
    }
    // Globals are restored before the base fixture tears down the script folders.
    void TearDown() override {
        OscFunction = savedOsc_;
        ClipFunction = savedClip_;
        G::Vol = savedVol_;
        OscFreq = savedFreq_;
        OscPhase = savedPhase_;
        ScriptFolderTest::TearDown();
    }

    // The filter of that name, set to the cutoff and resonance as the control pass does it.
    tLuaFilter& Filter(const std::string& name, float cutoff, float resonance) {
        G::SldVal[0] = cutoff;
        G::SldVal[1] = resonance;
        // The same map entry is returned each time, so later calls with the same name
        // re-initialise the same unit. In WaveFolderReflectsExcursions, gentle, twice and hard are
        // therefore all one object. The slider slots are written before Init is called.
        auto& unit = *FilterMap.at(name);
        unit.Init(0.0f, 0.0f);
        return unit;
    }

    // The largest output magnitude over the last quarter of n samples of the input.
    static float Settled(tFilter& unit, int n, float (*input)(int)) {
        float peak = 0.0f;
        for (int i = 0; i < n; ++i) {
            const float y = unit.Process(input(i));
            // With n = 4000 only samples 3000 to 3999 count, which leaves three quarters of the
            // run for the transient to die out.
            if (i >= n - n / 4)
                peak = std::max(peak, std::fabs(y));
        }
        return peak;
    }
    static float Dc(int) { return 1.0f; }
    // Alternates +1 and -1, the highest frequency the sample stream can carry.
    static float Nyquist(int i) { return i % 2 == 0 ? 1.0f : -1.0f; }

    // n samples of the sample chain's source with the named script oscillator at freq hertz and
    // the given U1 and U2; no clipping, unit volume.
    static std::vector<float> Play(const std::string& name, float freq, float u1, float u2, int n) {
        tLuaOsc::name = name;
        OscFunction = OscScript;
        ClipFunction = ClipNone;
        G::Vol = 1.0f;
        // Play clears G::PlayMusic and resets OscPhase to 0, so each call starts from the same
        // phase and its output can be compared with fixed figures.
        G::PlayMusic = 0;
        OscFreq = freq;
        OscPhase = 0.0f;
        G::SldVal[2] = u1;
        G::SldVal[3] = u2;
        std::vector<float> out(static_cast<std::size_t>(n));
        for (float& s : out)
            s = NextSample();
        return out;
    }

  private:
    // These initialisers run when the fixture is constructed, before SetUp and any Play, so they
    // capture the globals' earlier values.
    OscFunctionRef savedOsc_ = OscFunction;
    ClipFunctionRef savedClip_ = ClipFunction;
    float savedVol_ = G::Vol;
    float savedFreq_ = OscFreq;
    float savedPhase_ = OscPhase;
};

} // namespace

TEST_F(ExampleScriptTest, AllLoadUnderTheirNames) {
    EXPECT_EQ(Keys(FilterMap),
              (std::vector<std::string>{"Biquad HP", "Biquad LP", "Bit crusher", "Comb",
                                        "One-pole LP", "SVF BP", "Wave folder"}));
    EXPECT_EQ(Keys(OscMap),
              (std::vector<std::string>{"FM pair", "Plucked string", "Pulse width", "Saw stack"}));
    // Starting at index 1 skips the list's first item. Every item after it needs a tip of 1 to 30
    // characters.
    for (int i = 1; i < filters->dropList->ItemCount(); ++i) {
        const GUI_ListItem& item = filters->dropList->Item(i);
        SCOPED_TRACE(item.name);
        EXPECT_FALSE(item.tip.empty());
        EXPECT_LE(item.tip.size(), 30u);
    }
}

TEST_F(ExampleScriptTest, InitAtStartUpGivesUsableCoefficients) {
    // The load ran every "init" with 0 and 0: no filter may then give anything but numbers.
    for (const auto& [name, unit] : FilterMap) {
        SCOPED_TRACE(name);
        // The input mixes 0.5 every seventh sample with -0.25 otherwise. The ASSERT stops at the
        // first non-finite output.
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(std::isfinite(unit->Process(i % 7 == 0 ? 0.5f : -0.25f)));
    }
}

TEST_F(ExampleScriptTest, LowPassesPassDcAndCutNyquist) {
    const struct {
        const char* name;
        float nyquist; // largest gain at Nyquist
    } cases[] = {{"One-pole LP", 0.2f}, {"Biquad LP", 1e-3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filter is called again before each measurement, so the Nyquist run starts from a freshly
        // initialised unit rather than one left in the DC state.
        EXPECT_NEAR(Settled(Filter(c.name, 0.1f, 0.0f), 4000, Dc), 1.0f, 1e-4f);
        EXPECT_LT(Settled(Filter(c.name, 0.1f, 0.0f), 4000, Nyquist), c.nyquist);
    }
}

TEST_F(ExampleScriptTest, HighPassCutsDcAndPassesNyquist) {
    EXPECT_LT(Settled(Filter("Biquad HP", 0.1f, 0.0f), 4000, Dc), 1e-4f);
    EXPECT_NEAR(Settled(Filter("Biquad HP", 0.1f, 0.0f), 4000, Nyquist), 1.0f, 1e-3f);
}

TEST_F(ExampleScriptTest, BandPassPeaksAtTheCutoff) {
    // The stated 1102.5 Hz is 0.05 of 22050. The test signals assume 44100 samples per second.
    tLuaFilter& svf = Filter("SVF BP", 0.05f, 0.3f); // 1102.5 Hz
    EXPECT_LT(Settled(svf, 8000, Dc), 1e-3f);
    EXPECT_LT(Settled(svf, 8000, Nyquist), 1e-3f);
    const auto centre = [](int i) {
        return static_cast<float>(std::sin(kTwoPi * 1102.5 * i / 44100.0));
    };
    EXPECT_NEAR(Settled(svf, 8000, centre), 1.0f, 0.01f);
    const auto octave_up = [](int i) {
        return static_cast<float>(std::sin(kTwoPi * 2205.0 * i / 44100.0));
    };
    EXPECT_LT(Settled(svf, 8000, octave_up), 0.3f);
}

TEST_F(ExampleScriptTest, CombEchoesEveryPeriodOfTheCutoff) {
    tLuaFilter& comb = Filter("Comb", 0.02f, 0.5f); // 441 Hz: 100 samples, g = 0.475
    // 5000 silent samples flush whatever the delay line holds, so only the single impulse reaches
    // the output.
    for (int i = 0; i < 5000; ++i)
        comb.Process(0.0f);
    for (int i = 0; i <= 300; ++i) {
        const float y = comb.Process(i == 0 ? 1.0f : 0.0f);
        // Each echo 100 samples later is scaled by another 0.475. Sample 200 should be 0.475² =
        // 0.225625, and every sample between echoes should be 0.
        const float expected = i % 100 == 0 ? static_cast<float>(std::pow(0.475, i / 100)) : 0.0f;
        SCOPED_TRACE(i);
        EXPECT_NEAR(y, expected, 1e-6f);
    }
}

TEST_F(ExampleScriptTest, BitCrusherRoundsToItsGridAndHolds) {
    tLuaFilter& coarse = Filter("Bit crusher", 1.0f, 0.0f); // one bit: -1, 0 or 1
    const float in[] = {0.3f, 0.6f, -0.6f, -0.3f, 1.0f};
    const float out[] = {0.0f, 1.0f, -1.0f, 0.0f, 1.0f};
    // On the one-bit grid, 0.3 rounds to 0 and 0.6 rounds to 1, so the crusher rounds to the
    // nearest step.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(coarse.Process(in[i]), out[i]) << in[i];

    tLuaFilter& fine = Filter("Bit crusher", 0.0f, 0.0f); // 16 bits
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(std::sin(i * 0.1));
        const float y = fine.Process(x);
        // The output must lie within half a 1/32768 step of the input and be a whole multiple of
        // that step.
        EXPECT_NEAR(y, x, 1.0f / 65536.0f);
        EXPECT_EQ(y * 32768.0f, std::round(y * 32768.0f));
    }

    tLuaFilter& slow = Filter("Bit crusher", 0.0f, 1.0f); // held for 32 samples
    std::vector<float> ramp;
    for (int i = 0; i < 320; ++i)
        ramp.push_back(slow.Process(static_cast<float>(i) / 320.0f));
    // Every sample must equal the first of its block of 32. For example, ramp[45] must equal
    // ramp[32].
    for (int i = 0; i < 320; ++i)
        EXPECT_EQ(ramp[static_cast<std::size_t>(i)], ramp[static_cast<std::size_t>(i / 32 * 32)])
            << i;
    // This shows the held value does change between blocks, so a constant output cannot pass.
    EXPECT_NE(ramp[0], ramp[32]);
}

TEST_F(ExampleScriptTest, WaveFolderReflectsExcursions) {
    tLuaFilter& gentle = Filter("Wave folder", 0.0f, 0.0f); // drive 1: no fold inside -1..1
    EXPECT_NEAR(gentle.Process(0.75f), 0.75f, 1e-7f);
    EXPECT_NEAR(gentle.Process(-0.5f), -0.5f, 1e-7f);
    tLuaFilter& twice = Filter("Wave folder", 1.0f / 9.0f, 0.0f); // drive 2
    // With a drive of 2, 0.75 becomes 1.5, which reflects off 1 to 0.5.
    EXPECT_NEAR(twice.Process(0.75f), 0.5f, 1e-6f);
    EXPECT_NEAR(twice.Process(-0.75f), -0.5f, 1e-6f);
    tLuaFilter& hard = Filter("Wave folder", 1.0f, 0.0f); // drive 10
    for (int i = -100; i <= 100; ++i) {
        const float y = hard.Process(static_cast<float>(i) / 100.0f);
        // Even at a drive of 10, folding keeps every output within ±1.
        EXPECT_LE(std::fabs(y), 1.0f) << i;
    }
}

TEST_F(ExampleScriptTest, FmPeriodFitsItsFrequency) {
    const auto out = Play("FM pair", 441.0f, 0.5f, 0.3f, 2000); // 100 samples per period
    float low = 1.0f, high = -1.0f;
    for (std::size_t i = 0; i + 100 < out.size(); ++i) {
        // Each sample must repeat 100 samples later. A swing above 1.5 between low and high rules
        // out a near-silent output.
        ASSERT_NEAR(out[i + 100], out[i], 1e-3f) << i;
        low = std::min(low, out[i]);
        high = std::max(high, out[i]);
    }
    EXPECT_GT(high - low, 1.5f);
}

TEST_F(ExampleScriptTest, PulseWidthFollowsU1) {
    const struct {
        float u1;
        double width;
    } cases[] = {{0.0f, 0.5}, {0.5f, 0.255}, {1.0f, 0.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u1);
        const auto out = Play("Pulse width", 441.0f, c.u1, 0.0f, 10000);
        int high = 0;
        int changed = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_TRUE(out[i] == 1.0f || out[i] == -1.0f);
            high += out[i] > 0.0f;
            if (i >= 100 && out[i] != out[i - 100])
                ++changed;
        }
        EXPECT_NEAR(high / 10000.0, c.width, 0.01);
        // Out of 9900 compared pairs, fewer than 100 may differ from the sample one period
        // earlier.
        EXPECT_LT(changed, 100) << "a period of 100 samples";
    }
}

TEST_F(ExampleScriptTest, SawStackWithoutDetuneIsAPlainSaw) {
    const auto out = Play("Saw stack", 441.0f, 0.0f, 1.0f, 1000);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The phase as the sample chain advances it.
        phase = static_cast<float>(phase + 441.0f * 0.00014247585730565955);
        if (phase > std::numbers::pi)
            phase = static_cast<float>(phase - kTwoPi);
        const double saw = std::fmod((phase + std::numbers::pi) / kTwoPi, 1.0) * 2.0 - 1.0;
        ASSERT_NEAR(out[i], saw, 1e-5) << i;
    }
    const auto spread = Play("Saw stack", 441.0f, 1.0f, 1.0f, 4000);
    float largest = 0.0f;
    // Over the last 1000 samples, detuned voices must make some sample differ by more than 0.05
    // from the sample one period before.
    for (std::size_t i = 3000; i < 4000; ++i)
        largest = std::max(largest, std::fabs(spread[i] - spread[i - 100]));
    EXPECT_GT(largest, 0.05f) << "detuned voices drift apart";
}

TEST_F(ExampleScriptTest, PluckedStringRingsAtItsFrequencyAndDecays) {
    const auto out = Play("Plucked string", 441.0f, 1.0f, 0.0f, 8820);
    int best = 0;
    double bestSum = -1e9;
    // The lag with the largest autocorrelation over the first 4410 samples is taken as the period.
    for (int lag = 80; lag <= 120; ++lag) {
        double sum = 0.0;
        for (int i = 0; i + lag < 4410; ++i)
            sum += out[static_cast<std::size_t>(i)] * out[static_cast<std::size_t>(i + lag)];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    // A tolerance of 1 around 100.5 accepts a best lag of 100 or 101.
    EXPECT_NEAR(best, 100.5, 1.0) << "one period of 441 Hz is 100 samples";
    double early = 0.0, late = 0.0;
    for (int i = 0; i < 2000; ++i) {
        early += out[static_cast<std::size_t>(i)] * out[static_cast<std::size_t>(i)];
        late += out[static_cast<std::size_t>(i + 6000)] * out[static_cast<std::size_t>(i + 6000)];
    }
    // The energy in samples 6000 to 7999 must be below half of that in the first 2000.
    EXPECT_LT(late, early * 0.5);
}
