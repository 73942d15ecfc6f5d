// tFFT: table build by the fast sine's recurrence, the radix-2 stages and the real-signal split.
// The stages and the split run four butterflies at a time; every element goes through the same
// float operations in the same order as one butterfly at a time, so the results are the same to
// the bit. Within a stage, and within the split, no two butterflies share a cell, so their order
// does not matter.
#include "units/fft.h"

#include <cmath>

#include <emmintrin.h>

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "units/fast_sin.h"

namespace {

constexpr std::int32_t kLargestSize = 1 << 30;
// The block's counters and indices are floats, which count exactly only up to 2^24.
constexpr std::int32_t kLargestBlock = 1 << 24;

// Multiplies (A, B) = point b by e^(-i theta) = c - i s, then point b = a - product and
// point a = a + product.
inline void Butterfly(float& ra, float& ia, float& rb, float& ib, float c, float s) {
    const float A = rb;
    const float B = ib;
    const float D = A * c + B * s;
    rb = ra - D;
    ra = ra + D;
    ib = (ia + A * s) - B * c;
    ia = (ia + B * c) - A * s;
}

inline void Butterfly4(__m128& ra, __m128& ia, __m128& rb, __m128& ib, __m128 c, __m128 s) {
    const __m128 A = rb;
    const __m128 B = ib;
    const __m128 D = _mm_add_ps(_mm_mul_ps(A, c), _mm_mul_ps(B, s));
    rb = _mm_sub_ps(ra, D);
    ra = _mm_add_ps(ra, D);
    const __m128 As = _mm_mul_ps(A, s);
    const __m128 Bc = _mm_mul_ps(B, c);
    ib = _mm_sub_ps(_mm_add_ps(ia, As), Bc);
    ia = _mm_sub_ps(_mm_add_ps(ia, Bc), As);
}

// Twiddles of the spans 1, 2 and 4, which mix only points inside each aligned group of eight.
struct FirstTwiddles {
    __m128 c1, s1, c2, s2, c4, s4;
};

FirstTwiddles LoadFirstTwiddles(const float* tc, const float* ts) {
    return {_mm_set1_ps(tc[0]),
            _mm_set1_ps(ts[0]),
            _mm_setr_ps(tc[1], tc[2], tc[1], tc[2]),
            _mm_setr_ps(ts[1], ts[2], ts[1], ts[2]),
            _mm_loadu_ps(tc + 3),
            _mm_loadu_ps(ts + 3)};
}

// Spans 1, 2 and 4 on eight points, given as the even points (ra, ia) and the odd ones (rb, ib);
// stores them in order at re and im.
inline void FirstThreeStages(__m128 ra, __m128 ia, __m128 rb, __m128 ib, const FirstTwiddles& w,
                             float* re, float* im) {
    Butterfly4(ra, ia, rb, ib, w.c1, w.s1);
    // Points 0 1 4 5 against 2 3 6 7.
    __m128 lo = _mm_unpacklo_ps(ra, rb);
    __m128 hi = _mm_unpackhi_ps(ra, rb);
    ra = _mm_movelh_ps(lo, hi);
    rb = _mm_movehl_ps(hi, lo);
    lo = _mm_unpacklo_ps(ia, ib);
    hi = _mm_unpackhi_ps(ia, ib);
    ia = _mm_movelh_ps(lo, hi);
    ib = _mm_movehl_ps(hi, lo);
    Butterfly4(ra, ia, rb, ib, w.c2, w.s2);
    // Points 0 1 2 3 against 4 5 6 7.
    __m128 a = _mm_movelh_ps(ra, rb);
    __m128 b = _mm_movehl_ps(rb, ra);
    ra = a;
    rb = b;
    a = _mm_movelh_ps(ia, ib);
    b = _mm_movehl_ps(ib, ia);
    ia = a;
    ib = b;
    Butterfly4(ra, ia, rb, ib, w.c4, w.s4);
    _mm_storeu_ps(re, ra);
    _mm_storeu_ps(re + 4, rb);
    _mm_storeu_ps(im, ia);
    _mm_storeu_ps(im + 4, ib);
}

// Two samples data[i], data[i + 1] into the low or high half of a vector.
inline __m128 LoadPair(__m128 v, const float* p) {
    return _mm_loadl_pi(v, reinterpret_cast<const __m64*>(p));
}
inline __m128 LoadPairHigh(__m128 v, const float* p) {
    return _mm_loadh_pi(v, reinterpret_cast<const __m64*>(p));
}

// The spans l and 2l in one pass over four points l apart.
void TwoStages(float* re, float* im, std::int32_t points, std::int32_t l, const float* tc,
               const float* ts) {
    const float* c1 = tc + (l - 1);
    const float* s1 = ts + (l - 1);
    const float* c2 = tc + (2 * l - 1);
    const float* s2 = ts + (2 * l - 1);
    for (std::int32_t base = 0; base < points; base += 4 * l) {
        float* r = re + base;
        float* m = im + base;
        for (std::int32_t j = 0; j < l; j += 4) {
            __m128 r0 = _mm_loadu_ps(r + j);
            __m128 r1 = _mm_loadu_ps(r + j + l);
            __m128 r2 = _mm_loadu_ps(r + j + 2 * l);
            __m128 r3 = _mm_loadu_ps(r + j + 3 * l);
            __m128 i0 = _mm_loadu_ps(m + j);
            __m128 i1 = _mm_loadu_ps(m + j + l);
            __m128 i2 = _mm_loadu_ps(m + j + 2 * l);
            __m128 i3 = _mm_loadu_ps(m + j + 3 * l);
            const __m128 c = _mm_loadu_ps(c1 + j);
            const __m128 s = _mm_loadu_ps(s1 + j);
            Butterfly4(r0, i0, r1, i1, c, s);
            Butterfly4(r2, i2, r3, i3, c, s);
            Butterfly4(r0, i0, r2, i2, _mm_loadu_ps(c2 + j), _mm_loadu_ps(s2 + j));
            Butterfly4(r1, i1, r3, i3, _mm_loadu_ps(c2 + j + l), _mm_loadu_ps(s2 + j + l));
            _mm_storeu_ps(r + j, r0);
            _mm_storeu_ps(r + j + l, r1);
            _mm_storeu_ps(r + j + 2 * l, r2);
            _mm_storeu_ps(r + j + 3 * l, r3);
            _mm_storeu_ps(m + j, i0);
            _mm_storeu_ps(m + j + l, i1);
            _mm_storeu_ps(m + j + 2 * l, i2);
            _mm_storeu_ps(m + j + 3 * l, i3);
        }
    }
}

void OneStage(float* re, float* im, std::int32_t points, std::int32_t l, const float* tc,
              const float* ts) {
    const float* c1 = tc + (l - 1);
    const float* s1 = ts + (l - 1);
    for (std::int32_t base = 0; base < points; base += 2 * l) {
        float* r = re + base;
        float* m = im + base;
        for (std::int32_t j = 0; j < l; j += 4) {
            __m128 r0 = _mm_loadu_ps(r + j);
            __m128 r1 = _mm_loadu_ps(r + j + l);
            __m128 i0 = _mm_loadu_ps(m + j);
            __m128 i1 = _mm_loadu_ps(m + j + l);
            Butterfly4(r0, i0, r1, i1, _mm_loadu_ps(c1 + j), _mm_loadu_ps(s1 + j));
            _mm_storeu_ps(r + j, r0);
            _mm_storeu_ps(r + j + l, r1);
            _mm_storeu_ps(m + j, i0);
            _mm_storeu_ps(m + j + l, i1);
        }
    }
}

// Every stage one butterfly at a time, for blocks too short for groups of eight.
void ScalarStages(float* re, float* im, std::int32_t points, const float* tc, const float* ts) {
    for (std::int32_t l = 1; l < points; l += l)
        for (std::int32_t base = 0; base < points; base += 2 * l)
            for (std::int32_t j = 0; j < l; ++j)
                Butterfly(re[base + j], im[base + j], re[base + j + l], im[base + j + l],
                          tc[l - 1 + j], ts[l - 1 + j]);
}

// The spans from 8 on, two at a time while two remain.
void LaterStages(float* re, float* im, std::int32_t points, const float* tc, const float* ts) {
    std::int32_t l = 8;
    for (; 4 * l <= points; l *= 4)
        TwoStages(re, im, points, l, tc, ts);
    if (2 * l <= points)
        OneStage(re, im, points, l, tc, ts);
}

// Separates the spectra of the even and odd samples for one pair of cells k < K = H - k.
inline void SplitPair(float* re, float* im, std::int32_t k, std::int32_t K, float c, float s) {
    const float A = re[k] + re[K];
    const float T = im[k] + im[K];
    const float O = re[k] - re[K];
    const float t = im[k];
    const float u = im[K];
    re[k] = ((c * T + A) - s * O) * 0.5f;
    im[k] = ((t - u) - (O * c + T * s)) * 0.5f;
    re[K] = A - re[k];
    im[K] = (u + im[k]) - t;
}

inline __m128 Reverse(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3));
}

} // namespace

tFFT::tFFT() = default;

tFFT::tFFT(std::int32_t size) {
    if (size > kLargestSize)
        throw std::length_error("tFFT: size above 2^30");
    Length = Pow2Size(std::max(size, std::int32_t{64}));
    const auto length = static_cast<std::size_t>(Length);
    bitrev.assign(length / 2, 0.0f);
    coslut.assign(length, 0.0f);
    sinlut.assign(length, 0.0f);
    real.assign(length / 2 + 1, 0.0f);
    imag.assign(length / 2 + 1, 0.0f);
    InversOut.assign(length, 0.0f);
    packIndex.assign(length / 2, 0);
    stageCos.assign(length / 2, 0.0f);
    stageSin.assign(length / 2, 0.0f);
}

std::shared_ptr<tFFT> tFFT::CreateFFT(std::int32_t size) {
    return std::make_shared<tFFT>(size);
}

std::int32_t tFFT::Pow2Size(std::int32_t n) {
    if (n > kLargestSize)
        return kLargestSize;
    std::int32_t r = 1;
    while (r < n)
        r += r;
    return r;
}

bool tFFT::BlockFits(std::int32_t n) const {
    if (n < 4 || n > Length || n > kLargestBlock || (n & (n - 1)) != 0)
        return false;
    const auto cells = static_cast<std::size_t>(n);
    const std::size_t half = cells / 2;
    return bitrev.size() >= half && packIndex.size() >= half && stageCos.size() >= half &&
           stageSin.size() >= half && coslut.size() >= cells && sinlut.size() >= cells &&
           real.size() > half && imag.size() > half;
}

void tFFT::InitFFTtables(std::int32_t n) {
    if (n == curblksiz || !BlockFits(n))
        return;
    curblksiz = n;

    // Each pass doubles the filled part: the second half is the first plus the next lower bit.
    bitrev[0] = 0.0f;
    float a = 1.0f;
    float b = static_cast<float>(n / 4);
    do {
        const auto filled = static_cast<std::size_t>(a);
        for (std::size_t i = 0; i < filled; ++i)
            bitrev[filled + i] = bitrev[i] + b;
        b = b * 0.5f;
        a = a + a;
    } while (b >= 1.0f);

    // Second-order recurrence: t and s step by l and u, which change by m = -4 h^2 times the new
    // values. FastSin of the small seed angle is about 0.03 % short, so the tables drift (coslut
    // at a quarter turn is about 0.00048, not 0); the program's spectra have always had it.
    const float e = static_cast<float>(std::numbers::pi / static_cast<double>(n));
    const float h = static_cast<float>(FastSin(static_cast<double>(e)));
    float l = (h * h) * -2.0f;
    const float m = l + l;
    const float twoH = h + h;
    float u = static_cast<float>(static_cast<double>(twoH) * FastCos(static_cast<double>(e)));
    float t = 1.0f;
    float s = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        coslut[static_cast<std::size_t>(i)] = t;
        sinlut[static_cast<std::size_t>(i)] = s;
        t = t + l;
        s = s + u;
        l = l + m * t;
        u = u + m * s;
    }

    const std::int32_t points = n / 2;
    for (std::int32_t i = 0; i < points; ++i)
        packIndex[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(2.0f * bitrev[static_cast<std::size_t>(i)]);
    // The stage of span l reads the table at (k mod l) * N/l for the pair (k, k + l).
    for (std::int32_t span = 1; span < points; span += span)
        for (std::int32_t j = 0; j < span; ++j) {
            const auto from = static_cast<std::size_t>(j * (points / span));
            stageCos[static_cast<std::size_t>(span - 1 + j)] = coslut[from];
            stageSin[static_cast<std::size_t>(span - 1 + j)] = sinlut[from];
        }
}

void tFFT::doFFT(std::span<float> re, std::span<float> im, std::int32_t N) {
    if (N <= 0 || 2 * static_cast<std::int64_t>(N) != curblksiz || !BlockFits(curblksiz))
        return;
    const auto points = static_cast<std::size_t>(N);
    if (re.size() < points || im.size() < points)
        return;
    RunStages(re.data(), im.data(), N, nullptr);
}

// Packed samples go straight into the first three stages.
void tFFT::RunStages(float* re, float* im, std::int32_t points, const float* samples) const {
    const float* tc = stageCos.data();
    const float* ts = stageSin.data();
    const std::int32_t* from = packIndex.data();
    if (points < 8) {
        if (samples != nullptr)
            for (std::int32_t i = 0; i < points; ++i) {
                re[i] = samples[from[i]];
                im[i] = samples[from[i] + 1];
            }
        ScalarStages(re, im, points, tc, ts);
        return;
    }
    const FirstTwiddles w = LoadFirstTwiddles(tc, ts);
    for (std::int32_t p = 0; p < points; p += 8) {
        __m128 ra, ia, rb, ib;
        if (samples != nullptr) {
            const std::int32_t* f = from + p;
            // Each load brings a point's even and odd sample: (re, im) side by side.
            __m128 v02 = LoadPairHigh(LoadPair(_mm_setzero_ps(), samples + f[0]), samples + f[2]);
            __m128 v46 = LoadPairHigh(LoadPair(_mm_setzero_ps(), samples + f[4]), samples + f[6]);
            __m128 v13 = LoadPairHigh(LoadPair(_mm_setzero_ps(), samples + f[1]), samples + f[3]);
            __m128 v57 = LoadPairHigh(LoadPair(_mm_setzero_ps(), samples + f[5]), samples + f[7]);
            ra = _mm_shuffle_ps(v02, v46, _MM_SHUFFLE(2, 0, 2, 0));
            ia = _mm_shuffle_ps(v02, v46, _MM_SHUFFLE(3, 1, 3, 1));
            rb = _mm_shuffle_ps(v13, v57, _MM_SHUFFLE(2, 0, 2, 0));
            ib = _mm_shuffle_ps(v13, v57, _MM_SHUFFLE(3, 1, 3, 1));
        } else {
            const __m128 r0 = _mm_loadu_ps(re + p);
            const __m128 r1 = _mm_loadu_ps(re + p + 4);
            const __m128 i0 = _mm_loadu_ps(im + p);
            const __m128 i1 = _mm_loadu_ps(im + p + 4);
            ra = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(2, 0, 2, 0));
            rb = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(3, 1, 3, 1));
            ia = _mm_shuffle_ps(i0, i1, _MM_SHUFFLE(2, 0, 2, 0));
            ib = _mm_shuffle_ps(i0, i1, _MM_SHUFFLE(3, 1, 3, 1));
        }
        FirstThreeStages(ra, ia, rb, ib, w, re + p, im + p);
    }
    LaterStages(re, im, points, tc, ts);
}

void tFFT::doForFFT(std::span<const float> data, std::int32_t n) {
    if (!BlockFits(n) || data.size() < static_cast<std::size_t>(n))
        return;
    InitFFTtables(n);
    const std::int32_t half = n / 2;
    RunStages(real.data(), imag.data(), half, data.data());
    Split(half);
}

// Pairs (k, H - k) for k = 0..H/2 - 1; cell H/2 is left alone. The pair (0, H) reads cell H as the
// last transform left it; the fix-ups cancel it, so that real[0] = Zr[0] + Zi[0] and
// real[H] = Zr[0] - Zi[0].
void tFFT::Split(std::int32_t half) {
    float* re = real.data();
    float* im = imag.data();
    const float* c = coslut.data();
    const float* s = sinlut.data();
    // A block with a NaN or an infinity leaves one in cell H, which no later transform could
    // cancel: every spectrum after it would be spoilt. Such a left-over reads as 0.
    if (!std::isfinite(re[half]) || !std::isfinite(im[half])) {
        re[half] = 0.0f;
        im[half] = 0.0f;
    }
    SplitPair(re, im, 0, half, c[0], s[0]);
    const std::int32_t quarter = half / 2;
    const __m128 one_half = _mm_set1_ps(0.5f);
    std::int32_t k = 1;
    for (; k + 4 <= quarter; k += 4) {
        // Cells K = H - k down to H - k - 3, loaded in ascending order and turned around.
        const std::int32_t K = half - k - 3;
        const __m128 rk = _mm_loadu_ps(re + k);
        const __m128 ik = _mm_loadu_ps(im + k);
        const __m128 rK = Reverse(_mm_loadu_ps(re + K));
        const __m128 iK = Reverse(_mm_loadu_ps(im + K));
        const __m128 ck = _mm_loadu_ps(c + k);
        const __m128 sk = _mm_loadu_ps(s + k);
        const __m128 A = _mm_add_ps(rk, rK);
        const __m128 T = _mm_add_ps(ik, iK);
        const __m128 O = _mm_sub_ps(rk, rK);
        const __m128 newRk =
            _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_mul_ps(ck, T), A), _mm_mul_ps(sk, O)), one_half);
        const __m128 newIk = _mm_mul_ps(
            _mm_sub_ps(_mm_sub_ps(ik, iK), _mm_add_ps(_mm_mul_ps(O, ck), _mm_mul_ps(T, sk))),
            one_half);
        const __m128 newRK = _mm_sub_ps(A, newRk);
        const __m128 newIK = _mm_sub_ps(_mm_add_ps(iK, newIk), ik);
        _mm_storeu_ps(re + k, newRk);
        _mm_storeu_ps(im + k, newIk);
        _mm_storeu_ps(re + K, Reverse(newRK));
        _mm_storeu_ps(im + K, Reverse(newIK));
    }
    for (; k < quarter; ++k)
        SplitPair(re, im, k, half - k, c[k], s[k]);

    im[quarter] = -im[quarter];
    re[0] = re[0] - im[half];
    im[half] = 0.0f;
    re[half] = re[half] - im[0];
    im[0] = 0.0f;
}

void tFFT::doInvFFT(std::int32_t n) {
    if (!BlockFits(n) || InversOut.size() < static_cast<std::size_t>(n))
        return;
    InitFFTtables(n);
    const std::int32_t half = n / 2;
    float* re = real.data();
    float* im = imag.data();
    // Runs down to the middle cell, which meets itself: its second pair of writes wins.
    std::int32_t k = 1;
    std::int32_t K = half - 1;
    do {
        const float c = coslut[static_cast<std::size_t>(k)];
        const float s = sinlut[static_cast<std::size_t>(k)];
        const float A = re[k] + re[K];
        const float T = im[k] + im[K];
        const float O = re[K] - re[k];
        const float t = im[k];
        const float u = im[K];
        re[k] = ((c * T + A) - s * O) * 0.5f;
        im[k] = ((u - t) - (O * c + T * s)) * 0.5f;
        re[K] = A - re[k];
        im[K] = (t + im[k]) - u;
        ++k;
        --K;
    } while (K >= k);
    const float r0 = re[0];
    const float rH = re[half];
    re[0] = (rH + r0) * 0.5f;
    im[0] = (r0 - rH) * 0.5f;

    for (std::int32_t i = 0; i < half; ++i) {
        const float j = bitrev[static_cast<std::size_t>(i)];
        if (j > static_cast<float>(i)) {
            const auto other = static_cast<std::size_t>(j);
            std::swap(re[i], re[other]);
            std::swap(im[i], im[other]);
        }
    }
    RunStages(re, im, half, nullptr);

    const float g = 2.0f / static_cast<float>(n);
    for (std::int32_t i = 0; i < half; ++i) {
        InversOut[static_cast<std::size_t>(2 * i)] = re[i] * g;
        InversOut[static_cast<std::size_t>(2 * i + 1)] = im[i] * g;
    }
}
