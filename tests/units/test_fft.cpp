// tFFT: sizes, tables with their drift, transforms against a direct DFT, the cells a transform
// may touch, the inputs it refuses, and bit-for-bit agreement with a one-butterfly-at-a-time
// transcription of the algorithm.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "units/fast_sin.h"
#include "units/fft.h"

namespace {

// The transform exactly as the program has always run it: float counters, the twiddle position
// walked down each stage, one butterfly at a time.
struct ReferenceFFT {
    // Sizes match tFFT's cells for the same length: bitrev holds half a block and the tables a
    // whole one. real and imag hold one cell more than half, so the Nyquist bin has a place, and
    // InversOut holds a whole block. The length is used as given, with no rounding.
    explicit ReferenceFFT(std::int32_t length)
        : bitrev(length / 2), coslut(length), sinlut(length), real(length / 2 + 1),
          imag(length / 2 + 1), InversOut(length) {}

    // Counters and positions stay floats, as in the transcribed algorithm, and are truncated to an
    // index only when a cell is read or written.
    static std::size_t At(float index) { return static_cast<std::size_t>(index); }

    // Builds the bit-reversal and twiddle tables for block length n. A call with the length
    // already built returns at once, and curblksiz starting at 0 forces the first build. Only the
    // first n/2 bitrev cells and the first n table cells are written, so cells left by a longer
    // earlier build stay.
    void InitFFTtables(std::int32_t n) {
        if (n == curblksiz)
            return;
        curblksiz = n;
        bitrev[0] = 0.0f;
        float a = 1.0f;
        float b = static_cast<float>(n / 4);
        // Doubling fill: each pass copies the filled prefix of length a into the next a cells and
        // adds b. For n = 8, b = 2 gives bitrev[1] = 2, then b = 1 gives bitrev[2..3] = 1, 3, so
        // bitrev is 0, 2, 1, 3, the 2-bit reversal of 0..3.
        do {
            for (float i = 0.0f; i < a; i = i + 1.0f)
                bitrev[At(a + i)] = bitrev[At(i)] + b;
            b = b * 0.5f;
            a = a + a;
        } while (b >= 1.0f);
        // The step angle is 2e = 2*pi/n. l starts at -2 sin^2(e) = cos(2e) - 1 and u at 2 sin(e)
        // cos(e) = sin(2e), the first differences of cosine and sine. m = 2 cos(2e) - 2 is the
        // factor of the second-order recurrence below.
        const float e = static_cast<float>(std::numbers::pi / static_cast<double>(n));
        const float h = static_cast<float>(FastSin(static_cast<double>(e)));
        float l = (h * h) * -2.0f;
        const float m = l + l;
        // cos(e) is taken as FastSin of 1.57079637 - e, and 1.57079637 lies slightly above pi/2,
        // so both starting differences carry FastSin's approximation.
        float u = static_cast<float>(static_cast<double>(h + h) *
                                     FastSin(1.57079637 - static_cast<double>(e)));
        float t = 1.0f;
        float s = 0.0f;
        // Each step adds the differences to cos and sin, then updates the differences by m times
        // the new values: d(k+1) = d(k) + (2cos(2e) - 2) * cos((k+1)*2e). Float rounding and the
        // FastSin starting values build up along the walk, which is the drift the table tests
        // measure.
        for (std::int32_t i = 0; i < n; ++i) {
            coslut[static_cast<std::size_t>(i)] = t;
            sinlut[static_cast<std::size_t>(i)] = s;
            t = t + l;
            s = s + u;
            l = l + m * t;
            u = u + m * s;
        }
    }

    // In-place complex transform of N points whose input is already in bit-reversed order. Twiddle
    // positions run from 0 to N-1 in steps of 2*pi/(2N), covering angles 0 to pi, so the tables
    // must have been built for 2*N. Each stage halves the position step h and doubles the
    // butterfly span l.
    void doFFT(float* re, float* im, std::int32_t N) {
        // Returns for N of zero or less.
        if (!(static_cast<float>(N - 1) > -1.0f))
            return;
        const float points = static_cast<float>(N);
        float h = points;
        float l = 1.0f;
        float tw = 0.0f;
        // Within a stage j walks down from the last point, and tw drops by h per butterfly,
        // wrapping by adding points. A wrap pairs j - l with j; otherwise j is paired with j + l.
        // For 8 points the second stage pairs (5,7) at position 4, (4,6) at 0, (1,3) at 4 and
        // (0,2) at 0. The stage ends once the lower index reaches 0.
        do {
            float j = points - 1.0f;
            for (;;) {
                tw = tw - h;
                float a;
                float b;
                if (tw < 0.0f) {
                    tw = tw + points;
                    a = j - l;
                    b = j;
                } else {
                    a = j;
                    b = j + l;
                }
                // Cell b is multiplied by (c - i s), that is by e^(-i*angle), before the sum and
                // difference are stored. re[b] and im[b] are written before re[a] and im[a], so
                // each formula still reads the old a values, while A and B keep the old b values.
                const float c = coslut[At(tw)];
                const float s = sinlut[At(tw)];
                const float A = re[At(b)];
                const float B = im[At(b)];
                const float D = A * c + B * s;
                re[At(b)] = re[At(a)] - D;
                re[At(a)] = re[At(a)] + D;
                im[At(b)] = (im[At(a)] + A * s) - B * c;
                im[At(a)] = (im[At(a)] + B * c) - A * s;
                if (a <= 0.0f)
                    break;
                j = a - 1.0f;
            }
            h = h * 0.5f;
            l = l + l;
        } while (h > 1.0f);
    }

    // Real transform of n samples through an n/2-point complex one. Even samples go to real and
    // odd samples to imag, already in bit-reversed order. A split pass then turns the n/2 complex
    // bins into bins 0..n/2 of the real block, written to cells 0..n/2 of real and imag.
    void doForFFT(const float* data, std::int32_t n) {
        InitFFTtables(n);
        const float H = static_cast<float>(n / 2);
        for (float i = 0.0f; i < H; i = i + 1.0f) {
            // Reading sample 2*bitrev[i] and its odd neighbour does the packing and the
            // bit-reversal permutation in one pass.
            real[At(i)] = data[At(2.0f * bitrev[At(i)])];
            imag[At(i)] = data[At(2.0f * bitrev[At(i)] + 1.0f)];
        }
        doFFT(real.data(), imag.data(), n / 2);
        // Pairs bin k with bin H - k, working inward from (0, H). The first pair reads real[H] and
        // imag[H], which the H-point transform never writes, so those cells hold whatever the
        // previous call left. The loop stops when hi is no longer above lo, so the middle bin is
        // never paired: for H = 4 the pairs are (0,4) and (1,3), then lo = hi = 2 ends it.
        float lo = 0.0f;
        float hi = H;
        do {
            const std::size_t k = At(lo);
            const std::size_t K = At(hi);
            lo = lo + 1.0f;
            hi = hi - 1.0f;
            const float c = coslut[k];
            const float s = sinlut[k];
            const float A = real[k] + real[K];
            const float T = imag[k] + imag[K];
            const float O = real[k] - real[K];
            const float t = imag[k];
            const float u = imag[K];
            real[k] = ((c * T + A) - s * O) * 0.5f;
            imag[k] = ((t - u) - (O * c + T * s)) * 0.5f;
            real[K] = A - real[k];
            imag[K] = (u + imag[k]) - t;
        } while (hi > lo);
        // The middle bin would pair with itself, with c near 0 and s near 1, where the split only
        // conjugates it, so its imaginary part is simply negated.
        imag[At(H / 2.0f)] = -imag[At(H / 2.0f)];
        // With c = 1 and s = 0 the first pair leaves real[0] = (r0 + rH + i0 + iH)/2 and imag[H] =
        // (rH + iH - r0 - i0)/2. Here r0 and i0 are complex bin 0 and rH and iH the leftover cell.
        // The subtractions cancel the leftover algebraically: real[0] becomes r0 + i0, the sum of
        // all samples, and real[H] becomes r0 - i0, the alternating sum.
        real[0] = real[0] - imag[At(H)];
        imag[At(H)] = 0.0f;
        real[At(H)] = real[At(H)] - imag[0];
        imag[0] = 0.0f;
    }

    // Works in place on real and imag, which must hold bins 0..n/2, and writes n samples to
    // InversOut. The merge pass is the forward split with the signs swapped, and the same doFFT
    // kernel then runs.
    void doInvFFT(std::int32_t n) {
        InitFFTtables(n);
        const std::int32_t H = n / 2;
        std::int32_t k = 1;
        std::int32_t K = H - 1;
        // Pairs run from (1, H-1) inward and, unlike the forward pass, include the middle bin
        // where k equals K. Bins 0 and H are handled after the loop. For n = 4 the single pass has
        // k = K = 1.
        do {
            const auto a = static_cast<std::size_t>(k);
            const auto b = static_cast<std::size_t>(K);
            const float c = coslut[a];
            const float s = sinlut[a];
            const float A = real[a] + real[b];
            const float T = imag[a] + imag[b];
            const float O = real[b] - real[a];
            const float t = imag[a];
            const float u = imag[b];
            real[a] = ((c * T + A) - s * O) * 0.5f;
            imag[a] = ((u - t) - (O * c + T * s)) * 0.5f;
            real[b] = A - real[a];
            imag[b] = (t + imag[a]) - u;
            ++k;
            --K;
        } while (K >= k);
        // Folds DC and Nyquist back into one complex cell: their half sum and half difference,
        // mirroring the forward fix-up.
        const float r0 = real[0];
        const float rH = real[static_cast<std::size_t>(H)];
        real[0] = (rH + r0) * 0.5f;
        imag[0] = (r0 - rH) * 0.5f;
        // Swapping only where bitrev[i] > i moves each pair once; swapping on both visits would
        // undo it.
        for (std::int32_t i = 0; i < H; ++i) {
            const auto a = static_cast<std::size_t>(i);
            if (bitrev[a] > static_cast<float>(i)) {
                std::swap(real[a], real[At(bitrev[a])]);
                std::swap(imag[a], imag[At(bitrev[a])]);
            }
        }
        doFFT(real.data(), imag.data(), H);
        // g = 2/n equals 1/H, the point count of the complex transform; for n = 1024, g = 1/512.
        // Even outputs come from real and odd ones from imag, undoing the packing of doForFFT.
        const float g = 2.0f / static_cast<float>(n);
        for (std::int32_t i = 0; i < H; ++i) {
            InversOut[static_cast<std::size_t>(2 * i)] = real[static_cast<std::size_t>(i)] * g;
            InversOut[static_cast<std::size_t>(2 * i + 1)] = imag[static_cast<std::size_t>(i)] * g;
        }
    }

    // 0 means no tables built yet; any other n than the last one built triggers a rebuild.
    std::int32_t curblksiz = 0;
    std::vector<float> bitrev, coslut, sinlut, real, imag, InversOut;
};

// Bit patterns equal, or both NaN (C++ leaves the payload of a NaN result open).
bool SameFloat(float a, float b) {
    // Comparing bit patterns separates 0 from -0 and catches a difference in the last bit. NaNs
    // count as equal whatever their payload.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

void ExpectSameCells(const std::vector<float>& actual, const std::vector<float>& expected,
                     std::size_t count, const char* what) {
    // On failure an ASSERT here ends only this helper, not the calling test. Reporting stops after
    // five mismatches, so a wrong 2048-cell table does not flood the log.
    ASSERT_GE(actual.size(), count);
    ASSERT_GE(expected.size(), count);
    int reported = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!SameFloat(actual[i], expected[i])) {
            ADD_FAILURE() << what << "[" << i << "]: expected " << expected[i] << " (0x" << std::hex
                          << std::bit_cast<std::uint32_t>(expected[i]) << "), got " << actual[i]
                          << " (0x" << std::bit_cast<std::uint32_t>(actual[i]) << std::dec << ")";
            if (++reported == 5)
                return;
        }
}

std::vector<float> RandomBlock(std::size_t n, std::uint32_t seed, float amplitude = 1.0f) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> block(n);
    for (float& x : block)
        x = dist(gen);
    return block;
}

// Reference bins 0..n/2 in double precision. The angle uses (j*k) % n to stay within one turn: for
// n = 2048, j = 2047 and k = 1024, the product 2096128 reduces to 1024, giving angle -pi.
std::vector<std::complex<double>> DirectDFT(const std::vector<float>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> bins(n / 2 + 1);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        std::complex<double> sum;
        for (std::size_t j = 0; j < n; ++j) {
            const double angle =
                -2.0 * std::numbers::pi * static_cast<double>((j * k) % n) / static_cast<double>(n);
            sum += static_cast<double>(x[j]) * std::polar(1.0, angle);
        }
        bins[k] = sum;
    }
    return bins;
}

// Every field, to check that a refused call changed nothing.
struct Snapshot {
    // Copies every field, so a refused call that changed any cell, the length or curblksiz shows
    // up. The defaulted == compares floats by value, so 0 equals -0 and a NaN cell never equals
    // itself; the states compared here hold no NaN.
    explicit Snapshot(const tFFT& f)
        : Length(f.Length), curblksiz(f.curblksiz), bitrev(f.bitrev), coslut(f.coslut),
          sinlut(f.sinlut), real(f.real), imag(f.imag), InversOut(f.InversOut) {}
    bool operator==(const Snapshot&) const = default;
    std::int32_t Length, curblksiz;
    std::vector<float> bitrev, coslut, sinlut, real, imag, InversOut;
};

// Marks cells that must stay untouched; any write to such a cell replaces it.
constexpr float kSentinel = -12345.6789f;

} // namespace

// The size is rounded up to a power of two with 64 as the least: 65 gives 128, 1025 gives 2048,
// and 1, 0 and -100 all give 64. Every cell starts at 0, with no tables built.
TEST(FFTSizes, ConstructorWithSize) {
    struct Case {
        std::int32_t size, length;
    };
    for (const Case c : {Case{1, 64}, Case{64, 64}, Case{65, 128}, Case{2048, 2048},
                         Case{1025, 2048}, Case{0, 64}, Case{-100, 64}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        tFFT f(c.size);
        const auto length = static_cast<std::size_t>(c.length);
        EXPECT_EQ(f.Length, c.length);
        EXPECT_EQ(f.curblksiz, 0);
        EXPECT_EQ(f.bitrev, std::vector<float>(length / 2, 0.0f));
        EXPECT_EQ(f.coslut, std::vector<float>(length, 0.0f));
        EXPECT_EQ(f.sinlut, std::vector<float>(length, 0.0f));
        EXPECT_EQ(f.real, std::vector<float>(length / 2 + 1, 0.0f));
        EXPECT_EQ(f.imag, std::vector<float>(length / 2 + 1, 0.0f));
        EXPECT_EQ(f.InversOut, std::vector<float>(length, 0.0f));
    }
}

// Without a size the object reports Length 1024 but has no cells; the limits tests below show such
// an object transforms nothing.
TEST(FFTSizes, ConstructorWithoutSizeHasNoCells) {
    tFFT f;
    EXPECT_EQ(f.Length, 1024);
    EXPECT_EQ(f.curblksiz, 0);
    EXPECT_TRUE(f.bitrev.empty());
    EXPECT_TRUE(f.coslut.empty());
    EXPECT_TRUE(f.sinlut.empty());
    EXPECT_TRUE(f.real.empty());
    EXPECT_TRUE(f.imag.empty());
    EXPECT_TRUE(f.InversOut.empty());
}

// 100 rounds up to 128, and real has 128/2 + 1 = 65 cells.
TEST(FFTSizes, CreateFFTMakesASizedObject) {
    const auto f = tFFT::CreateFFT(100);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Length, 128);
    EXPECT_EQ(f->real.size(), 65u);
}

// Sizes above 2^30 are refused with std::length_error instead of being rounded.
TEST(FFTSizes, SizeAbove2To30Throws) {
    EXPECT_THROW(tFFT((1 << 30) + 1), std::length_error);
    EXPECT_THROW(tFFT(std::numeric_limits<std::int32_t>::max()), std::length_error);
}

// Pow2Size gives the least power of two not below n: 1 for n of 1 or less, capped at 2^30, so max
// int gives 2^30. Unlike the constructor it has no 64 minimum.
TEST(FFTSizes, Pow2Size) {
    struct Case {
        std::int32_t n, expected;
    };
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    for (const Case c :
         {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{1025, 2048}, Case{2048, 2048},
          Case{-7, 1}, Case{(1 << 29) + 1, 1 << 30}, Case{1 << 30, 1 << 30},
          Case{(1 << 30) + 1, 1 << 30}, Case{max, 1 << 30}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n);
        EXPECT_EQ(tFFT::Pow2Size(c.n), c.expected);
    }
}

// A transform of silence still builds the tables. bitrev must be a permutation of 0..1023 in whole
// numbers. Its first cells are the 3-bit reversals of 0..7 times 128.
TEST(FFTTables, FirstTransformBuildsThemWithTheirDrift) {
    tFFT f(2048);
    const std::vector<float> silence(2048, 0.0f);
    f.doForFFT(silence, 2048);
    EXPECT_EQ(f.curblksiz, 2048);
    const std::vector<float> start{0, 512, 256, 768, 128, 640, 384, 896};
    EXPECT_EQ(std::vector<float>(f.bitrev.begin(), f.bitrev.begin() + 8), start);
    std::vector<bool> seen(1024, false);
    for (float v : f.bitrev) {
        ASSERT_EQ(v, std::floor(v));
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1024.0f);
        seen[static_cast<std::size_t>(v)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 1024);

    EXPECT_EQ(f.coslut[0], 1.0f);
    EXPECT_EQ(f.sinlut[0], 0.0f);
    EXPECT_EQ(f.coslut[1], 0.99999529f);
    EXPECT_NEAR(f.sinlut[1], 0.0030670, 5e-8);
    // The exact values would be 0 and 0.0030680: the recurrence's step is 0.03 % short.
    EXPECT_NEAR(f.coslut[512], 0.00048, 0.00002);
    // Only the first half is checked, because doFFT's positions stay below n/2 and the split reads
    // k below H. The error must lie between 0.0008 and 0.0012, so making the tables exact would
    // fail the lower bound.
    double worst = 0.0;
    for (std::size_t i = 0; i < 1024; ++i) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / 2048.0;
        worst = std::max(worst, std::fabs(f.coslut[i] - std::cos(angle)));
        worst = std::max(worst, std::fabs(f.sinlut[i] - std::sin(angle)));
    }
    EXPECT_GT(worst, 0.0008);
    EXPECT_LT(worst, 0.0012);
}

// Each length builds into a fresh 2048-sized object, so cells above n stay 0 in both objects and
// are compared too.
TEST(FFTTables, SameAsReferenceForEveryBlockLength) {
    for (std::int32_t n = 4; n <= 2048; n *= 2) {
        SCOPED_TRACE(testing::Message() << "n " << n);
        tFFT f(2048);
        ReferenceFFT ref(2048);
        f.InitFFTtables(n);
        ref.InitFFTtables(n);
        EXPECT_EQ(f.curblksiz, n);
        ExpectSameCells(f.bitrev, ref.bitrev, 1024, "bitrev");
        ExpectSameCells(f.coslut, ref.coslut, 2048, "coslut");
        ExpectSameCells(f.sinlut, ref.sinlut, 2048, "sinlut");
    }
}

// A same-length call must skip the rebuild, which the sentinel shows. A 1024 rebuild must then
// match the reference in its first 1024 table cells and 512 bitrev cells, and leave the higher
// cells from the 2048 build unchanged.
TEST(FFTTables, RebuiltOnlyForAnotherLengthAndKeepTheHigherCells) {
    tFFT f(2048);
    const std::vector<float> block = RandomBlock(2048, 7);
    f.doForFFT(block, 2048);
    const std::vector<float> cos2048 = f.coslut;
    const std::vector<float> sin2048 = f.sinlut;
    const std::vector<float> rev2048 = f.bitrev;

    // A cell marked by hand survives a transform of the same length: nothing was rebuilt.
    f.coslut[1500] = kSentinel;
    f.doForFFT(block, 2048);
    EXPECT_EQ(f.coslut[1500], kSentinel);
    // Restored before the rebuild so the later comparison of the higher cells with the 2048 copy
    // is not spoilt.
    f.coslut[1500] = cos2048[1500];

    f.doForFFT(block, 1024);
    EXPECT_EQ(f.curblksiz, 1024);
    ReferenceFFT ref(2048);
    ref.InitFFTtables(1024);
    ExpectSameCells(f.coslut, ref.coslut, 1024, "coslut");
    ExpectSameCells(f.sinlut, ref.sinlut, 1024, "sinlut");
    ExpectSameCells(f.bitrev, ref.bitrev, 512, "bitrev");
    EXPECT_TRUE(std::equal(f.coslut.begin() + 1024, f.coslut.end(), cos2048.begin() + 1024));
    EXPECT_TRUE(std::equal(f.sinlut.begin() + 1024, f.sinlut.end(), sin2048.begin() + 1024));
    EXPECT_TRUE(std::equal(f.bitrev.begin() + 512, f.bitrev.end(), rev2048.begin() + 512));
}

// These blocks come out exact despite the drift. For the constant block, nonzero values only ever
// meet position 0, where the tables hold exactly 1 and 0, and DC is 2048 * 0.25 = 512. The
// alternating block puts 512 into the Nyquist bin, and an impulse at 0 gives 1 in every bin.
TEST(FFTTransform, ExactBlocks) {
    tFFT f(2048);
    std::vector<float> block(2048, 0.25f);
    f.doForFFT(block, 2048);
    EXPECT_EQ(f.real[0], 512.0f);
    EXPECT_EQ(f.imag[0], 0.0f);
    EXPECT_EQ(f.imag[1024], 0.0f);
    for (std::size_t k = 1; k <= 1024; ++k) {
        ASSERT_EQ(f.real[k], 0.0f) << "bin " << k;
        ASSERT_EQ(f.imag[k], 0.0f) << "bin " << k;
    }

    for (std::size_t j = 0; j < 2048; ++j)
        block[j] = j % 2 == 0 ? 0.25f : -0.25f;
    f.doForFFT(block, 2048);
    EXPECT_EQ(f.real[1024], 512.0f);
    for (std::size_t k = 0; k < 1024; ++k) {
        ASSERT_EQ(f.real[k], 0.0f) << "bin " << k;
        ASSERT_EQ(f.imag[k], 0.0f) << "bin " << k;
    }
    EXPECT_EQ(f.imag[1024], 0.0f);

    std::fill(block.begin(), block.end(), 0.0f);
    block[0] = 1.0f;
    f.doForFFT(block, 2048);
    for (std::size_t k = 0; k <= 1024; ++k) {
        ASSERT_EQ(f.real[k], 1.0f) << "bin " << k;
        ASSERT_EQ(f.imag[k], 0.0f) << "bin " << k;
    }
}

// A one-sample delay makes each bin a pure twiddle e^(-2*pi*i*k/2048), so the error is of the size
// of the table drift.
TEST(FFTTransform, DelayedImpulseWithinTheDrift) {
    tFFT f(2048);
    std::vector<float> block(2048, 0.0f);
    block[1] = 1.0f;
    f.doForFFT(block, 2048);
    double worst = 0.0;
    for (std::size_t k = 0; k <= 1024; ++k) {
        const std::complex<double> expected =
            std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / 2048.0);
        worst = std::max(worst, std::abs(std::complex<double>(f.real[k], f.imag[k]) - expected));
    }
    EXPECT_LT(worst, 0.0005);
}

// A sine of amplitude 0.5 at bin 100 of 2048 should give magnitude 0.5 * 2048 / 2 = 512 with phase
// -pi/2.
TEST(FFTTransform, SineAtAnExactBin) {
    tFFT f(2048);
    std::vector<float> block(2048);
    for (std::size_t j = 0; j < 2048; ++j)
        block[j] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * 100.0 * static_cast<double>(j) / 2048.0));
    f.doForFFT(block, 2048);
    const std::complex<double> peak(f.real[100], f.imag[100]);
    EXPECT_NEAR(std::abs(peak), 512.0, 512.0 * 1e-5);
    EXPECT_NEAR(std::arg(peak), -std::numbers::pi / 2, 0.005);
    double leak = 0.0;
    for (std::size_t k = 0; k <= 1024; ++k)
        if (k != 100)
            leak = std::max(leak, std::hypot(double{f.real[k]}, double{f.imag[k]}));
    EXPECT_LT(leak, 1.2);
    // The table drift shows as leakage; a transform with exact tables would leave none.
    EXPECT_GT(leak, 0.1);
}

// Each length gets its own block and a fresh 2048-sized object. imag[0] and imag[n/2] must be
// exactly 0, since the fix-up sets them.
TEST(FFTTransform, RandomBlocksAgainstADirectDFT) {
    for (const std::int32_t n : {2048, 1024, 64, 8, 4}) {
        SCOPED_TRACE(testing::Message() << "n " << n);
        const std::vector<float> block = RandomBlock(static_cast<std::size_t>(n), 11);
        tFFT f(2048);
        f.doForFFT(block, n);
        const auto bins = DirectDFT(block);
        // Each twiddle is within 0.001 of the exact one, so no bin can be off by more than
        // that share of the block's total magnitude.
        double total = 0.0;
        for (float x : block)
            total += std::fabs(x);
        double worst = 0.0;
        for (std::size_t k = 0; k < bins.size(); ++k)
            worst = std::max(worst, std::abs(std::complex<double>(f.real[k], f.imag[k]) - bins[k]));
        EXPECT_LT(worst, 0.001 * total);
        EXPECT_EQ(f.imag[0], 0.0f);
        EXPECT_EQ(f.imag[static_cast<std::size_t>(n / 2)], 0.0f);
    }
}

// The 1024-point complex transform never writes cell 1024, yet the split's first pair reads it.
// Values planted there must cancel in the fix-up, leaving bins within rounding of a clean
// object's.
TEST(FFTTransform, LeftoverInTheMiddleCellCancels) {
    const std::vector<float> block = RandomBlock(2048, 3);
    tFFT clean(2048);
    clean.doForFFT(block, 2048);
    tFFT used(2048);
    used.doForFFT(block, 2048);
    used.real[1024] = 3.5f;
    used.imag[1024] = -7.25f;
    used.doForFFT(block, 2048);
    for (std::size_t k = 0; k <= 1024; ++k) {
        ASSERT_NEAR(used.real[k], clean.real[k], 1e-5) << "bin " << k;
        ASSERT_NEAR(used.imag[k], clean.imag[k], 1e-5) << "bin " << k;
    }
}

// A block with a NaN leaves a NaN in the middle cell; the next clean block must not inherit it.
TEST(FFTTransform, NonFiniteLeftoverDoesNotSpoilTheNextTransform) {
    // inf - inf and any arithmetic on NaN yield NaN, so subtraction cannot cancel such a leftover.
    // Exact agreement holds only if the leftover never reaches a bin.
    const std::vector<float> block = RandomBlock(2048, 5);
    tFFT clean(2048);
    clean.doForFFT(block, 2048);
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        tFFT used(2048);
        std::vector<float> spoilt = block;
        spoilt[17] = bad;
        used.doForFFT(spoilt, 2048);
        ASSERT_FALSE(std::isfinite(used.real[1024]) && std::isfinite(used.imag[1024]));
        used.doForFFT(block, 2048);
        for (std::size_t k = 0; k <= 1024; ++k) {
            ASSERT_EQ(used.real[k], clean.real[k]) << "bin " << k;
            ASSERT_EQ(used.imag[k], clean.imag[k]) << "bin " << k;
        }
    }
}

// doInvFFT works from the bins doForFFT left in real and imag, so both calls use the same n.
TEST(FFTTransform, InverseGivesTheBlockBack) {
    const std::vector<float> block = RandomBlock(1024, 5);
    tFFT f(2048);
    f.doForFFT(block, 1024);
    f.doInvFFT(1024);
    for (std::size_t j = 0; j < 1024; ++j)
        ASSERT_NEAR(f.InversOut[j], block[j], 0.01) << "sample " << j;
}

// A 1024 block uses cells 0..512 only. The second pass runs with the first pass's leftover in cell
// 512, and still nothing above it changes. Cell 512 is the Nyquist bin, so its imaginary part is
// 0.
TEST(FFTCells, ShorterBlockTouchesNothingAboveItsMiddle) {
    tFFT f(2048);
    const std::vector<float> block = RandomBlock(2048, 9);
    f.doForFFT(block, 2048);
    for (std::size_t k = 513; k <= 1024; ++k) {
        f.real[k] = kSentinel;
        f.imag[k] = kSentinel;
    }
    for (int pass = 0; pass < 2; ++pass) {
        f.doForFFT(block, 1024);
        for (std::size_t k = 513; k <= 1024; ++k) {
            ASSERT_EQ(f.real[k], kSentinel) << "cell " << k;
            ASSERT_EQ(f.imag[k], kSentinel) << "cell " << k;
        }
    }
    EXPECT_EQ(f.imag[512], 0.0f);
}

TEST(FFTCells, FreshObjectKeepsItsHigherCellsAtZero) {
    // The response plot relies on it: cells 513 up of its 2048-sized object stay 0.
    tFFT f(2048);
    f.doForFFT(RandomBlock(1024, 4), 1024);
    for (std::size_t k = 513; k <= 1024; ++k) {
        ASSERT_EQ(f.real[k], 0.0f);
        ASSERT_EQ(f.imag[k], 0.0f);
    }
}

// doFFT takes spans here. Its twiddle positions are measured in steps of 2*pi/(2 * points), so the
// tables are built for twice the point count.
TEST(FFTCells, ComplexTransformStaysInsideItsArrays) {
    // Sentinels before and after the points given to doFFT.
    constexpr std::size_t kGuard = 16;
    constexpr std::int32_t kPoints = 1024;
    tFFT f(2048);
    f.InitFFTtables(2 * kPoints);
    std::vector<float> re = RandomBlock(kPoints + 2 * kGuard, 1);
    std::vector<float> im = RandomBlock(kPoints + 2 * kGuard, 2);
    for (std::size_t i = 0; i < kGuard; ++i) {
        re[i] = im[i] = kSentinel;
        re[kGuard + kPoints + i] = im[kGuard + kPoints + i] = kSentinel;
    }
    f.doFFT(std::span(re).subspan(kGuard, kPoints), std::span(im).subspan(kGuard, kPoints),
            kPoints);
    for (std::size_t i = 0; i < kGuard; ++i) {
        EXPECT_EQ(re[i], kSentinel);
        EXPECT_EQ(im[i], kSentinel);
        EXPECT_EQ(re[kGuard + kPoints + i], kSentinel);
        EXPECT_EQ(im[kGuard + kPoints + i], kSentinel);
    }
}

// Each case starts from a 1024 transform, so curblksiz is set and the cells are not all zero.
// doForFFT must refuse n of 0, 2, 3, 1000, -8 and 4096 (above Length), and a block shorter than n.
// InitFFTtables and doInvFFT, which take no samples, are checked with the same n.
TEST(FFTLimits, RefusedCallsChangeNothing) {
    const std::vector<float> block = RandomBlock(4096, 8);
    struct Case {
        const char* name;
        std::int32_t n;
        std::size_t samples;
    };
    for (const Case c :
         {Case{"zero", 0, 4096}, Case{"two", 2, 4096}, Case{"three", 3, 4096},
          Case{"not a power of two", 1000, 4096}, Case{"negative", -8, 4096},
          Case{"above Length", 4096, 4096}, Case{"fewer samples than n", 2048, 2047}}) {
        SCOPED_TRACE(c.name);
        tFFT f(2048);
        f.doForFFT(block, 1024);
        const Snapshot before(f);
        f.doForFFT(std::span(block).first(c.samples), c.n);
        EXPECT_TRUE(Snapshot(f) == before);
        if (c.samples == 4096) {
            f.InitFFTtables(c.n);
            EXPECT_TRUE(Snapshot(f) == before);
            f.doInvFFT(c.n);
            EXPECT_TRUE(Snapshot(f) == before);
        }
    }
}

// With no cells, every call must leave the object equal to a new default one.
TEST(FFTLimits, ObjectWithoutSizeTransformsNothing) {
    tFFT f;
    const std::vector<float> block = RandomBlock(1024, 8);
    f.doForFFT(block, 1024);
    f.InitFFTtables(1024);
    f.doInvFFT(1024);
    EXPECT_TRUE(Snapshot(f) == Snapshot(tFFT()));
}

// With tables built for 1024, doFFT must accept only N = 512, half the built length, with arrays
// at least N long. An object whose tables were never built refuses even that.
TEST(FFTLimits, ComplexTransformRefusesAWrongCount) {
    tFFT f(2048);
    f.InitFFTtables(1024);
    struct Case {
        const char* name;
        std::int32_t N;
        std::size_t cells;
    };
    for (const Case c : {Case{"not half the block", 256, 1024}, Case{"zero", 0, 1024},
                         Case{"negative", -512, 1024}, Case{"arrays too short", 512, 511}}) {
        SCOPED_TRACE(c.name);
        std::vector<float> re = RandomBlock(c.cells, 1);
        std::vector<float> im = RandomBlock(c.cells, 2);
        const std::vector<float> re0 = re;
        const std::vector<float> im0 = im;
        f.doFFT(re, im, c.N);
        EXPECT_EQ(re, re0);
        EXPECT_EQ(im, im0);
    }
    tFFT unbuilt(2048);
    std::vector<float> re = RandomBlock(512, 1);
    const std::vector<float> re0 = re;
    std::vector<float> im = re;
    unbuilt.doFFT(re, im, 512);
    EXPECT_EQ(re, re0);
}

// The four-at-a-time stages and split must give the one-at-a-time transform's every bit.
TEST(FFTReference, ForwardTransformsBitForBit) {
    tFFT f(2048);
    ReferenceFFT ref(2048);
    std::uint32_t seed = 100;
    // Lengths change on purpose: the rebuilds and the cells they leave behind must agree too.
    for (const std::int32_t n : {2048, 2048, 1024, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048}) {
        SCOPED_TRACE(testing::Message() << "n " << n);
        const std::vector<float> block = RandomBlock(static_cast<std::size_t>(n), ++seed, 4.0f);
        f.doForFFT(block, n);
        ref.doForFFT(block.data(), n);
        // 1025 cells cover bins up to 1024 even for n = 4, where cells 3 and up hold only what
        // earlier transforms left.
        ExpectSameCells(f.real, ref.real, 1025, "real");
        ExpectSameCells(f.imag, ref.imag, 1025, "imag");
    }
}

// Each case gets fresh objects, so every leftover cell starts at 0. The index (j*7 + j/3) % size
// scatters the few values irregularly over the block. For "negative zeros" every sample is -0, so
// the sign of each zero bin is checked bit for bit.
TEST(FFTReference, AwkwardValuesBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        std::vector<float> values;
    };
    const std::vector<Case> cases{
        {"negative zeros", {-0.0f}},
        {"signed zeros", {0.0f, -0.0f, -0.0f, 0.0f, -0.0f}},
        {"subnormals", {tiny, -tiny, 3 * tiny, 1e-40f, -2e-39f, 0.0f}},
        {"huge", {huge, -huge, huge * 0.5f, 1e30f}},
        {"infinities", {inf, 1.0f, -inf, 0.0f}},
        {"NaN", {std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::int32_t n : {2048, 1024, 16, 4}) {
            SCOPED_TRACE(testing::Message() << "n " << n);
            std::vector<float> block(static_cast<std::size_t>(n));
            for (std::size_t j = 0; j < block.size(); ++j)
                block[j] = c.values[(j * 7 + j / 3) % c.values.size()];
            tFFT f(2048);
            ReferenceFFT ref(2048);
            f.doForFFT(block, n);
            ref.doForFFT(block.data(), n);
            ExpectSameCells(f.real, ref.real, 1025, "real");
            ExpectSameCells(f.imag, ref.imag, 1025, "imag");
        }
    }
}

// Points run from 2 to 1024, each with tables built for 2 * points. Both transforms start from
// identical copies, so any differing bit comes from the kernel.
TEST(FFTReference, ComplexTransformBitForBit) {
    for (const std::int32_t points : {2, 4, 8, 16, 32, 256, 512, 1024}) {
        SCOPED_TRACE(testing::Message() << "points " << points);
        tFFT f(2048);
        ReferenceFFT ref(2048);
        f.InitFFTtables(2 * points);
        ref.InitFFTtables(2 * points);
        std::vector<float> re = RandomBlock(static_cast<std::size_t>(points), 21);
        std::vector<float> im = RandomBlock(static_cast<std::size_t>(points), 22);
        std::vector<float> refRe = re;
        std::vector<float> refIm = im;
        f.doFFT(re, im, points);
        ref.doFFT(refRe.data(), refIm.data(), points);
        ExpectSameCells(re, refRe, re.size(), "re");
        ExpectSameCells(im, refIm, im.size(), "im");
    }
}

// doInvFFT works in place, so real and imag are compared after it as well as InversOut.
TEST(FFTReference, InverseTransformBitForBit) {
    for (const std::int32_t n : {2048, 1024, 8, 4}) {
        SCOPED_TRACE(testing::Message() << "n " << n);
        const std::vector<float> block = RandomBlock(static_cast<std::size_t>(n), 31);
        tFFT f(2048);
        ReferenceFFT ref(2048);
        f.doForFFT(block, n);
        ref.doForFFT(block.data(), n);
        f.doInvFFT(n);
        ref.doInvFFT(n);
        ExpectSameCells(f.InversOut, ref.InversOut, static_cast<std::size_t>(n), "InversOut");
        ExpectSameCells(f.real, ref.real, 1025, "real");
        ExpectSameCells(f.imag, ref.imag, 1025, "imag");
    }
}
