// The frame counter: frames per publication period of one second.
#include "app/frame_rate.h"

#include <limits>

#include "base/clock.h"

std::int32_t FrameRateCounter::Tick(std::int32_t clockMs) {
    // Widened and lifted by 2^32, every reading lies above the start value 0 of FpsNext, also
    // when the clock reads negative, so the first call always publishes.
    const std::int64_t now = static_cast<std::int64_t>(clockMs) + 4294967296LL;
    if (FpsNext < now) {
        FpsNext = now + 1000;
        FpsShown = FpsCount;
        FpsCount = 0;
    } else if (FpsCount < std::numeric_limits<std::int32_t>::max()) {
        // When the 32-bit clock wraps, now falls back by 2^32 and nothing is published for
        // about 49.7 days; the count stops at its largest value instead of overflowing.
        ++FpsCount;
    }
    return FpsShown;
}

std::int32_t FrameRate() {
    static FrameRateCounter counter;
    return counter.Tick(MillisecondClock());
}
