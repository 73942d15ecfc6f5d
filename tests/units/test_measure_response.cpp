// MeasureResponse: 199 readings, one Init per frequency from the control values of that moment,
// two whole periods by integer division, the console report of loud samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "units/control_values.h"
#include "units/fast_sin.h"
#include "units/filter_null.h"
#include "units/measure_response.h"

namespace {

// Saves and restores the global control values, which RecordingUnit changes during the sweep, so
// that each case starts from the same values.
class MeasureResponseTest : public testing::Test {
  protected:
    void SetUp() override { saved = G::SldVal; }
    void TearDown() override { G::SldVal = saved; }
    std::array<float, 8> saved{};
};

// Records every call, optionally scaling or replacing the samples it passes.
class RecordingUnit : public tFilter {
  public:
    // processedBefore is the number of samples seen at the moment of the Init, which marks where
    // each frequency's run begins.
    struct InitCall {
        float cutoff, resonance;
        std::size_t processedBefore;
    };
    void Init(float cutoff, float resonance) override {
        inits.push_back({cutoff, resonance, inputs.size()});
    }
    // Each sample shifts the first two control values, so the values passed to each Init show
    // whether they were read at that moment or earlier.
    float Process(float x) override {
        inputs.push_back(x);
        // Moves the control values, as a frame's control pass would between two reads.
        G::SldVal[0] += 1.0f;
        G::SldVal[1] -= 0.5f;
        return x * gain;
    }
    std::vector<InitCall> inits;
    std::vector<float> inputs;
    float gain = 1.0f;
};

// Ignores its input and always returns value, for driving the silent and the loud paths.
class ConstantUnit : public tFilter {
  public:
    explicit ConstantUnit(float v) : value(v) {}
    float Process(float) override { return value; }
    float value;
};

// An output equal to the input reads 0 dB in all 199 cells.
TEST_F(MeasureResponseTest, PassThroughIsFlatAtZero) {
    tFilterNull unit;
    const std::vector<float> gain = MeasureResponse(unit);
    ASSERT_EQ(gain.size(), 199u);
    for (std::size_t k = 0; k < gain.size(); ++k)
        EXPECT_NEAR(gain[k], 0.0f, 1e-6f) << "cell " << k;
}

// Doubling the output reads 20 log10 2 ≈ 6.0206 dB in every cell.
TEST_F(MeasureResponseTest, DoubledOutputReadsSixDecibels) {
    RecordingUnit unit;
    unit.gain = 2.0f;
    const std::vector<float> gain = MeasureResponse(unit);
    ASSERT_EQ(gain.size(), 199u);
    for (std::size_t k = 0; k < gain.size(); ++k)
        EXPECT_NEAR(gain[k], 6.0205999f, 1e-5f) << "cell " << k;
}

// There is one Init per frequency, 200 in all, at 20 + 100 k Hz. Each run has 2 * (44100 / f)
// samples by integer division: at 120 Hz, 44100 / 120 truncates to 367, giving 734. The loop
// replays the drift that RecordingUnit applies, so each Init must see the values left by the
// previous run.
TEST_F(MeasureResponseTest, InitBeforeEachFrequencyWithTheValuesOfThatMoment) {
    G::SldVal[0] = 0.25f;
    G::SldVal[1] = 0.75f;
    RecordingUnit unit;
    MeasureResponse(unit);
    ASSERT_EQ(unit.inits.size(), 200u);
    float cutoff = 0.25f;
    float resonance = 0.75f;
    std::size_t processed = 0;
    for (std::size_t k = 0; k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << "frequency " << 20 + 100 * k);
        EXPECT_EQ(unit.inits[k].processedBefore, processed);
        EXPECT_EQ(unit.inits[k].cutoff, cutoff);
        EXPECT_EQ(unit.inits[k].resonance, resonance);
        const std::size_t samples = 2 * (44100 / (20 + 100 * k));
        for (std::size_t j = 0; j < samples; ++j) {
            cutoff += 1.0f;
            resonance -= 0.5f;
        }
        processed += samples;
    }
    // 4,410 samples at 20 Hz, 4 at 19,920 Hz: the last frequency is run though not returned.
    EXPECT_EQ(unit.inits[1].processedBefore, 4410u);
    EXPECT_EQ(unit.inputs.size() - unit.inits[199].processedBefore, 4u);
    EXPECT_EQ(unit.inputs.size(), processed);
}

// Every run restarts its sine at sample 0 with value 0, and sample n is FastSin(n w). At 19920 Hz
// a run has only 4 samples, so start + 3 is its last.
TEST_F(MeasureResponseTest, SineStartsAtZeroPhaseForEachFrequency) {
    RecordingUnit unit;
    MeasureResponse(unit);
    for (const std::size_t k : {0u, 1u, 57u, 199u}) {
        SCOPED_TRACE(testing::Message() << "frequency " << 20 + 100 * k);
        const std::size_t start = unit.inits[k].processedBefore;
        const double w = static_cast<double>(20 + 100 * k) * 0.00014247585730565955;
        EXPECT_EQ(unit.inputs[start], 0.0f);
        EXPECT_EQ(unit.inputs[start + 1], static_cast<float>(FastSin(w)));
        EXPECT_EQ(unit.inputs[start + 3], static_cast<float>(FastSin(3.0 * w)));
    }
}

// A unit that outputs 0 reads negative infinity in every cell, not a floor value, and prints
// nothing.
TEST_F(MeasureResponseTest, SilentUnitReadsMinusInfinityWithoutMessages) {
    ConstantUnit unit(0.0f);
    testing::internal::CaptureStdout();
    const std::vector<float> gain = MeasureResponse(unit);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "");
    ASSERT_EQ(gain.size(), 199u);
    for (float g : gain)
        EXPECT_EQ(g, -std::numeric_limits<float>::infinity());
}

// Each sample at -4 prints one line, so the captured text is exactly the total sample count of all
// 200 runs times the line length. The sweep still returns 199 readings.
TEST_F(MeasureResponseTest, LoudSamplesAreReportedAndTheSweepGoesOn) {
    ConstantUnit loud(-4.0f);
    testing::internal::CaptureStdout();
    const std::vector<float> gain = MeasureResponse(loud);
    const std::string out = testing::internal::GetCapturedStdout();
    std::size_t total = 0;
    // The same per-frequency sample count that the sweep uses.
    for (int k = 0; k < 200; ++k)
        total += 2 * (44100 / (20 + 100 * k));
    const std::string line = "ERROR!!!  -4.00000000\n";
    ASSERT_EQ(out.size(), total * line.size());
    EXPECT_EQ(out.substr(0, line.size()), line);
    EXPECT_EQ(gain.size(), 199u);

    // 3.5 itself is not beyond the limit.
    ConstantUnit edge(3.5f);
    testing::internal::CaptureStdout();
    MeasureResponse(edge);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
