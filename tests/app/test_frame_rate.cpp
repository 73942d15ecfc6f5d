// The frame counter: one publication per second, the publishing frame not counted, the clock
// widened so that negative readings work too.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/frame_rate.h"

namespace {

// Frames 10 ms apart from a start reading: 0 for the first second, then 100 from the second
// publication on, whatever the clock's start value.
TEST(FrameRateTest, FramesTenMillisecondsApartShowZeroThenOneHundred) {
    const std::int32_t starts[] = {0,
                                   123456,
                                   -5000,
                                   -1,
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max() - 5000};
    for (std::int32_t start : starts) {
        SCOPED_TRACE(testing::Message() << "clock starts at " << start);
        FrameRateCounter counter;
        for (int frame = 0; frame <= 101; ++frame) {
            const std::int32_t shown = counter.Tick(start + 10 * frame);
            ASSERT_EQ(shown, frame <= 100 ? 0 : 100) << "frame " << frame;
        }
        for (int frame = 102; frame <= 400; ++frame)
            ASSERT_EQ(counter.Tick(start + 10 * frame), 100) << "frame " << frame;
    }
}

TEST(FrameRateTest, PublishesOnlyStrictlyAfterTheSecondAndDoesNotCountThatFrame) {
    FrameRateCounter counter;
    EXPECT_EQ(counter.Tick(1000), 0); // the first call always publishes
    EXPECT_EQ(counter.FpsNext, 1000 + 4294967296LL + 1000);
    EXPECT_EQ(counter.Tick(1500), 0);
    EXPECT_EQ(counter.Tick(2000), 0); // exactly at the deadline: counted, not published
    EXPECT_EQ(counter.FpsCount, 2);
    EXPECT_EQ(counter.Tick(2001), 2);
    EXPECT_EQ(counter.FpsCount, 0);
    EXPECT_EQ(counter.Tick(2500), 2);
    EXPECT_EQ(counter.FpsCount, 1);
}

// After the 32-bit clock wraps, nothing is published until the widened reading passes the
// deadline again; the count stops at the largest value rather than overflowing.
TEST(FrameRateTest, TheCountSaturatesWhileTheClockHasWrapped) {
    FrameRateCounter counter;
    counter.Tick(std::numeric_limits<std::int32_t>::max() - 10);
    counter.FpsCount = std::numeric_limits<std::int32_t>::max() - 1;
    counter.Tick(std::numeric_limits<std::int32_t>::min() + 10);
    counter.Tick(std::numeric_limits<std::int32_t>::min() + 20);
    EXPECT_EQ(counter.FpsCount, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(counter.FpsShown, 0);
}

} // namespace
