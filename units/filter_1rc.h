// A resonant low-pass of two leaky integrators in a feedback loop, run twice per sample.
#pragma once

#include <cmath>

#include "units/filter.h"

class tFilter1RC : public tFilter {
  public:
    float v0 = 0.0f;     // first integrator
    float v1 = 0.0f;     // second integrator, the output
    float tmp = 0.0f;    // v1 after the first pass of the last sample
    float output = 0.0f; // last result
    float c = 0.0f;      // integration coefficient, 2^-8..1 from the cutoff
    float r = 0.0f;      // damping, 2^-1.5..2^-9.5 from the resonance

    // Exponents in 32 bits, powers in 64 bits, narrowed.
    void Init(float cutoff, float resonance) override {
        c = static_cast<float>(std::pow(0.5, static_cast<double>((1.0f - cutoff) * 8.0f)));
        r = static_cast<float>(
            std::pow(0.5, static_cast<double>((24.0f + resonance * 128.0f) * 0.0625f)));
    }
    // Per pass: v0 = v0 * b + c * (x - v1), v1 = v1 * b + c * v0 with b = 1 - r * c; a constant
    // x settles at x / (1 + r^2). The two passes group their terms differently; each is kept as
    // it is, since the grouping decides the rounding.
    float Process(float x) override {
        const float b = 1.0f - r * c;
        v0 = (x * c - c * v1) + v0 * b;
        v1 = v1 * b + c * v0;
        tmp = v1;
        v0 = (v0 * b + x * c) - c * v1;
        v1 = c * v0 + b * v1;
        output = v1;
        return v1;
    }
    std::shared_ptr<tFilter> Clone() const override { return std::make_shared<tFilter1RC>(*this); }
};
