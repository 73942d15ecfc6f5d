// The millisecond clock and the short sleep of the frame loop.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, as a signed 32-bit value that wraps.
std::int32_t MillisecondClock();
void SleepMs(int milliseconds);
