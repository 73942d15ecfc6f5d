// Three allpass sections and the bias curve that sets the coefficient of the first two.
#pragma once

#include "units/filter.h"

// The curve through (0, 0), (0.5, b) and (1, 1).
inline float Bias(float x, float b) {
    return x / ((1.0f / b - 2.0f) * (1.0f - x) + 1.0f);
}

// First-order allpass on half the input: (z^-1 - g) / (1 - g z^-1), output doubled.
class tFilterAllpass1 : public tFilter {
  public:
    float a0 = 0.0f; // -g; the coefficients a0, a1, b1 are kept but not used by Process
    float a1 = 0.0f; // 1
    float b1 = 0.0f; // g
    float s = 0.0f;  // the section's state
    float g = 0.0f;  // allpass coefficient

    void Init(float cutoff, float resonance) override {
        (void)resonance;
        // Bias(cutoff, 0.97), its factor 1/0.97 - 2 in 32 bits.
        const float coefficient = cutoff / ((1.0f - cutoff) * -0.9690722f + 1.0f);
        a1 = 1.0f;
        b1 = coefficient;
        a0 = -coefficient;
        g = coefficient;
    }
    float Process(float x) override {
        const float h = x * 0.5f;
        const float y = s - g * h;
        s = g * y + h;
        return y + y;
    }
    std::shared_ptr<tFilter> Clone() const override {
        return std::make_shared<tFilterAllpass1>(*this);
    }
};

// First-order allpass on a two-sample delay: (z^-2 - a) / (1 - a z^-2).
class tFilterAllpass2 : public tFilter {
  public:
    float X0 = 0.0f; // inputs: last, one before, two before
    float X1 = 0.0f;
    float x2 = 0.0f;
    float Y0 = 0.0f; // outputs: last, one before, two before
    float Y1 = 0.0f;
    float y2 = 0.0f;
    float a = 0.0f; // allpass coefficient

    void Init(float cutoff, float resonance) override {
        (void)resonance;
        // Bias(cutoff, 0.99), its factor 1/0.99 - 2 in 32 bits.
        a = cutoff / ((1.0f - cutoff) * -0.98989904f + 1.0f);
    }
    float Process(float x) override {
        // X1 and Y1 before the shift are the input and output two samples back.
        const float y = a * (Y1 - x) + X1;
        x2 = X1;
        X1 = X0;
        X0 = x;
        y2 = Y1;
        Y1 = Y0;
        Y0 = y;
        return y;
    }
    std::shared_ptr<tFilter> Clone() const override {
        return std::make_shared<tFilterAllpass2>(*this);
    }
};

// First-order allpass in direct form: (z^-1 - c) / (1 - c z^-1).
class tFilterAllpass3 : public tFilter {
  public:
    float oldx = 0.0f; // last input
    float oldy = 0.0f; // last output
    float c = 0.0f;    // allpass coefficient

    void Init(float cutoff, float resonance) override {
        (void)resonance;
        c = cutoff;
    }
    float Process(float x) override {
        const float y = (oldy - x) * c + oldx;
        oldx = x;
        oldy = y;
        return y;
    }
    std::shared_ptr<tFilter> Clone() const override {
        return std::make_shared<tFilterAllpass3>(*this);
    }
};
