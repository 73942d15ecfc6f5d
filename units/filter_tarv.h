// A trapezoidal state-variable filter with six outputs, one of which Process returns.
#pragma once

#include <cstdint>

#include "base/degrees.h"
#include "units/filter.h"

class tFilterTarv : public tFilter {
  public:
    float ic1eq = 0.0f; // integrator states
    float ic2eq = 0.0f;
    float g = 0.0f;  // prewarped frequency coefficient, tan(pi * Cut / 44100)
    float k = 0.0f;  // damping, 2 (1 - Q)
    float Q = 0.0f;  // resonance as passed to Init
    float a1 = 0.0f; // step coefficients
    float a2 = 0.0f;
    float a3 = 0.0f;
    float m0 = 0.0f; // output mix weights, set by Init and read by nothing
    float m1 = 0.0f;
    float m2 = 0.0f;
    float v0 = 0.0f; // last step: input, band, low, input minus ic2eq
    float v1 = 0.0f;
    float v2 = 0.0f;
    float v3 = 0.0f;
    float Cut = 0.0f;     // cutoff in hertz
    std::int32_t typ = 0; // 0 low, 1 high, 2 band, 3 notch, 4 peak, 5 all; others give 0
    float low = 0.0f;     // the six outputs of the last step
    float band = 0.0f;
    float high = 0.0f;
    float notch = 0.0f;
    float peak = 0.0f;
    float all = 0.0f;

    void Init(float cutoff, float resonance) override {
        Cut = cutoff * 22050.0f;
        Q = resonance;
        // Hertz to degrees by a factor one unit in the last place below 180/44100, then the
        // degree tangent: at cutoff 1 the angle stays just below a right angle, so g is finite.
        g = static_cast<float>(TanDegrees(static_cast<double>(Cut) * 0.004081632653061224));
        m0 = 0.0f;
        m1 = 0.0f;
        m2 = 1.0f;
        k = (1.0f - Q) + (1.0f - Q);
        a1 = 1.0f / ((k + g) * g + 1.0f);
        a2 = a1 * g;
        a3 = g * a2;
    }
    float Process(float x) override {
        v0 = x;
        v3 = x - ic2eq;
        v1 = a1 * ic1eq + v3 * a2;
        v2 = (a2 * ic1eq + ic2eq) + v3 * a3;
        ic1eq = (v1 + v1) - ic1eq;
        ic2eq = (v2 + v2) - ic2eq;
        low = v2;
        band = v1;
        notch = x - k * v1;
        high = notch - v2;
        peak = ((v2 + v2) + k * v1) - x;
        all = x - (k * v1 + k * v1);
        switch (typ) {
        case 0:
            return low;
        case 1:
            return high;
        case 2:
            return band;
        case 3:
            return notch;
        case 4:
            return peak;
        case 5:
            return all;
        default:
            return 0.0f;
        }
    }
    std::shared_ptr<tFilter> Clone() const override { return std::make_shared<tFilterTarv>(*this); }
};
