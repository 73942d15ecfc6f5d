// The filter unit contract: every unit is set up by Init and run one sample at a time by Process.
#pragma once

#include <memory>

class tFilter {
  public:
    virtual ~tFilter() = default;

    // cutoff and resonance, normally 0..1 (cutoff as a fraction of 22,050 Hz). Changes
    // coefficients only, never the running state.
    virtual void Init(float cutoff, float resonance) {
        (void)cutoff;
        (void)resonance;
    }
    virtual float Process(float x) {
        (void)x;
        return 0.0f;
    }
    // An independent copy holding every field, running state included.
    virtual std::shared_ptr<tFilter> Clone() const { return std::make_shared<tFilter>(*this); }
};

// Oscillator function: phase in radians (-pi..pi] and frequency in hertz, one sample out.
using OscFunctionRef = float (*)(float phase, float freq);
// Clip function: one sample in, one out.
using ClipFunctionRef = float (*)(float x);
