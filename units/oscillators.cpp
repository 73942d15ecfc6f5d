// The built-in oscillators. Every step keeps its 32- or 64-bit width and its narrowing point.
#include "units/oscillators.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "units/fast_sin.h"

float OscSawNaive(float phase, float freq) {
    (void)freq;
    return static_cast<float>(static_cast<double>(phase) * 0.3183098861837907);
}

// Additive saw: the harmonics below 14 kHz, at most 100 of them, the sum narrowed after every
// term. Tends to (phase -+ pi) / 4, falling back at phase 0.
float OscSawBL(float phase, float freq) {
    float k = 1.0f;
    float sum = 0.0f;
    for (int budget = 100; budget > 0 && k * freq < 14000.0f; --budget) {
        const double a = k * phase;
        sum = static_cast<float>(FastSin(a) / static_cast<double>(k) + static_cast<double>(sum));
        k = k + 1.0f;
    }
    return -(0.5f * sum);
}

float OscSqrNaive(float phase, float freq) {
    (void)freq;
    return phase > 0.0f ? 1.0f : -1.0f;
}

// A sine driven into a sine shaper: the drive, 128 f / (0.0166215 f^2 + 6.61609), peaks near
// 20 Hz and falls to about 0.7 at 11 kHz, so the wave goes from nearly square to nearly sine.
float OscSquareBL(float phase, float freq) {
    const float s = static_cast<float>(FastSin(phase));
    const float drive = freq / (freq * freq * 0.0166215f + 6.61609f) * 128.0f;
    float v = drive * s;
    v = std::min(v, 1.4f);
    v = std::max(v, -1.4f);
    return static_cast<float>(FastSin(v));
}

float OscSin(float phase, float freq) {
    (void)freq;
    return static_cast<float>(FastSin(phase));
}

float OscWhiteNoise(float phase, float freq) {
    (void)phase;
    (void)freq;
    return static_cast<float>(RandomUniform());
}

// Three one-pole low-passes of one white draw approximate a -3 dB/octave slope. Their states
// live for the whole process and are shared by every caller: choosing the oscillator again
// continues from where it stopped.
float OscPinkNoise(float phase, float freq) {
    (void)phase;
    (void)freq;
    static float PinkB0 = 0.0f;
    static float PinkB1 = 0.0f;
    static float PinkB2 = 0.0f;
    const float w = static_cast<float>(RandomUniform());
    PinkB0 = PinkB0 * 0.99765f + 0.099046f * w;
    PinkB1 = PinkB1 * 0.963f + 0.2965164f * w;
    PinkB2 = PinkB2 * 0.57f + 1.0526913f * w;
    return ((0.1848f * w + PinkB0) + (PinkB1 + PinkB2)) * 0.2f;
}

// (k + 1) s / (k |s| + 1) with k = 2g / (1 - g), g = 0.8..0.9999: k runs from about 8 to
// 19,995; 1 - g stays at 0.0001 or more for amounts up to 1.
float DriveSine(float phase, float unused, float amount) {
    (void)unused;
    const float g = static_cast<float>(static_cast<double>(amount) * 0.19989999999999997 + 0.8);
    const float k = (g + g) / (1.0f - g);
    const float s = static_cast<float>(FastSin(phase));
    return ((k + 1.0f) * s) / (std::fabs(s) * k + 1.0f);
}
