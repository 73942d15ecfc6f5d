// The built-in oscillator functions: phase in radians (-pi..pi], frequency in hertz, one sample.
#pragma once

float OscSawNaive(float phase, float freq);
float OscSawBL(float phase, float freq);
float OscSqrNaive(float phase, float freq);
float OscSquareBL(float phase, float freq);
float OscSin(float phase, float freq);
float OscWhiteNoise(float phase, float freq);
float OscPinkNoise(float phase, float freq);
// A sine through a soft saturation of strength amount (0..1); the second argument is unused.
float DriveSine(float phase, float unused, float amount);
