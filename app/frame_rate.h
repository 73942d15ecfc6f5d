// The frame counter: frames per publication period of one second.
#pragma once

#include <cstdint>

// The counting behind FrameRate, on a clock reading given by the caller.
struct FrameRateCounter {
    // The clock value (widened, plus 2^32) after which the next count is published.
    std::int64_t FpsNext = 0;
    // Frames counted since the last publication.
    std::int32_t FpsCount = 0;
    // The last published count.
    std::int32_t FpsShown = 0;

    std::int32_t Tick(std::int32_t clockMs);
};

// One call per frame: the number of frames of the last second, 0 during the first.
std::int32_t FrameRate();
