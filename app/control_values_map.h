// How the control panel's slider positions become control values: the exact 32-bit and 64-bit
// steps, with 0.01f and 0.001f as the 32-bit floats nearest to 0.01 and 0.001.
#pragma once

#include <cstdint>

// The cube of v x 0.01: the product in 32 bits, cubed in 64 bits, rounded back to 32 bits.
float CutoffFromSlider(std::int32_t v);
// v x 0.01 in 32 bits.
float ResonanceFromSlider(std::int32_t v);
// v x 0.001 in 32 bits (U1 to U4).
float ScriptParamFromSlider(std::int32_t v);
// v x 0.001, limited to at most 0.99, then to at least 0.001.
float VolumeFromSlider(std::int32_t v);
// The oscillator frequency in hertz, 20 to about 11,020.
float FrequencyFromSlider(std::int32_t v);
// The cutoff in hertz that the cutoff slider's tool tip shows.
float CutoffHz(float cutoff);
