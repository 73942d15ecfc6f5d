// The random source: uniform over -1..1 and repeatable from a seed.
#include "base/random.h"

#include <gtest/gtest.h>

// Draws 200000 values; each must lie in [-1, 1), their mean within 0.01 of zero and the extremes
// within 0.001 of both ends.
TEST(RandomTest, UniformOverMinusOneToOne) {
    SeedRandom(1234);
    double sum = 0.0, lo = 1.0, hi = -1.0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double v = RandomUniform();
        ASSERT_GE(v, -1.0);
        ASSERT_LT(v, 1.0);
        sum += v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_LT(lo, -0.999);
    EXPECT_GT(hi, 0.999);
}

TEST(RandomTest, SameSeedSameDraws) {
    SeedRandom(99);
    const double a = RandomUniform(), b = RandomUniform();
    // Reseeding with the same value restarts the sequence, so the next draws repeat exactly.
    SeedRandom(99);
    EXPECT_EQ(RandomUniform(), a);
    EXPECT_EQ(RandomUniform(), b);
}
