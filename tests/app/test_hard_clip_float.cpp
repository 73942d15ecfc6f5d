// The chain's hard clip: every finite sample gives HardClip's result bit for bit, on its short
// path and off it; infinities give +-1 and NaN gives 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "app/hard_clip_float.h"

namespace {

// memcpy reads the float's representation without breaking aliasing rules. FromBits below is its
// inverse.
std::uint32_t Bits(float x) {
    std::uint32_t b;
    std::memcpy(&b, &x, 4);
    return b;
}

float FromBits(std::uint32_t b) {
    float x;
    std::memcpy(&x, &b, 4);
    return x;
}

// The reference is HardClip computed in double and then narrowed. Bits are compared rather than
// values because EXPECT_EQ on floats would accept -0.0 for 0.0.
void ExpectSameAsHardClip(float x) {
    const float want = static_cast<float>(HardClip(static_cast<double>(x)));
    const float got = ChainHardClip(x);
    EXPECT_EQ(Bits(got), Bits(want))
        << "x = " << x << " (bits " << std::hex << Bits(x) << "): got " << got << ", want " << want;
}

// Each edge is also tried negated, so the sign handling on both sides of the short path is
// exercised. This includes the smallest subnormal and the smallest normal.
TEST(ChainHardClipTest, EdgesOfTheShortPath) {
    const float edges[] = {0.0f,
                           0x1p-29f,
                           std::nextafter(0x1p-29f, 0.0f),
                           std::nextafter(0x1p-29f, 1.0f),
                           0x1p-30f + 0x1p-52f,
                           1e-10f,
                           1.0f,
                           std::nextafter(1.0f, 2.0f),
                           std::nextafter(1.0f, 0.0f),
                           1.25f,
                           1e20f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min()};
    for (float x : edges) {
        ExpectSameAsHardClip(x);
        ExpectSameAsHardClip(-x);
    }
}

// 1.25f * 0.96f is rounded once in float. The result is still above 1, so it clips to 1.
TEST(ChainHardClipTest, FiniteSamplesKeepHardClipsFigures) {
    // Beyond 2^53, x + 1 and x - 1 round to x itself, so the formula gives 0 there, as it does
    // for the tiny values.
    const struct {
        float x;
        float expected;
    } figures[] = {{0.25f, 0.25f}, {2.0f, 1.0f},   {-3.0f, -1.0f},  {1.0f, 1.0f},
                   {-1.0f, -1.0f}, {1e-17f, 0.0f}, {-1e-17f, 0.0f}, {1.25f * 0.96f, 1.0f},
                   {1e38f, 0.0f},  {-1e38f, 0.0f}};
    for (const auto& f : figures) {
        const float got = ChainHardClip(f.x);
        EXPECT_EQ(Bits(got), Bits(f.expected))
            << "x = " << f.x << ": got " << got << ", want " << f.expected;
    }
}

// Every NaN, whatever its sign, quiet bit or payload, must give exactly +0.0 bits.
TEST(ChainHardClipTest, InfinitiesGiveOneAndNaNGivesZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float quiet = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float x;
        float expected;
    } cases[] = {
        {"+inf", inf, 1.0f},
        {"-inf", -inf, -1.0f},
        {"quiet NaN", quiet, 0.0f},
        {"negative quiet NaN", -quiet, 0.0f},
        {"signalling NaN", std::numeric_limits<float>::signaling_NaN(), 0.0f},
        {"NaN with a payload", FromBits(0x7fc12345u), 0.0f},
        {"negative NaN with a payload", FromBits(0xff812345u), 0.0f},
    };
    for (const auto& c : cases) {
        const float got = ChainHardClip(c.x);
        EXPECT_EQ(Bits(got), Bits(c.expected)) << c.name << " (bits " << std::hex << Bits(c.x)
                                               << "): got " << got << ", want " << c.expected;
    }
}

// A step of 4093 visits about 2^32 / 4093, roughly 1.05 million, patterns. Infinities and NaNs are
// skipped because the previous test covers them.
TEST(ChainHardClipTest, AgreesWithHardClipAcrossAllFiniteMagnitudes) {
    // About a million bit patterns spread over every exponent and sign.
    for (std::uint64_t b = 0; b < (1ull << 32); b += 4093) {
        const float x = FromBits(static_cast<std::uint32_t>(b));
        if (!std::isfinite(x))
            continue;
        ExpectSameAsHardClip(x);
        // The loop stops at the first failure so that one fault cannot flood the output with a
        // million messages.
        if (HasFailure())
            return;
    }
}

} // namespace
