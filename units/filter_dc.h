// The DC blocker that follows the current unit when the DC option is on, and the slow DC
// tracker that is the current unit until a filter is chosen.
#pragma once

#include "units/filter.h"

// y[n] = x[n] - x[n-1] + Alpha * y[n-1], i.e. (1 - z^-1) / (1 - Alpha z^-1), kept as the one
// 64-bit state w = x + Alpha * w[n-1] with y = w - w[n-1].
class tFilterDC1 : public tFilter {
  public:
    double w = 0.0;       // integrator state
    double Alpha = 0.999; // pole; the program's DC filter never calls Init, so it keeps 0.999

    // 0.19999899999999993 is 0.999999 - 0.8 in 64 bits: Alpha runs 0.8..0.999999.
    void Init(float cutoff, float resonance) override {
        (void)resonance;
        Alpha = static_cast<double>(cutoff) * 0.19999899999999993 + 0.8;
    }
    float Process(float x) override {
        const double old = w;
        w = static_cast<double>(x) + Alpha * old;
        return static_cast<float>(w - old);
    }
    std::shared_ptr<tFilter> Clone() const override { return std::make_shared<tFilterDC1>(*this); }
};

// Pos follows the input's slow average like a damped mass on a spring; the output is the input
// minus that average. All 32-bit: once the step falls below Pos's rounding, Pos stops, so a
// constant input leaves a small residue (about 0.00026 for an input of 1) instead of 0.
class tFilterDC2 : public tFilter {
  public:
    float speed = 0.0f;
    float Pos = 0.0f;

    float Process(float x) override {
        const float v = (x - Pos) * 4.567e-6f + speed;
        Pos = Pos + v;
        speed = v * 0.96f;
        return x - Pos;
    }
    std::shared_ptr<tFilter> Clone() const override { return std::make_shared<tFilterDC2>(*this); }
};
