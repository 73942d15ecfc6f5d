// The spectrum: the analysis (window, magnitudes, stretch) and, against the recording back end,
// the bars and the frequency readout.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/soft_line.h"
#include "app/spectrum.h"
#include "platform/gfx/recording_backend.h"
#include "units/fast_sin.h"
#include "units/numeric.h"

namespace {

using Kind = RecordingBackend::Kind;
using Block = std::array<float, 2048>;

// Runs the analysis with the window switched as asked and puts the flag back.
void Analyse(Block& block, int window) {
    const std::int32_t kept = G::Windowfft;
    G::Windowfft = window;
    AnalyseSpectrum(block.data(), static_cast<int>(block.size()));
    G::Windowfft = kept;
}

TEST(AnalyseSpectrum, SilenceStaysUnstretchedZero) {
    for (const int window : {0, 1}) {
        SCOPED_TRACE("window " + std::to_string(window));
        Block block{};
        Analyse(block, window);
        for (std::size_t i = 0; i < block.size(); ++i) {
            ASSERT_EQ(block[i], 0.0f) << "cell " << i;
        }
    }
}

TEST(AnalyseSpectrum, WindowOffTransformsTheBlockUnchanged) {
    // A constant 0.25: bin 0 is 512 and every other bin 0, stretched to 230 and 0; the second
    // half of the block is left as it was.
    Block block;
    block.fill(0.25f);
    Analyse(block, 0);
    EXPECT_EQ(block[0], 230.0f);
    for (std::size_t i = 1; i < 1024; ++i) {
        ASSERT_EQ(block[i], 0.0f) << "cell " << i;
    }
    for (std::size_t i = 1024; i < 2048; ++i) {
        ASSERT_EQ(block[i], 0.25f) << "cell " << i;
    }
}

TEST(AnalyseSpectrum, HannAngleAccumulatesInA32BitFloat) {
    // The second half of a block of ones keeps its window weights.
    std::vector<float> expected(2048);
    std::vector<float> exactAngle(2048);
    float angle = 0.0f;
    for (int i = 0; i < 2048; ++i) {
        expected[i] = static_cast<float>((1.0 - FastCos(angle)) * 0.5);
        exactAngle[i] = static_cast<float>(
            (1.0 - FastCos(static_cast<float>(i * 6.283185307179586 / 2048.0))) * 0.5);
        if (i == 1024) {
            EXPECT_EQ(angle, 3.1416006f);
        }
        angle = static_cast<float>(static_cast<double>(angle) + 6.283185307179586 / 2048.0);
    }
    Block block;
    block.fill(1.0f);
    Analyse(block, 1);
    int differFromExactAngle = 0;
    for (int i = 1024; i < 2048; ++i) {
        ASSERT_EQ(block[i], expected[i]) << "cell " << i;
        EXPECT_NEAR(block[i], 0.5 - 0.5 * std::cos(i * 6.283185307179586 / 2048.0), 0.0002);
        differFromExactAngle += block[i] != exactAngle[i] ? 1 : 0;
    }
    // The drift shows: i * 2 pi / len would give other weights.
    EXPECT_GT(differFromExactAngle, 100);
    EXPECT_NEAR(block[1024], 1.0f, 1e-6);
}

TEST(AnalyseSpectrum, StretchMapsSmallestToZeroAndLargestTo230) {
    // A sine at bin 128 with the window off: one strong bin, the rest near 0.
    Block block;
    for (int i = 0; i < 2048; ++i) {
        block[i] = static_cast<float>(0.5 * std::sin(6.283185307179586 * 128.0 * i / 2048.0));
    }
    Analyse(block, 0);
    const auto first = block.begin();
    const auto last = block.begin() + 1024;
    EXPECT_EQ(*std::min_element(first, last), 0.0f);
    EXPECT_EQ(*std::max_element(first, last), 230.0f);
    EXPECT_EQ(std::max_element(first, last) - first, 128);
}

TEST(AnalyseSpectrum, StretchStartsFrom99WhenEveryMagnitudeIsAbove) {
    // 200 at sample 0 and 100 at sample 1: bin k has |200 + 100 e^(-i pi k / 1024)|, from 300
    // at bin 0 down to just above 100 near bin 1023, so no bin comes out 0.
    Block block{};
    block[0] = 200.0f;
    block[1] = 100.0f;
    Analyse(block, 0);
    EXPECT_EQ(block[0], 230.0f);
    const float smallest = *std::min_element(block.begin(), block.begin() + 1024);
    EXPECT_GT(smallest, 0.0f);
    // (m - 99) / (300 - 99) * 230 for the magnitude m of about 100 at the top bin.
    EXPECT_NEAR(smallest, 230.0 / 201.0, 0.01);
}

TEST(AnalyseSpectrum, SmallMagnitudesAreNotStretched) {
    // An impulse of 0.5 gives 0.5 in every bin: at most 1, so it stays as it is.
    Block block{};
    block[0] = 0.5f;
    Analyse(block, 0);
    for (std::size_t i = 0; i < 1024; ++i) {
        ASSERT_EQ(block[i], 0.5f) << "cell " << i;
    }
}

class SpectrumDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDrawState(DrawState{});
        SetLogicalResolution(1024.0f, 800.0f);
        SetDrawBackend(&recorder);
        keptBuffer = SpecBuffer;
        SpecBuffer.fill(0.0f);
        keptMX = MX;
        keptMY = MY;
    }
    void TearDown() override {
        SetDrawBackend(nullptr);
        SpecBuffer = keptBuffer;
        MX = keptMX;
        MY = keptMY;
    }

    std::vector<RecordingBackend::Call> Of(Kind kind) const {
        std::vector<RecordingBackend::Call> out;
        for (const auto& call : recorder.calls) {
            if (call.kind == kind) {
                out.push_back(call);
            }
        }
        return out;
    }
    // The bar drawn at x, or null.
    const RecordingBackend::Call* BarAt(float x) const {
        for (const auto& call : recorder.calls) {
            if (call.kind == Kind::Image && call.x1 == x) {
                return &call;
            }
        }
        return nullptr;
    }
    // The fractional bin the bar at x reads.
    static float PosOf(int i) {
        const float ratio = static_cast<float>(i) / 1024.0f;
        return static_cast<float>(std::pow(static_cast<double>(ratio), 3.0)) * 1024.0f;
    }
    // A bar reading between bins k and k + 1 with the fraction near 0.5.
    static int BarNearHalfBin(int minimumBin) {
        for (int i = 3; i < 1024; i += 2) {
            const float pos = PosOf(i);
            const float fraction = pos - std::floor(pos);
            if (pos >= static_cast<float>(minimumBin) && fraction > 0.4f && fraction < 0.6f) {
                return i;
            }
        }
        return -1;
    }

    void ExpectLeavesWhiteAlphaOne() const {
        int r = 0;
        int g = 0;
        int b = 0;
        GetDrawColour(r, g, b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 255);
        EXPECT_EQ(b, 255);
        EXPECT_EQ(GetDrawAlpha(), 1.0f);
    }

    RecordingBackend recorder;
    std::array<float, 2048> keptBuffer{};
    std::int32_t keptMX = 0;
    std::int32_t keptMY = 0;
};

TEST_F(SpectrumDrawTest, SilenceDraws511BarsOfHeightZero) {
    SetDrawAlpha(0.3f);
    DrawSpectrumBars();
    const auto bars = Of(Kind::Image);
    ASSERT_EQ(bars.size(), 511u);
    EXPECT_TRUE(Of(Kind::Rect).empty());
    for (std::size_t n = 0; n < bars.size(); ++n) {
        const auto& bar = bars[n];
        SCOPED_TRACE("bar " + std::to_string(n));
        EXPECT_EQ(bar.x1, static_cast<float>(3 + 2 * n));
        EXPECT_EQ(bar.y1, 790.0f);
        EXPECT_EQ(bar.image, LineImage().get());
        EXPECT_EQ(bar.state.scaleX, 0.0f);
        EXPECT_EQ(bar.state.r, 0);
        EXPECT_EQ(bar.state.g, 255);
        EXPECT_EQ(bar.state.b, 0);
        EXPECT_EQ(bar.state.alpha, 0.999f);
    }
    ExpectLeavesWhiteAlphaOne();
}

TEST_F(SpectrumDrawTest, FlatSpectrumHeightsAndTheCap) {
    // The interpolation of equal cells gives exactly their value, so every bar reads it.
    struct Case {
        float value;
        float height;
        bool dot;
    };
    const Case cases[] = {
        {1.0f, 0.0f, false},     {1.34f, 1.0f, false},   {230.0f, 172.0f, false},
        {254.0f, 190.0f, false}, {255.0f, 190.0f, true}, {300.0f, 190.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("every cell " + std::to_string(c.value));
        recorder.calls.clear();
        SpecBuffer.fill(c.value);
        DrawSpectrumBars();
        const auto bars = Of(Kind::Image);
        const auto dots = Of(Kind::Rect);
        ASSERT_EQ(bars.size(), 511u);
        ASSERT_EQ(dots.size(), c.dot ? 511u : 0u);
        const int vi = static_cast<int>(c.value * 0.75f);
        for (std::size_t n = 0; n < bars.size(); ++n) {
            ASSERT_EQ(bars[n].state.scaleX, c.height) << "bar " << n;
            ASSERT_EQ(bars[n].state.rotation, c.height == 0.0f ? 0.0f : -90.0f);
            if (c.dot) {
                ASSERT_EQ(dots[n].x1, bars[n].x1);
                ASSERT_EQ(dots[n].y1, static_cast<float>(790 - vi));
            }
        }
    }
}

TEST_F(SpectrumDrawTest, OvershootIsCappedAt190WithADotAtTheTrueHeight) {
    const int i = BarNearHalfBin(4);
    ASSERT_GT(i, 0);
    const int k = static_cast<int>(PosOf(i));
    SpecBuffer[k] = 230.0f;
    SpecBuffer[k + 1] = 230.0f;
    const float v = CubicInterp(std::span<const float>(SpecBuffer), 1024, PosOf(i)) * 0.75f;
    const int vi = static_cast<int>(v);
    ASSERT_GT(vi, 190) << "bar " << i;

    DrawSpectrumBars();
    const float x = static_cast<float>(i);
    const RecordingBackend::Call* dot = nullptr;
    std::size_t dotIndex = 0;
    for (std::size_t n = 0; n < recorder.calls.size(); ++n) {
        if (recorder.calls[n].kind == Kind::Rect && recorder.calls[n].x1 == x) {
            dot = &recorder.calls[n];
            dotIndex = n;
        }
    }
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->y1, static_cast<float>(790 - vi));
    EXPECT_EQ(dot->x2, 1.0f);
    EXPECT_EQ(dot->y2, 1.0f);
    EXPECT_EQ(dot->state.g, 255);
    EXPECT_EQ(dot->state.alpha, 0.999f);
    // The dot comes first, then the capped bar with its top at 600.
    ASSERT_LT(dotIndex + 1, recorder.calls.size());
    const auto& bar = recorder.calls[dotIndex + 1];
    EXPECT_EQ(bar.kind, Kind::Image);
    EXPECT_EQ(bar.x1, x);
    EXPECT_EQ(bar.y1, 790.0f);
    EXPECT_EQ(bar.state.scaleX, 190.0f);
    EXPECT_EQ(bar.state.rotation, -90.0f);
}

TEST_F(SpectrumDrawTest, UndershootDrawsTheBarDownwards) {
    // Between two zeros before a steep peak the curve dips below 0.
    const int i = BarNearHalfBin(4);
    ASSERT_GT(i, 0);
    const int k = static_cast<int>(PosOf(i));
    SpecBuffer[k + 2] = 230.0f;
    const float v = CubicInterp(std::span<const float>(SpecBuffer), 1024, PosOf(i)) * 0.75f;
    const int vi = static_cast<int>(v);
    ASSERT_LT(vi, 0);

    DrawSpectrumBars();
    const auto* bar = BarAt(static_cast<float>(i));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->state.scaleX, static_cast<float>(-vi));
    EXPECT_EQ(bar->state.rotation, 90.0f);
}

TEST_F(SpectrumDrawTest, AFarDownwardBarStillPointsDownwards) {
    // vi just above -2^31: base - vi lies beyond the 32-bit range, and a 32-bit subtraction
    // would wrap round into an upward bar.
    SpecBuffer.fill(-2863310848.0f);
    const float v = CubicInterp(std::span<const float>(SpecBuffer), 1024, PosOf(1023)) * 0.75f;
    ASSERT_LT(v, -2147482857.0f);
    ASSERT_GT(v, -2147483392.0f);

    DrawSpectrumBars();
    const auto* bar = BarAt(1023.0f);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->y1, 790.0f);
    EXPECT_EQ(bar->state.rotation, 90.0f);
    EXPECT_GT(bar->state.scaleX, 2147482857.0f);
}

TEST_F(SpectrumDrawTest, BarsReadingANaNDrawNothing) {
    SpecBuffer.fill(std::numeric_limits<float>::quiet_NaN());
    DrawSpectrumBars();
    EXPECT_TRUE(recorder.calls.empty());
    ExpectLeavesWhiteAlphaOne();

    recorder.calls.clear();
    SpecBuffer.fill(0.0f);
    SpecBuffer[128] = std::numeric_limits<float>::quiet_NaN();
    DrawSpectrumBars();
    // Bars 511 and 513 read bins 127.25 and 128.75, through cells 126..130.
    EXPECT_EQ(BarAt(511.0f), nullptr);
    EXPECT_EQ(BarAt(513.0f), nullptr);
    EXPECT_NE(BarAt(509.0f), nullptr);
    EXPECT_NE(BarAt(3.0f), nullptr);
    EXPECT_NE(BarAt(1023.0f), nullptr);
    for (const auto& call : recorder.calls) {
        ASSERT_TRUE(std::isfinite(call.x1) && std::isfinite(call.y1) &&
                    std::isfinite(call.state.scaleX));
    }
}

TEST_F(SpectrumDrawTest, ReadoutNumbers) {
    struct Case {
        std::int32_t mx;
        const char* text;
        float x;
    };
    const Case cases[] = {{0, "0hz", 0.0f},          {100, "21hz", 100.0f},
                          {512, "2756hz", 512.0f},   {963, "18340hz", 963.0f},
                          {1000, "20536hz", 964.0f}, {1024, "22050hz", 964.0f}};
    MY = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE("MX " + std::to_string(c.mx));
        recorder.calls.clear();
        MX = c.mx;
        DrawSpectrumReadout();
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].kind, Kind::Text);
        EXPECT_EQ(recorder.calls[0].text, c.text);
        EXPECT_EQ(recorder.calls[0].x1, c.x);
        EXPECT_EQ(recorder.calls[0].y1, 680.0f);
    }
}

TEST_F(SpectrumDrawTest, ReadoutOnlyBelow600AndNeverAbove601) {
    SetDrawColour(12, 34, 56);
    SetDrawAlpha(0.5f);
    MX = 512;
    struct Case {
        std::int32_t my;
        bool shown;
        float y;
    };
    const Case cases[] = {{0, false, 0.0f},    {600, false, 0.0f},  {601, true, 601.0f},
                          {620, true, 601.0f}, {621, true, 601.0f}, {622, true, 602.0f},
                          {700, true, 680.0f}, {799, true, 779.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("MY " + std::to_string(c.my));
        recorder.calls.clear();
        MY = c.my;
        DrawSpectrumReadout();
        ASSERT_EQ(recorder.calls.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(recorder.calls[0].y1, c.y);
            // In the colour and alpha in force.
            EXPECT_EQ(recorder.calls[0].state.r, 12);
            EXPECT_EQ(recorder.calls[0].state.alpha, 0.5f);
        }
    }
}

} // namespace
