// The trapezoidal state-variable filter: its coefficients, output selection, settling and
// the undamped case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "units/filter_tarv.h"

namespace {

// Cutoff 0.5 maps to 11025 Hz. g matches tan(pi * cutoff / 2): 1 at 0.5, 0.41421357 at 0.25, and 0
// at 0. k is 1 at resonance 0.5 and 0 at resonance 1. With g = k = 1 the three a coefficients are
// each 1/3, and a1 becomes 1 once g is 0. m0, m1 and m2 come out as 0, 0 and 1.
TEST(tFilterTarv, Coefficients) {
    tFilterTarv f;
    f.Init(0.5f, 0.5f);
    EXPECT_EQ(f.Cut, 11025.0f);
    EXPECT_EQ(f.g, 1.0f);
    EXPECT_EQ(f.k, 1.0f);
    EXPECT_FLOAT_EQ(f.a1, 0.33333334f);
    EXPECT_FLOAT_EQ(f.a2, 0.33333334f);
    EXPECT_FLOAT_EQ(f.a3, 0.33333334f);
    EXPECT_EQ(f.m0, 0.0f);
    EXPECT_EQ(f.m1, 0.0f);
    EXPECT_EQ(f.m2, 1.0f);
    f.Init(0.25f, 1.0f);
    EXPECT_FLOAT_EQ(f.g, 0.41421357f);
    EXPECT_EQ(f.k, 0.0f);
    f.Init(0.0f, 0.0f);
    EXPECT_EQ(f.g, 0.0f);
    EXPECT_EQ(f.a1, 1.0f);
}

// At cutoff 1 the pattern above reaches tan(pi / 2), yet rounding leaves g huge but finite.
TEST(tFilterTarv, CutoffOneStaysFinite) {
    tFilterTarv f;
    f.Init(1.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(f.g));
    EXPECT_NEAR(f.g, 3.53e15f, 0.01e15f);
}

// typ 0 to 5 returns low, high, band, notch, peak or all, and any other value returns 0. Every
// output is computed each sample regardless, so the chosen typ never alters the state.
TEST(tFilterTarv, TypSelectsTheOutput) {
    for (int typ = -1; typ <= 6; ++typ) {
        SCOPED_TRACE(testing::Message() << "typ=" << typ);
        tFilterTarv f;
        tFilterTarv reference;
        f.typ = typ;
        f.Init(0.3f, 0.4f);
        reference.Init(0.3f, 0.4f);
        for (int n = 0; n < 20; ++n) {
            const float x = n % 3 ? 0.5f : -0.8f;
            const float y = f.Process(x);
            reference.Process(x);
            const float outputs[] = {f.low, f.high, f.band, f.notch, f.peak, f.all};
            EXPECT_EQ(y, typ >= 0 && typ <= 5 ? outputs[typ] : 0.0f);
            // Every output and state runs the same whatever typ selects.
            EXPECT_EQ(f.ic1eq, reference.ic1eq);
            EXPECT_EQ(f.ic2eq, reference.ic2eq);
            EXPECT_EQ(f.low, reference.low);
            EXPECT_EQ(f.all, reference.all);
        }
    }
}

// After a second sample the outputs relate through v0 (the input), v1 (band) and v2 (low): high =
// x - k v1 - v2, peak = 2 v2 + k v1 - x, and all = x - 2 k v1. Exact equality fixes the grouping
// of each sum.
TEST(tFilterTarv, OutputsOfOneStep) {
    tFilterTarv f;
    f.Init(0.5f, 0.5f);
    f.Process(0.3f);
    const float x = -0.6f;
    f.Process(x);
    EXPECT_EQ(f.v0, x);
    EXPECT_EQ(f.notch, x - f.k * f.v1);
    EXPECT_EQ(f.high, f.notch - f.v2);
    EXPECT_EQ(f.peak, ((f.v2 + f.v2) + f.k * f.v1) - x);
    EXPECT_EQ(f.all, x - (f.k * f.v1 + f.k * f.v1));
    EXPECT_EQ(f.low, f.v2);
    EXPECT_EQ(f.band, f.v1);
}

// For each damping tried, the low output has unity gain at DC, reaching the input 0.5 within 1e-5
// after 20000 samples.
TEST(tFilterTarv, LowSettlesAtAConstantInput) {
    for (float resonance : {0.0f, 0.5f, 0.9f}) {
        SCOPED_TRACE(testing::Message() << "resonance=" << resonance);
        tFilterTarv f;
        f.Init(0.2f, resonance);
        float y = 0.0f;
        for (int n = 0; n < 20000; ++n) {
            y = f.Process(0.5f);
        }
        EXPECT_NEAR(y, 0.5f, 1e-5f);
    }
}

// Resonance 1 gives k 0, so there is no damping: a step of 0.5 makes low swing by about 0.5, and
// over 20000 samples later the swing has lost less than a tenth.
TEST(tFilterTarv, UndampedKeepsRinging) {
    tFilterTarv f;
    f.Init(0.1f, 1.0f);
    auto swing = [&f](int samples) {
        float most = 0.0f;
        for (int n = 0; n < samples; ++n) {
            most = std::max(most, std::fabs(f.Process(0.5f) - 0.5f));
        }
        return most;
    };
    const float early = swing(200);
    swing(20000);
    const float late = swing(200);
    EXPECT_GT(early, 0.4f);
    EXPECT_GT(late, 0.9f * early);
}

// With g at 0 the integrators never move, so from rest low and band stay 0 whatever the input.
TEST(tFilterTarv, CutoffZeroHoldsLowAndBand) {
    tFilterTarv f;
    f.Init(0.0f, 0.3f);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(f.Process(0.7f), 0.0f);
        EXPECT_EQ(f.band, 0.0f);
    }
}

// Both integrator states, all stored intermediates and outputs, and typ pass through Init
// untouched.
TEST(tFilterTarv, InitSetsCoefficientsOnly) {
    tFilterTarv f;
    f.Init(0.3f, 0.5f);
    for (int n = 0; n < 30; ++n) {
        f.Process(n % 4 ? 0.3f : -0.9f);
    }
    const tFilterTarv before = f;
    f.Init(0.6f, 0.1f);
    for (auto field :
         {&tFilterTarv::ic1eq, &tFilterTarv::ic2eq, &tFilterTarv::v0, &tFilterTarv::v1,
          &tFilterTarv::v2, &tFilterTarv::v3, &tFilterTarv::low, &tFilterTarv::band,
          &tFilterTarv::high, &tFilterTarv::notch, &tFilterTarv::peak, &tFilterTarv::all}) {
        EXPECT_EQ(f.*field, before.*field);
    }
    EXPECT_EQ(f.typ, before.typ);
}

} // namespace
