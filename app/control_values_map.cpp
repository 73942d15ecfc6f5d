// The slider-to-value steps of the control pass. Every rounding point is written out: these values
// reach the sound and the tool tips bit for bit, so the order of the operations belongs to them.
#include "app/control_values_map.h"

#include <algorithm>

#include "units/numeric.h"

float CutoffFromSlider(std::int32_t v) {
    const float position = static_cast<float>(v) * 0.01f;
    return static_cast<float>(PowDouble(static_cast<double>(position), 3.0));
}

float ResonanceFromSlider(std::int32_t v) {
    return static_cast<float>(v) * 0.01f;
}

float ScriptParamFromSlider(std::int32_t v) {
    return static_cast<float>(v) * 0.001f;
}

float VolumeFromSlider(std::int32_t v) {
    // Never 0: the quietest setting still lets a trace of the signal through.
    return std::max(std::min(static_cast<float>(v) * 0.001f, 0.99f), 0.001f);
}

float FrequencyFromSlider(std::int32_t v) {
    const float f = std::max(std::min(static_cast<float>(v) * 0.001f, 0.99f), 0.0f);
    // A curve that gives the lower half of the slider the fine steps: 1 - f, times 8, plus 1,
    // f divided by that, times 12000, plus 20, each step in 32 bits.
    const float oneMinus = 1.0f - f;
    const float scaled = oneMinus * 8.0f;
    const float denominator = scaled + 1.0f;
    const float ratio = f / denominator;
    const float hz = ratio * 12000.0f;
    return hz + 20.0f;
}

float CutoffHz(float cutoff) {
    return 22050.0f * cutoff;
}
