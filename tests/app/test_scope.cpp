// The scope against the recording back end: guide lines, the triggered trace (columns, heights,
// the trigger rule, the smoother that runs on across frames and starts over after a non-finite
// value) and the text lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/scope.h"
#include "app/sound_stream.h"
#include "platform/audio/audio.h"
#include "platform/gfx/recording_backend.h"
#include "units/filter_karlson.h"

namespace {

using Kind = RecordingBackend::Kind;
using Block = std::array<float, 2048>;

class ScopeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!SoundStream) {
            InitAudioDeviceWithoutOutput(2048);
            SoundStream = std::make_shared<tSoundStreamRL>();
        }
    }

    void SetUp() override {
        SetDrawState(DrawState{});
        SetLogicalResolution(1024.0f, 800.0f);
        SetDrawBackend(&recorder);
        DebugLines.clear();
        // Two silent frames bring the scope's smoother to rest (its state underflows to 0),
        // where a fresh reference smoother starts too.
        Block zeros{};
        Draw(zeros);
        Draw(zeros);
        reference.Init(0.9f, 0.001f);
    }
    void TearDown() override {
        SetDrawBackend(nullptr);
        DebugLines.clear();
        SoundStream->a_writebuff.fill(0.0f);
    }

    void Draw(const Block& block) {
        SoundStream->a_writebuff = block;
        recorder.calls.clear();
        DrawScope();
    }

    // The trace: the lines after the two guide lines.
    std::vector<RecordingBackend::Call> Trace() const {
        std::vector<RecordingBackend::Call> lines;
        int seen = 0;
        for (const auto& call : recorder.calls) {
            if (call.kind == Kind::Line && ++seen > 2) {
                lines.push_back(call);
            }
        }
        return lines;
    }

    // Index of the first sample of the frame at which the reference smoother, fed the frame's
    // samples 2..2047, rises strictly through 0; -1 when it never does.
    int ReferenceTrigger(const Block& block) {
        float previous = 0.0f;
        int trigger = -1;
        for (int i = 2; i < 2048; ++i) {
            const float smoothed = reference.Process(block[i]);
            if (trigger < 0 && previous < 0.0f && smoothed > 0.0f) {
                trigger = i;
            }
            previous = smoothed;
        }
        return trigger;
    }

    // Every stroke before the trigger in column 0, the trigger's in column 1, then one column
    // per sample; each stroke joins the previous sample's height to its own.
    void ExpectTrace(const Block& block, int trigger) const {
        const auto trace = Trace();
        ASSERT_EQ(trace.size(), 2046u);
        float previousY = 0.0f;
        for (int i = 2; i < 2048; ++i) {
            const auto& line = trace[i - 2];
            const float column = trigger < 0 || i < trigger ? 0.0f : 1.0f + (i - trigger);
            const float y = (block[i] + 1.0f) * 400.0f;
            ASSERT_EQ(line.x1, column) << "sample " << i;
            ASSERT_EQ(line.x2, column) << "sample " << i;
            ASSERT_EQ(line.y1, previousY) << "sample " << i;
            ASSERT_EQ(line.y2, y) << "sample " << i;
            ASSERT_TRUE(line.drawLastPixel);
            previousY = y;
        }
    }

    RecordingBackend recorder;
    tFilterKarlson1 reference;
};

TEST_F(ScopeTest, SilenceGuideLinesTraceInColumnZeroAndTheStateLeft) {
    // The guide lines take the width in force; the trace is drawn at 2.
    SetLineWidth(3.0f);
    SetDrawAlpha(0.2f);
    SetDrawColour(1, 2, 3);
    Block zeros{};
    Draw(zeros);

    ASSERT_GE(recorder.calls.size(), 2u);
    const float guides[2] = {600.0f, 200.0f};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE("guide line " + std::to_string(n));
        const auto& line = recorder.calls[n];
        EXPECT_EQ(line.kind, Kind::Line);
        EXPECT_EQ(line.x1, 0.0f);
        EXPECT_EQ(line.y1, guides[n]);
        EXPECT_EQ(line.x2, 1024.0f);
        EXPECT_EQ(line.y2, guides[n]);
        EXPECT_TRUE(line.drawLastPixel);
        EXPECT_EQ(line.state.r, 255);
        EXPECT_EQ(line.state.g, 0);
        EXPECT_EQ(line.state.b, 255);
        EXPECT_EQ(line.state.alpha, 0.99f);
        EXPECT_EQ(line.state.lineWidth, 3.0f);
    }

    const auto trace = Trace();
    ASSERT_EQ(trace.size(), 2046u);
    // The first stroke starts at the top edge; the rest have no length.
    EXPECT_EQ(trace[0].y1, 0.0f);
    EXPECT_EQ(trace[0].y2, 400.0f);
    for (const auto& line : trace) {
        ASSERT_EQ(line.x1, 0.0f);
        ASSERT_EQ(line.x2, 0.0f);
        ASSERT_EQ(line.state.r + line.state.g + line.state.b, 3 * 255);
        ASSERT_EQ(line.state.alpha, 0.99f);
        ASSERT_EQ(line.state.lineWidth, 2.0f);
    }
    for (std::size_t n = 1; n < trace.size(); ++n) {
        ASSERT_EQ(trace[n].y1, 400.0f);
        ASSERT_EQ(trace[n].y2, 400.0f);
    }

    int r = 0;
    int g = 0;
    int b = 0;
    GetDrawColour(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(GetDrawAlpha(), 1.0f);
    EXPECT_EQ(GetLineWidth(), 2.0f);
}

TEST_F(ScopeTest, NoRisingCrossingKeepsTheWholeTraceInColumnZero) {
    struct Case {
        const char* name;
        Block block;
    };
    std::vector<Case> cases(3);
    cases[0].name = "constant +0.25";
    cases[0].block.fill(0.25f);
    cases[1].name = "constant -0.25";
    cases[1].block.fill(-0.25f);
    cases[2].name = "falling ramp +0.4 to -0.4";
    for (int i = 0; i < 2048; ++i) {
        cases[2].block[i] = 0.4f - 0.8f * static_cast<float>(i) / 2047.0f;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block zeros{};
        Draw(zeros);
        Draw(zeros);
        Draw(c.block);
        ExpectTrace(c.block, -1);
    }
}

TEST_F(ScopeTest, SteadySineTriggersAtItsFirstSmoothedRiseAndTheSmootherRunsOn) {
    // 0.4 sin with a period of 100 samples, starting just past a rising crossing, so the
    // smoothed copy first falls, then rises through zero about one period later.
    Block block;
    for (int i = 0; i < 2048; ++i) {
        block[i] = static_cast<float>(0.4 * std::sin(6.283185307179586 * (i + 10) / 100.0));
    }
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The unchanged block is fed again every frame; the smoother's state carries on.
        const int trigger = ReferenceTrigger(block);
        ASSERT_GE(trigger, 3);
        Draw(block);
        ExpectTrace(block, trigger);
    }
}

TEST_F(ScopeTest, SampleTwoIsNeverTheTrigger) {
    // After a negative frame the smoother starts below 0 and its first output of a positive
    // frame is above 0; the previous smoothed value starts each frame at 0, so that is no
    // crossing, and the positive frame never crosses again.
    Block negative;
    negative.fill(-0.4f);
    Block positive;
    positive.fill(0.5f);
    ReferenceTrigger(negative);
    Draw(negative);
    ASSERT_LT(reference.buf4, 0.0);
    tFilterKarlson1 probe = reference;
    ASSERT_GT(probe.Process(positive[2]), 0.0f);

    Draw(positive);
    ExpectTrace(positive, -1);
}

TEST_F(ScopeTest, AfterAnInfinityOrNaNTheNextBlockTriggersAsFromRest) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Block block;
    };
    std::vector<Case> cases(4);
    cases[0].name = "a block of NaN";
    cases[0].block.fill(nan);
    // Otherwise zeros, which leave a smoother that starts over at rest where it was.
    cases[1].name = "NaN at the first drawn sample";
    cases[1].block.fill(0.0f);
    cases[1].block[2] = nan;
    cases[2].name = "-inf in the middle";
    cases[2].block.fill(0.0f);
    cases[2].block[1000] = -inf;
    cases[3].name = "+inf at the last sample";
    cases[3].block.fill(0.0f);
    cases[3].block[2047] = inf;

    Block sine;
    for (int i = 0; i < 2048; ++i) {
        sine[i] = static_cast<float>(0.4 * std::sin(6.283185307179586 * (i + 10) / 100.0));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.block);
        reference = tFilterKarlson1{};
        reference.Init(0.9f, 0.001f);
        const int trigger = ReferenceTrigger(sine);
        ASSERT_GE(trigger, 3);
        Draw(sine);
        ExpectTrace(sine, trigger);
        // Back to rest for the next case.
        Block zeros{};
        Draw(zeros);
        Draw(zeros);
    }
}

TEST_F(ScopeTest, TextLinesSkipEmptyEntries) {
    DebugLines = {"FRQ: 1220.00000", "", "third"};
    Block zeros{};
    Draw(zeros);
    std::vector<RecordingBackend::Call> texts;
    for (const auto& call : recorder.calls) {
        if (call.kind == Kind::Text) {
            texts.push_back(call);
        }
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "FRQ: 1220.00000");
    EXPECT_EQ(texts[0].x1, 10.0f);
    EXPECT_EQ(texts[0].y1, 10.0f);
    EXPECT_EQ(texts[1].text, "third");
    EXPECT_EQ(texts[1].x1, 10.0f);
    EXPECT_EQ(texts[1].y1, 20.0f);
    for (const auto& text : texts) {
        EXPECT_EQ(text.state.alpha, 1.0f);
        EXPECT_EQ(text.state.r + text.state.g + text.state.b, 3 * 255);
    }
    // After the trace.
    EXPECT_EQ(recorder.calls.back().kind, Kind::Text);
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 3].kind, Kind::Line);
}

} // namespace
