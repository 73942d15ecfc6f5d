// Level sweep of a filter unit: its power gain in decibels at 199 sine frequencies.
#pragma once

#include <vector>

#include "units/filter.h"

// Drives the unit with two whole periods (by integer division) of a sine at f = 20, 120, ...,
// 19,920 Hz, calling Init with the current cutoff and resonance before each and never resetting
// it, so its state carries from one frequency to the next. Cell k holds the gain at 20 + 100 k Hz
// for k = 0..198; the last frequency is run but not returned. Output samples beyond +-3.5 are
// reported on the console.
std::vector<float> MeasureResponse(tFilter& unit);
