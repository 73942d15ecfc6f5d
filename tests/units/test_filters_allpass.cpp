// The bias curve and the three allpass sections: coefficients, impulse responses, unity gain.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "units/filter_allpass.h"

namespace {

// Feeds a unit impulse (1, then zeros) through the virtual Process and keeps every output. Init
// leaves the history alone, so a meaningful response needs a freshly constructed unit, which is
// what every caller here uses.
std::vector<float> ImpulseResponse(tFilter& f, int length) {
    std::vector<float> h(length);
    for (int n = 0; n < length; ++n) {
        h[n] = f.Process(n == 0 ? 1.0f : 0.0f);
    }
    return h;
}

// |H| at the normalised frequency omega (radians per sample), summed in 64 bits.
double Magnitude(const std::vector<float>& h, double omega) {
    // Evaluates the discrete-time Fourier sum of h at omega. The response is cut off at h.size()
    // samples, so the unit's tail must have decayed below the tolerance by then for the reading to
    // come out near 1.
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < h.size(); ++n) {
        sum += static_cast<double>(h[n]) * std::polar(1.0, -omega * static_cast<double>(n));
    }
    return std::abs(sum);
}

// For every b tried, Bias maps 0 to 0 and 1 to 1, and maps 0.5 to b itself, so b sets the curve's
// value at the middle.
TEST(Bias, FixedPoints) {
    for (float b : {0.1f, 0.5f, 0.97f, 0.99f}) {
        SCOPED_TRACE(testing::Message() << "b=" << b);
        EXPECT_EQ(Bias(0.0f, b), 0.0f);
        EXPECT_EQ(Bias(1.0f, b), 1.0f);
        EXPECT_FLOAT_EQ(Bias(0.5f, b), b);
    }
}

// Exact equality: each section's coefficient must come out of Bias with the same float arguments
// (0.97 for the first section, 0.99 for the second) for every cutoff here, both ends included.
TEST(Bias, AllpassCoefficientsAreTheBiasCurve) {
    for (float cutoff : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "cutoff=" << cutoff);
        tFilterAllpass1 first;
        first.Init(cutoff, 0.0f);
        EXPECT_EQ(first.g, Bias(cutoff, 0.97f));
        tFilterAllpass2 second;
        second.Init(cutoff, 0.0f);
        EXPECT_EQ(second.a, Bias(cutoff, 0.99f));
    }
}

// With g at 0.97 the taps fit y[n] = a0 x[n] + a1 x[n-1] + b1 y[n-1]: h1 = 1 - 0.97 * 0.97 =
// 0.0591 and h2 = 0.97 * 0.0591 = 0.057327.
TEST(tFilterAllpass1, InitAndImpulse) {
    tFilterAllpass1 f;
    f.Init(0.5f, 0.3f);
    EXPECT_EQ(f.g, 0.97f);
    EXPECT_EQ(f.a0, -0.97f);
    EXPECT_EQ(f.a1, 1.0f);
    EXPECT_EQ(f.b1, 0.97f);
    const std::vector<float> h = ImpulseResponse(f, 3);
    EXPECT_EQ(h[0], -0.97f);
    EXPECT_NEAR(h[1], 0.0591f, 1e-7f);
    EXPECT_NEAR(h[2], 0.057327f, 1e-7f);
}

// The section works on two-sample delays, so odd samples stay exactly 0. h2 = 1 - a^2 ≈ 0.0199 and
// h4 = a * h2.
TEST(tFilterAllpass2, InitAndImpulse) {
    tFilterAllpass2 f;
    f.Init(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(f.a, 0.99000007f);
    const std::vector<float> h = ImpulseResponse(f, 6);
    EXPECT_EQ(h[0], -f.a);
    EXPECT_NEAR(h[2], 0.0198998f, 1e-7f);
    EXPECT_NEAR(h[4], 0.0197008f, 1e-7f);
    for (int n : {1, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "sample " << n);
        EXPECT_EQ(h[n], 0.0f);
    }
}

// The samples fit y[n] = a (y[n-2] - x[n]) + x[n-2]. If the history were shifted before the read,
// x2 would hold -0.5 and the third output would differ. After the call, x2, X1 and X0 hold the
// last three inputs from oldest to newest, and Y0 holds the newest output.
TEST(tFilterAllpass2, ReadsTheHistoryBeforeTheShift) {
    tFilterAllpass2 f;
    f.Init(0.5f, 0.0f);
    f.Process(0.25f);
    f.Process(-0.5f);
    // Two samples back: input 0.25 and output a * (0 - 0.25) + 0.
    const float y = f.Process(0.0f);
    EXPECT_EQ(y, f.a * (f.a * -0.25f - 0.0f) + 0.25f);
    EXPECT_EQ(f.x2, 0.25f);
    EXPECT_EQ(f.X1, -0.5f);
    EXPECT_EQ(f.X0, 0.0f);
    EXPECT_EQ(f.Y0, y);
}

// With c at 0.5 the taps are -c, then 1 - c^2 = 0.75, then each earlier tap times c: 0.375, then
// 0.1875.
TEST(tFilterAllpass3, InitAndImpulse) {
    tFilterAllpass3 f;
    f.Init(0.5f, 0.9f);
    EXPECT_EQ(f.c, 0.5f);
    const std::vector<float> h = ImpulseResponse(f, 4);
    EXPECT_EQ(h[0], -0.5f);
    EXPECT_EQ(h[1], 0.75f);
    EXPECT_EQ(h[2], 0.375f);
    EXPECT_EQ(h[3], 0.1875f);
}

TEST(Allpass, UnityGainAtEveryFrequency) {
    tFilterAllpass1 first;
    tFilterAllpass2 second;
    tFilterAllpass3 third;
    tFilter* units[] = {&first, &second, &third};
    const char* names[] = {"tFilterAllpass1", "tFilterAllpass2", "tFilterAllpass3"};
    for (int u = 0; u < 3; ++u) {
        units[u]->Init(0.3f, 0.0f);
        const std::vector<float> h = ImpulseResponse(*units[u], 8192);
        for (double omega : {0.0, 0.01, 0.3, 1.0, 2.0, 3.0, 3.14159}) {
            SCOPED_TRACE(testing::Message() << names[u] << " omega=" << omega);
            EXPECT_NEAR(Magnitude(h, omega), 1.0, 1e-4);
        }
    }
}

// After seven mixed samples, a new Init with a different cutoff and resonance leaves every history
// field as it was, so a coefficient change mid-stream carries on from the current state.
TEST(Allpass, InitLeavesTheStateAlone) {
    tFilterAllpass1 first;
    tFilterAllpass2 second;
    tFilterAllpass3 third;
    first.Init(0.2f, 0.0f);
    second.Init(0.2f, 0.0f);
    third.Init(0.2f, 0.0f);
    for (int n = 0; n < 7; ++n) {
        const float x = n % 2 ? 0.6f : -0.2f;
        first.Process(x);
        second.Process(x);
        third.Process(x);
    }
    const tFilterAllpass1 first0 = first;
    const tFilterAllpass2 second0 = second;
    const tFilterAllpass3 third0 = third;
    first.Init(0.8f, 1.0f);
    second.Init(0.8f, 1.0f);
    third.Init(0.8f, 1.0f);
    EXPECT_EQ(first.s, first0.s);
    // Pointers to members let one loop compare all six history fields of the second section.
    for (auto field : {&tFilterAllpass2::X0, &tFilterAllpass2::X1, &tFilterAllpass2::x2,
                       &tFilterAllpass2::Y0, &tFilterAllpass2::Y1, &tFilterAllpass2::y2}) {
        EXPECT_EQ(second.*field, second0.*field);
    }
    EXPECT_EQ(third.oldx, third0.oldx);
    EXPECT_EQ(third.oldy, third0.oldy);
}

} // namespace
