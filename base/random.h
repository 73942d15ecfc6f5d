// The random source of the noise oscillators: uniform 64-bit floats over -1..1.
#pragma once

#include <cstdint>

// One draw, uniform over -1..1. The generator is seeded from the clock on first use.
double RandomUniform();
// Restarts the generator from a fixed seed (tests).
void SeedRandom(std::uint64_t seed);
