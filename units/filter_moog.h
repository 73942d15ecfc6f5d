// A four-pole ladder low-pass with a cubic saturation on the last stage and resonant feedback.
#pragma once

#include "units/filter.h"

class tFilterMoog1 : public tFilter {
  public:
    float _cutoff = 0.0f; // cutoff in hertz
    float _res = 0.0f;    // resonance as passed to Init
    float fs = 44100.0f;  // sample rate
    float Y1 = 0.0f;      // stage outputs; y4 is the unit's output
    float y2 = 0.0f;
    float y3 = 0.0f;
    float y4 = 0.0f;
    float oldx = 0.0f;  // previous input of stage 1
    float oldy1 = 0.0f; // previous outputs of stages 1..3
    float oldy2 = 0.0f;
    float oldy3 = 0.0f;
    float _x = 0.0f; // last input after the feedback subtraction
    float r = 0.0f;  // feedback gain
    float p = 0.0f;  // stage coefficient
    float k = 0.0f;  // stage feedback coefficient, 2p - 1

    void Init(float cutoff, float resonance) override {
        _cutoff = cutoff * 22050.0f;
        _res = resonance;
        const float f = (_cutoff + _cutoff) / fs;
        p = f * (1.8f - 0.8f * f);
        k = (p + p) - 1.0f;
        const float t = (1.0f - p) * 1.386249f;
        r = ((t * 6.0f + (t * t + 12.0f)) * resonance) / ((t * t + 12.0f) - t * 6.0f);
    }
    // Each stage: y[n] = (in[n] + in[n-1]) * p - y[n-1] * k; the last stage saturates as
    // u - u^3 / 6 and feeds back into the next sample's input.
    float Process(float x) override {
        const float in = x - r * y4;
        _x = in;
        Y1 = (oldx + in) * p - Y1 * k;
        oldx = in;
        y2 = (oldy1 + Y1) * p - y2 * k;
        oldy1 = Y1;
        y3 = (oldy2 + y2) * p - y3 * k;
        oldy2 = y2;
        const float u = (oldy3 + y3) * p - y4 * k;
        oldy3 = y3;
        // 0.16666667 is the 32-bit value nearest 1/6.
        y4 = u - (u * u) * (0.16666667f * u);
        return y4;
    }
    std::shared_ptr<tFilter> Clone() const override {
        return std::make_shared<tFilterMoog1>(*this);
    }
};
