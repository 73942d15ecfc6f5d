// The oscillator functions: term counts of the band-limited saw, the shapers, the noise draws
// and the pink noise's process-wide state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/random.h"
#include "units/fast_sin.h"
#include "units/oscillators.h"

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

// The saw's partial sum with a given number of terms, with the unit's widths and roundings.
float SawTerms(float phase, int terms) {
    float sum = 0.0f;
    for (int i = 1; i <= terms; ++i) {
        const float k = static_cast<float>(i);
        sum = static_cast<float>(FastSin(k * phase) / k + static_cast<double>(sum));
    }
    return -(0.5f * sum);
}

TEST(OscSawNaive, PhaseOverPi) {
    for (float freq : {20.0f, 440.0f, 11020.0f}) {
        SCOPED_TRACE(testing::Message() << "freq=" << freq);
        EXPECT_EQ(OscSawNaive(kHalfPi, freq), 0.5f);
        EXPECT_EQ(OscSawNaive(-kHalfPi, freq), -0.5f);
    }
}

TEST(OscSawBL, TermCount) {
    struct Case {
        float freq;
        int terms;
    };
    // 20 Hz is limited by the budget of 100; the others by k * freq < 14000 in 32 bits.
    // 3 * 4666.6665 is 13999.9995 but rounds to 14000 in 32 bits: two terms, not three.
    const Case cases[] = {{20.0f, 100},  {139.99f, 100},  {140.0f, 99},
                          {1220.0f, 11}, {4666.6665f, 2}, {4667.0f, 2},
                          {6999.0f, 2},  {7000.0f, 1},    {13999.0f, 1}};
    for (const Case& c : cases) {
        for (float phase : {0.3f, 1.9f, -2.7f}) {
            SCOPED_TRACE(testing::Message()
                         << "freq=" << c.freq << " phase=" << phase << " terms=" << c.terms);
            EXPECT_EQ(OscSawBL(phase, c.freq), SawTerms(phase, c.terms));
            EXPECT_NE(OscSawBL(phase, c.freq), SawTerms(phase, c.terms + 1));
        }
    }
}

TEST(OscSawBL, OneTermAndNone) {
    EXPECT_EQ(OscSawBL(0.7f, 7000.0f), -(0.5f * static_cast<float>(FastSin(0.7f))));
    const float none = OscSawBL(0.7f, 14000.0f);
    EXPECT_EQ(none, 0.0f);
    EXPECT_TRUE(std::signbit(none));
}

TEST(OscSawBL, Values) {
    EXPECT_NEAR(OscSawBL(0.5f, 100.0f), -0.65044f, 5e-6);
    EXPECT_NEAR(OscSawBL(-0.5f, 100.0f), 0.65044f, 5e-6);
    EXPECT_NEAR(OscSawBL(kHalfPi, 1220.0f), -0.37201f, 5e-6);
}

TEST(OscSqrNaive, Sign) {
    EXPECT_EQ(OscSqrNaive(0.0f, 440.0f), -1.0f);
    EXPECT_EQ(OscSqrNaive(-0.0f, 440.0f), -1.0f);
    EXPECT_EQ(OscSqrNaive(1e-30f, 440.0f), 1.0f);
    EXPECT_EQ(OscSqrNaive(-1e-30f, 440.0f), -1.0f);
    EXPECT_EQ(OscSqrNaive(3.1415927f, 20.0f), 1.0f);
}

TEST(OscSquareBL, Values) {
    // Limited at 1.4 (32-bit) before the shaper.
    EXPECT_EQ(OscSquareBL(kHalfPi, 1220.0f), static_cast<float>(FastSin(1.4f)));
    EXPECT_EQ(OscSquareBL(-kHalfPi, 1220.0f), static_cast<float>(FastSin(-1.4f)));
    EXPECT_NEAR(OscSquareBL(kHalfPi, 1220.0f), 0.98556f, 5e-6);
    EXPECT_NEAR(OscSquareBL(0.1f, 1220.0f), 0.58905f, 5e-6);
    EXPECT_NEAR(OscSquareBL(kHalfPi, 11020.0f), 0.64341f, 5e-6);
}

TEST(OscSin, NarrowedFastSin) {
    for (float phase : {0.0f, 0.5f, -2.0f, kHalfPi, 3.1415927f}) {
        SCOPED_TRACE(testing::Message() << "phase=" << phase);
        EXPECT_EQ(OscSin(phase, 440.0f), static_cast<float>(FastSin(phase)));
    }
}

TEST(DriveSine, Values) {
    EXPECT_EQ(DriveSine(kHalfPi, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(DriveSine(-kHalfPi, 0.0f, 0.0f), -1.0f);
    EXPECT_NEAR(DriveSine(0.3f, 0.0f, 0.0f), 0.79055f, 5e-6);
    // At amount 1, 1 - g is about 0.0001: a large but finite k.
    const float y = DriveSine(0.3f, 0.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_GT(y, 0.99f);
    EXPECT_LE(y, 1.0f);
}

TEST(OscWhiteNoise, OneDrawPerCall) {
    SeedRandom(1234);
    const float a = OscWhiteNoise(0.0f, 440.0f);
    const float b = OscWhiteNoise(1.0f, 880.0f);
    SeedRandom(1234);
    EXPECT_EQ(a, static_cast<float>(RandomUniform()));
    EXPECT_EQ(b, static_cast<float>(RandomUniform()));
}

TEST(OscPinkNoise, OneDrawPerCall) {
    SeedRandom(99);
    for (int i = 0; i < 5; ++i) {
        OscPinkNoise(0.0f, 440.0f);
    }
    const double next = RandomUniform();
    SeedRandom(99);
    for (int i = 0; i < 5; ++i) {
        RandomUniform();
    }
    EXPECT_EQ(next, RandomUniform());
}

// The three states start at 0 with the first call of the process and are never reset, so the
// first call has to be seen in a process of its own: the threadsafe style re-runs this test
// alone in a new process.
void CheckFirstCallsOfProcess() {
    SeedRandom(2024);
    const float w1 = static_cast<float>(RandomUniform());
    const float w2 = static_cast<float>(RandomUniform());
    SeedRandom(2024);
    const float first = OscPinkNoise(0.0f, 440.0f);
    const float second = OscPinkNoise(0.0f, 440.0f);

    // From zero states each low-pass holds just its weight times w1.
    const float b0 = 0.099046f * w1;
    const float b1 = 0.2965164f * w1;
    const float b2 = 1.0526913f * w1;
    const float expectedFirst = ((0.1848f * w1 + b0) + (b1 + b2)) * 0.2f;
    const float c0 = b0 * 0.99765f + 0.099046f * w2;
    const float c1 = b1 * 0.963f + 0.2965164f * w2;
    const float c2 = b2 * 0.57f + 1.0526913f * w2;
    const float expectedSecond = ((0.1848f * w2 + c0) + (c1 + c2)) * 0.2f;
    const bool ratioOk = std::fabs(first / w1 - 0.32661077f) < 1e-6f;
    if (first != expectedFirst || second != expectedSecond || !ratioOk) {
        std::fprintf(stderr, "first %.9g (expected %.9g, w1 %.9g) second %.9g (expected %.9g)\n",
                     first, expectedFirst, w1, second, expectedSecond);
        std::exit(1);
    }
    std::exit(0);
}

TEST(OscPinkNoiseDeathTest, FirstCallsOfAFreshProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckFirstCallsOfProcess(), testing::ExitedWithCode(0), "");
}

TEST(OscPinkNoise, StatesCarryOverBetweenCalls) {
    // Two calls that draw the same w differ, because the second sees the states of the first.
    SeedRandom(7);
    const float first = OscPinkNoise(0.0f, 440.0f);
    SeedRandom(7);
    const float again = OscPinkNoise(0.0f, 440.0f);
    EXPECT_NE(first, again);
}

} // namespace
