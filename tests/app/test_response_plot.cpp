// The response plot against the recording back end: what a measurement feeds the copy, the curve
// over the middle panel, the two readouts and their limits, and the live unit left untouched.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/lua_filter.h"
#include "app/response_plot.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gui/gui.h"
#include "platform/script/script.h"
#include "units/control_values.h"
#include "units/filter_karlson.h"
#include "units/filter_null.h"

namespace {

using Kind = RecordingBackend::Kind;

// The middle panel as the control panel lays it out.
constexpr int kX = 207;
constexpr int kY = 1;
constexpr int kW = 509;
constexpr int kH = 200;

// Records every call made on it and on its copies (in a log of their own), and answers with a
// given response once the 250 lead-in zeros have passed.
class SpyFilter : public tFilter {
  public:
    struct Log {
        std::vector<float> inputs;
        int inits = 0;
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Log> copyLog = std::make_shared<Log>();
    std::vector<float> response; // outputs from the 251st call on
    bool cloneFails = false;

    void Init(float, float) override { ++log->inits; }
    float Process(float x) override {
        log->inputs.push_back(x);
        const std::size_t n = log->inputs.size() - 1;
        return n >= 250 && n - 250 < response.size() ? response[n - 250] : 0.0f;
    }
    std::shared_ptr<tFilter> Clone() const override {
        if (cloneFails) {
            return nullptr;
        }
        auto copy = std::make_shared<SpyFilter>(*this);
        copy->log = copyLog;
        return copy;
    }
};

class ResponsePlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GUI::Reset();
        GUI::AddGadget(GUI_Panel::Create(kX, kY, kW, kH, "pnlPanel3"));
        SetDrawState(DrawState{});
        SetLogicalResolution(1024.0f, 800.0f);
        SetDrawBackend(&recorder);
        keptFilter = CurrentFilter;
        MX = 0;
        MY = 0;
    }
    void TearDown() override {
        SetDrawBackend(nullptr);
        CurrentFilter = keptFilter;
        GUI::Reset();
        MX = 0;
        MY = 0;
    }

    void Measure(std::shared_ptr<tFilter> unit) {
        CurrentFilter = std::move(unit);
        DrawFilterResponse(1);
    }
    void DrawAt(int mx, int my) {
        MX = mx;
        MY = my;
        recorder.calls.clear();
        DrawFilterResponse(0);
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
    // The curve's lines, all at the height level, one column each from x + 1 to x + 508.
    void ExpectFlatCurve(float level) const {
        const auto lines = Of(Kind::Line);
        ASSERT_EQ(lines.size(), 508u);
        for (int k = 1; k <= 507; ++k) {
            const auto& line = lines[k];
            const float j = static_cast<float>(kX + k + 1);
            ASSERT_EQ(line.x1, j) << "k " << k;
            ASSERT_EQ(line.x2, j - 1.0f) << "k " << k;
            ASSERT_EQ(line.y1, level) << "k " << k;
            ASSERT_EQ(line.y2, level) << "k " << k;
        }
    }

    RecordingBackend recorder;
    std::shared_ptr<tFilter> keptFilter;
};

TEST_F(ResponsePlotTest, NullIsAFlatLineAtHalfHeightWithZeroDecibels) {
    SetDrawAlpha(0.5f);
    SetLineWidth(1.0f);
    MX = kX + 100;
    MY = 50;
    // A measurement draws too.
    Measure(std::make_shared<tFilterNull>());

    const auto lines = Of(Kind::Line);
    ASSERT_EQ(lines.size(), 508u);
    // The black line lies at (y + h) halved as an integer: 100, one pixel above the curve.
    const auto& black = lines[0];
    EXPECT_EQ(black.x1, 207.0f);
    EXPECT_EQ(black.y1, 100.0f);
    EXPECT_EQ(black.x2, 716.0f);
    EXPECT_EQ(black.y2, 100.0f);
    EXPECT_EQ(black.state.r + black.state.g + black.state.b, 0);
    EXPECT_EQ(black.state.lineWidth, 1.0f);
    ExpectFlatCurve(101.0f);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        ASSERT_TRUE(lines[n].drawLastPixel);
        ASSERT_EQ(lines[n].state.alpha, 0.5f);
        if (n > 0) {
            ASSERT_EQ(lines[n].state.r, 255);
            ASSERT_EQ(lines[n].state.g, 0);
            ASSERT_EQ(lines[n].state.b, 64);
            ASSERT_EQ(lines[n].state.lineWidth, 2.0f);
        }
    }

    const auto texts = Of(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // floor(100 / 509 as a float * 22050 + 0.5)
    EXPECT_EQ(texts[0].text, "4332Hz");
    EXPECT_EQ(texts[0].x1, 307.0f);
    EXPECT_EQ(texts[0].y1, 40.0f);
    EXPECT_EQ(texts[1].text, "0.0000dB");
    EXPECT_EQ(texts[1].x1, 317.0f);
    EXPECT_EQ(texts[1].y1, 91.0f);
    const auto rects = Of(Kind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    // The square covers the curve point in the mouse's column.
    EXPECT_EQ(rects[0].x1, 305.0f);
    EXPECT_EQ(rects[0].y1, 99.0f);
    EXPECT_EQ(rects[0].x2, 5.0f);
    EXPECT_EQ(rects[0].y2, 5.0f);
    for (const auto& call : recorder.calls) {
        if (call.kind != Kind::Line) {
            EXPECT_EQ(call.state.r + call.state.g + call.state.b, 0);
            EXPECT_EQ(call.state.alpha, 0.5f);
        }
    }
    // The texts and the square come after the curve.
    EXPECT_EQ(recorder.calls.back().kind, Kind::Rect);

    int r = 0;
    int g = 0;
    int b = 0;
    GetDrawColour(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(GetLineWidth(), 2.0f);
    EXPECT_EQ(GetDrawAlpha(), 0.5f);
}

TEST_F(ResponsePlotTest, ReadoutsFollowTheMouseWithinTheirLimits) {
    Measure(std::make_shared<tFilterNull>());
    struct Case {
        int mx, my;
        const char* frequency; // null: no readout at all
        float textX, textY;
        bool level;
        float labelX, labelY;
    };
    const Case cases[] = {
        // Columns of bins 0 and 1 and the right edge: no level reading.
        {kX, 50, "0Hz", 207.0f, 40.0f, false, 0, 0},
        {kX + 1, 50, "43Hz", 208.0f, 40.0f, false, 0, 0},
        {kX + 2, 50, "87Hz", 209.0f, 40.0f, true, 219.0f, 91.0f},
        {kX + 508, 50, "22007Hz", 651.0f, 40.0f, true, 656.0f, 91.0f},
        {kX + kW, 50, "22050Hz", 651.0f, 40.0f, false, 0, 0},
        // Near the top edge the frequency text stays at y 12; the label stays left of
        // x + w - 60.
        {kX + 500, 1, "21660Hz", 651.0f, 12.0f, true, 656.0f, 91.0f},
        {kX + 300, kY + kH, "12996Hz", 507.0f, 191.0f, true, 517.0f, 91.0f},
        // Outside the panel: nothing.
        {kX - 1, 50, nullptr, 0, 0, false, 0, 0},
        {kX + kW + 1, 50, nullptr, 0, 0, false, 0, 0},
        {kX + 100, 0, nullptr, 0, 0, false, 0, 0},
        {kX + 100, kY + kH + 1, nullptr, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mouse at (" + std::to_string(c.mx) + ", " + std::to_string(c.my) + ")");
        DrawAt(c.mx, c.my);
        ExpectFlatCurve(101.0f);
        const auto texts = Of(Kind::Text);
        const auto rects = Of(Kind::Rect);
        const std::size_t expectedTexts = (c.frequency ? 1u : 0u) + (c.level ? 1u : 0u);
        ASSERT_EQ(texts.size(), expectedTexts);
        ASSERT_EQ(rects.size(), c.level ? 1u : 0u);
        if (c.frequency) {
            EXPECT_EQ(texts[0].text, c.frequency);
            EXPECT_EQ(texts[0].x1, c.textX);
            EXPECT_EQ(texts[0].y1, c.textY);
        }
        if (c.level) {
            EXPECT_EQ(texts[1].text, "0.0000dB");
            EXPECT_EQ(texts[1].x1, c.labelX);
            EXPECT_EQ(texts[1].y1, c.labelY);
            EXPECT_EQ(rects[0].x1, c.labelX - 12.0f);
            EXPECT_EQ(rects[0].y1, c.labelY + 8.0f);
        }
    }
}

TEST_F(ResponsePlotTest, MeasurementFeedsTheCopyOnlyAndNeverInitialisesIt) {
    auto live = std::make_shared<SpyFilter>();
    Measure(live);
    EXPECT_TRUE(live->log->inputs.empty());
    EXPECT_EQ(live->log->inits, 0);
    EXPECT_EQ(live->copyLog->inits, 0);
    const std::vector<float>& fed = live->copyLog->inputs;
    ASSERT_EQ(fed.size(), 2298u);
    for (std::size_t i = 0; i < fed.size(); ++i) {
        ASSERT_EQ(fed[i], i == 250 ? 1.0f : 0.0f) << "call " << i;
    }
}

TEST_F(ResponsePlotTest, OnlyTheFirst1024OutputsAreTransformed) {
    struct Case {
        const char* name;
        std::size_t impulseAt;
        float gain;
        float curve;
        const char* level;
    };
    const Case cases[] = {
        {"impulse of 0.5 at output 0", 0, 0.5f, 151.0f, "-6.020dB"},
        {"impulse at output 1024", 1024, 1.0f, 201.0f, "-100.0dB"},
        {"impulse at output 2047", 2047, 1.0f, 201.0f, "-100.0dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto live = std::make_shared<SpyFilter>();
        live->response.assign(2048, 0.0f);
        live->response[c.impulseAt] = c.gain;
        Measure(live);
        DrawAt(kX + 100, 50);
        ExpectFlatCurve(c.curve);
        const auto texts = Of(Kind::Text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].text, c.level);
        EXPECT_EQ(texts[1].y1, c.curve - 10.0f);
    }
}

TEST_F(ResponsePlotTest, ACopyThatCannotBeMadeKeepsThePreviousCurve) {
    Measure(std::make_shared<tFilterNull>());
    auto failing = std::make_shared<SpyFilter>();
    failing->cloneFails = true;
    ::testing::internal::CaptureStdout();
    Measure(failing);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(console.empty());
    EXPECT_EQ(console.back(), '\n');
    DrawAt(kX + 100, 50);
    ExpectFlatCurve(101.0f);
}

TEST_F(ResponsePlotTest, LiveCompiledUnitIsLeftAsItWas) {
    auto live = std::make_shared<tFilterKarlson1>();
    live->Init(0.3f, 0.0f);
    for (int i = 0; i < 100; ++i) {
        live->Process(i % 7 == 0 ? 0.8f : -0.1f);
    }
    const tFilterKarlson1 before = *live;
    Measure(live);
    EXPECT_EQ(live->Cut, before.Cut);
    EXPECT_EQ(live->res, before.res);
    EXPECT_EQ(live->resoclip, before.resoclip);
    EXPECT_EQ(live->buf1, before.buf1);
    EXPECT_EQ(live->buf2, before.buf2);
    EXPECT_EQ(live->buf3, before.buf3);
    EXPECT_EQ(live->buf4, before.buf4);
    // A low-pass: near 0 dB at the lowest drawn bin, well below at the top.
    DrawAt(kX + 2, 50);
    const auto lines = Of(Kind::Line);
    ASSERT_EQ(lines.size(), 508u);
    EXPECT_LT(lines[1].y1, 120.0f);
    EXPECT_GT(lines[507].y1, 190.0f);
}

// A one-pole low-pass whose coefficient its "init" takes from the cutoff; its memory y is the
// script state a measurement must not reach.
constexpr const char* kLowPassScript = R"(
y = 0
a = 0.5
function init(cutoff, resonance)
    a = cutoff + 0
end
function process(x)
    y = y + (x - y) * a
    return y
end
)";

std::shared_ptr<tLuaFilter> MakeScriptedUnit(const std::shared_ptr<TLuaClass>& cls) {
    auto unit = std::make_shared<tLuaFilter>();
    unit->path = "data\\filter\\lowpass.lua";
    unit->Class = cls;
    unit->instance = TLuaObject::Create(cls, nullptr);
    unit->Init(0.0f, 0.0f);
    return unit;
}

class ScriptedResponseTest : public ResponsePlotTest {
  protected:
    void SetUp() override {
        ResponsePlotTest::SetUp();
        keptValues = G::SldVal;
        SetDialogHandler([this](DialogKind, std::string_view text) {
            boxes.emplace_back(text);
            return true;
        });
        TLuaClass::ErrMsg.clear();
    }
    void TearDown() override {
        SetDialogHandler({});
        G::SldVal = keptValues;
        ResponsePlotTest::TearDown();
    }

    std::array<float, 8> keptValues{};
    std::vector<std::string> boxes;
};

TEST_F(ScriptedResponseTest, MeasurementLeavesTheLiveScriptAndTheSoundAsWithoutIt) {
    G::SldVal[0] = 0.2f;
    const auto cls = TLuaClass::Create(kLowPassScript, "data\\filter\\lowpass.lua");
    const auto live = MakeScriptedUnit(cls);
    const auto twin = MakeScriptedUnit(cls);
    ASSERT_NE(live->instance, nullptr);
    const auto input = [](int i) { return i % 50 < 25 ? 0.5f : -0.5f; };
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(live->Process(input(i)), twin->Process(input(i))) << "sample " << i;
    }

    Measure(live);
    // A measurement between the same calls of two equal units: the measured one goes on
    // exactly like the other.
    for (int i = 1000; i < 3048; ++i) {
        ASSERT_EQ(live->Process(input(i)), twin->Process(input(i))) << "sample " << i;
    }
    // Dropping the copy releases only the copy's own instance.
    Measure(std::make_shared<tFilterNull>());
    for (int i = 3048; i < 3100; ++i) {
        ASSERT_EQ(live->Process(input(i)), twin->Process(input(i))) << "sample " << i;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptedResponseTest, TheCopysInitTakesTheCurrentCutoff) {
    // The live unit was set up with a = 0.9; the copy's "init" reads a cutoff of 0.2.
    G::SldVal[0] = 0.9f;
    const auto cls = TLuaClass::Create(kLowPassScript, "data\\filter\\lowpass.lua");
    const auto live = MakeScriptedUnit(cls);
    G::SldVal[0] = 0.2f;
    Measure(live);
    DrawAt(kX + 2, 50);
    const auto lines = Of(Kind::Line);
    ASSERT_EQ(lines.size(), 508u);
    // |H| = a / |1 - (1 - a) e^(-i theta)|: about 1 at the lowest drawn bin and about
    // 0.2 / 1.8 near the top, 100 pixels per unit below the 0 dB level at 101.
    EXPECT_NEAR(lines[1].y2, 101.0f, 0.5f);
    EXPECT_NEAR(lines[507].y1, 201.0f - 100.0f * 0.2f / 1.8f, 0.5f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptedResponseTest, ACopyWithoutAnInstanceOfItsOwnKeepsThePreviousCurve) {
    Measure(std::make_shared<tFilterNull>());
    // The live unit runs an instance, but its class cannot give the copy one.
    const auto good = TLuaClass::Create(kLowPassScript, "data\\filter\\lowpass.lua");
    auto live = MakeScriptedUnit(good);
    ASSERT_NE(live->instance, nullptr);
    live->Class = TLuaClass::Create("this is no script (", "data\\filter\\broken.lua");
    ::testing::internal::CaptureStdout();
    Measure(live);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Response plot: the filter unit could not be copied"),
              std::string::npos);
    DrawAt(kX + 100, 50);
    ExpectFlatCurve(101.0f);
    EXPECT_TRUE(boxes.empty());
}

// The statics are made by the first call in the process, so this runs in a process of its own.
TEST(ResponsePlotFreshProcess, BeforeAnyMeasurementTheCurveLiesOnTheBottomEdge) {
    const std::string keptStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GUI::Reset();
            GUI::AddGadget(GUI_Panel::Create(kX, kY, kW, kH, "pnlPanel3"));
            RecordingBackend recorder;
            SetDrawState(DrawState{});
            SetDrawBackend(&recorder);
            MX = kX + 100;
            MY = 50;
            DrawFilterResponse(0);
            SetDrawBackend(nullptr);
            int faults = 0;
            int lines = 0;
            std::vector<std::string> texts;
            for (const auto& call : recorder.calls) {
                if (call.kind == Kind::Line && lines++ > 0 &&
                    (call.y1 != 201.0f || call.y2 != 201.0f)) {
                    ++faults;
                }
                if (call.kind == Kind::Text) {
                    texts.push_back(call.text);
                }
            }
            if (lines != 508 || texts.size() != 2 || texts[1] != "-100.0dB") {
                ++faults;
            }
            std::fprintf(stderr, "lines %d, faults %d, level %s\n", lines, faults,
                         texts.size() == 2 ? texts[1].c_str() : "none");
            std::exit(faults == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "lines 508, faults 0, level -100\\.0dB");
    GTEST_FLAG_SET(death_test_style, keptStyle);
}

} // namespace
