// The millisecond clock and the short sleep of the frame loop.
#include "base/clock.h"

#include <chrono>
#include <ctime>

std::int32_t MillisecondClock() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keep the low 32 bits, as a wrapping counter does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void SleepMs(int milliseconds) {
    timespec ts{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}
