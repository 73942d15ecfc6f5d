// Four one-pole low-passes in cascade with feedback from the last; the scope smooths its
// trigger signal with it.
#pragma once

#include "units/filter.h"

class tFilterKarlson1 : public tFilter {
  public:
    double Cut = 0.0;      // one-pole coefficient of every stage
    double res = 0.0;      // feedback gain
    double resoclip = 0.0; // the feedback value of the last call
    double buf1 = 0.0;     // stage outputs; buf4 is the unit's output
    double buf2 = 0.0;
    double buf3 = 0.0;
    double buf4 = 0.0;

    void Init(float cutoff, float resonance) override {
        Cut = cutoff;
        res = resonance;
    }
    // buf[i] += (buf[i-1] - buf[i]) * Cut per stage, fed with x - res * min(buf4, 1).
    float Process(float x) override {
        // The feedback is limited from above only: a buf4 below -1 goes back unchanged.
        resoclip = buf4 <= 1.0 ? buf4 : 1.0;
        // The stage input is rounded to 32 bits on purpose.
        const double in = static_cast<float>(static_cast<double>(x) - resoclip * res);
        buf1 = (in - buf1) * Cut + buf1;
        buf2 = (buf1 - buf2) * Cut + buf2;
        buf3 = (buf2 - buf3) * Cut + buf3;
        buf4 = (buf3 - buf4) * Cut + buf4;
        return static_cast<float>(buf4);
    }
    std::shared_ptr<tFilter> Clone() const override {
        return std::make_shared<tFilterKarlson1>(*this);
    }
};
