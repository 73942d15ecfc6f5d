// The drawing layer's front end against the recording back end: the state each shape carries,
// the state carried from one call to the next, and shapes with non-finite coordinates dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gfx/recording_backend.h"

namespace {

using Kind = RecordingBackend::Kind;

// Each test starts with the default drawing state and the recorder as back end. The state and the
// back end are global, so they outlive any one test.
class DrawFrontEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDrawState(DrawState{});
        SetDrawBackend(&recorder);
    }
    // The back end is detached before the fixture's recorder member is destroyed, and the state is
    // reset so that later tests start from the defaults.
    void TearDown() override {
        SetDrawBackend(nullptr);
        SetDrawState(DrawState{});
    }
    RecordingBackend recorder;
};

// clipW is only required to be below zero here.
TEST_F(DrawFrontEnd, StartsInWhiteAtAlphaOneWithAlphaBlending) {
    const DrawState start;
    EXPECT_EQ(start.r, 255);
    EXPECT_EQ(start.g, 255);
    EXPECT_EQ(start.b, 255);
    EXPECT_EQ(start.alpha, 1.0f);
    EXPECT_EQ(start.lineWidth, 1.0f);
    EXPECT_EQ(start.scaleX, 1.0f);
    EXPECT_EQ(start.scaleY, 1.0f);
    EXPECT_EQ(start.rotation, 0.0f);
    EXPECT_EQ(start.blend, BlendAlpha);
    EXPECT_EQ(start.font, nullptr);
    EXPECT_LT(start.clipW, 0.0f);
}

// Every setter must be read back unchanged by its getter. Each of the five drawing routines must
// record a full copy of that state with its call.
TEST_F(DrawFrontEnd, SettersAreReadBackAndCarriedByEveryShape) {
    SetDrawColour(10, 20, 30);
    SetDrawAlpha(0.25f);
    SetLineWidth(3.0f);
    SetDrawScale(2.0f, 0.5f);
    SetDrawRotation(-90.0f);
    SetBlendMode(2);
    SetClipRect(1.0f, 2.0f, 3.0f, 4.0f);

    int r, g, b;
    GetDrawColour(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(GetDrawAlpha(), 0.25f);
    EXPECT_EQ(GetLineWidth(), 3.0f);
    float sx, sy;
    GetDrawScale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 0.5f);
    EXPECT_EQ(GetDrawRotation(), -90.0f);
    EXPECT_EQ(GetBlendMode(), 2);
    float cx, cy, cw, ch;
    GetClipRect(cx, cy, cw, ch);
    EXPECT_EQ(cx, 1.0f);
    EXPECT_EQ(cy, 2.0f);
    EXPECT_EQ(cw, 3.0f);
    EXPECT_EQ(ch, 4.0f);

    auto image = NewImage(2, 2);
    DrawLine(0, 0, 5, 5);
    DrawRect(1, 1, 2, 2);
    DrawText("hi", 3, 4);
    DrawImageFrame(*image, 5, 6);
    DrawImageArea(*image, 0, 0, 4, 4, 0, 0, 1, 1);
    // One recorded call per drawing routine, in the order they were made.
    ASSERT_EQ(recorder.calls.size(), 5u);
    for (const auto& call : recorder.calls) {
        // The kind is cast to int so a failure names the shape that carried the wrong state.
        SCOPED_TRACE(static_cast<int>(call.kind));
        EXPECT_EQ(call.state.r, 10);
        EXPECT_EQ(call.state.g, 20);
        EXPECT_EQ(call.state.b, 30);
        EXPECT_EQ(call.state.alpha, 0.25f);
        EXPECT_EQ(call.state.lineWidth, 3.0f);
        EXPECT_EQ(call.state.scaleX, 2.0f);
        EXPECT_EQ(call.state.scaleY, 0.5f);
        EXPECT_EQ(call.state.rotation, -90.0f);
        EXPECT_EQ(call.state.blend, 2);
        EXPECT_EQ(call.state.clipW, 3.0f);
    }
}

// Each routine relies on what the previous one left: a change made once stays in force, and a
// shape drawn before a change keeps the state of its own time.
TEST_F(DrawFrontEnd, StateCarriesFromOneShapeToTheNext) {
    // Trace: call 0 has colour 1 and the default alpha 1. Call 1 keeps colour 1 and picks up alpha
    // 0.5. Call 2 changes the colour to 255 but keeps alpha 0.5.
    SetDrawColour(1, 2, 3);
    DrawLine(0, 0, 1, 1);
    SetDrawAlpha(0.5f);
    // The trailing false asks for the last pixel to be left out and is recorded as drawLastPixel.
    DrawLine(0, 0, 1, 1, false);
    SetDrawColour(255, 255, 255);
    DrawRect(0, 0, 1, 1);

    ASSERT_EQ(recorder.calls.size(), 3u);
    EXPECT_EQ(recorder.calls[0].state.r, 1);
    EXPECT_EQ(recorder.calls[0].state.alpha, 1.0f);
    EXPECT_TRUE(recorder.calls[0].drawLastPixel);
    EXPECT_EQ(recorder.calls[1].state.r, 1);
    EXPECT_EQ(recorder.calls[1].state.alpha, 0.5f);
    EXPECT_FALSE(recorder.calls[1].drawLastPixel);
    EXPECT_EQ(recorder.calls[2].state.r, 255);
    EXPECT_EQ(recorder.calls[2].state.alpha, 0.5f);
}

TEST_F(DrawFrontEnd, SavedStateRestoresEverything) {
    // The snapshot is taken before anything is changed. Restoring it must undo every field, the
    // font included.
    const DrawState saved = CurrentDrawState();
    SetDrawColour(0, 0, 0);
    SetDrawAlpha(0.0f);
    SetDrawScale(4.0f, 4.0f);
    SetDrawRotation(45.0f);
    // Whether the font file loads is not checked. Either way, the restored state must bring the
    // font back to nullptr.
    SetImageFont(
        LoadFontFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 16, 5));
    SetDrawState(saved);
    DrawText("x", 0, 0);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const DrawState& s = recorder.calls[0].state;
    EXPECT_EQ(s.r, 255);
    EXPECT_EQ(s.alpha, 1.0f);
    EXPECT_EQ(s.scaleX, 1.0f);
    EXPECT_EQ(s.rotation, 0.0f);
    EXPECT_EQ(s.font, nullptr);
}

// Each routine reaches the back end once, as a call of its own kind with its own arguments.
// ClearScreen and FlipBuffers are recorded as well.
TEST_F(DrawFrontEnd, ShapesArriveWithTheirCoordinates) {
    auto image = NewImage(4, 4, 2);
    DrawLine(1, 2, 3, 4, false);
    DrawRect(5, 6, 7, 8);
    DrawText("abc", 9, 10);
    DrawImageFrame(*image, 11, 12, 1);
    // The destination is x, y, w, h (w and h are recorded as x2, y2). Next comes the source area
    // sx, sy, sw, sh, then frame 1.
    DrawImageArea(*image, 13, 14, 15, 16, 1, 2, 3, 1, 1);
    ClearScreen();
    FlipBuffers(0);

    ASSERT_EQ(recorder.calls.size(), 7u);
    const auto& c = recorder.calls;
    EXPECT_EQ(c[0].kind, Kind::Line);
    EXPECT_EQ(c[0].x1, 1.0f);
    EXPECT_EQ(c[0].y1, 2.0f);
    EXPECT_EQ(c[0].x2, 3.0f);
    EXPECT_EQ(c[0].y2, 4.0f);
    EXPECT_EQ(c[1].kind, Kind::Rect);
    EXPECT_EQ(c[1].x1, 5.0f);
    EXPECT_EQ(c[1].y2, 8.0f);
    EXPECT_EQ(c[2].kind, Kind::Text);
    EXPECT_EQ(c[2].text, "abc");
    EXPECT_EQ(c[2].x1, 9.0f);
    EXPECT_EQ(c[2].y1, 10.0f);
    EXPECT_EQ(c[3].kind, Kind::Image);
    EXPECT_EQ(c[3].image, image.get());
    EXPECT_EQ(c[3].frame, 1);
    EXPECT_EQ(c[3].x1, 11.0f);
    EXPECT_EQ(c[4].kind, Kind::ImageArea);
    EXPECT_EQ(c[4].x2, 15.0f);
    EXPECT_EQ(c[4].y2, 16.0f);
    EXPECT_EQ(c[4].sx, 1.0f);
    EXPECT_EQ(c[4].sy, 2.0f);
    EXPECT_EQ(c[4].sw, 3.0f);
    EXPECT_EQ(c[4].sh, 1.0f);
    EXPECT_EQ(c[5].kind, Kind::Clear);
    EXPECT_EQ(c[6].kind, Kind::Flip);
}

// A NaN or infinite value in any coordinate, or in the scale or rotation in force, must make the
// front end drop the shape so nothing is recorded.
TEST_F(DrawFrontEnd, ShapesWithNonFiniteCoordinatesAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto image = NewImage(2, 2);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas must not capture. The image is passed in as a
        // parameter for that reason.
        void (*draw)(const TImage&, float bad);
    };
    const Case cases[] = {
        {"line x1", [](const TImage&, float v) { DrawLine(v, 0, 1, 1); }},
        {"line y1", [](const TImage&, float v) { DrawLine(0, v, 1, 1); }},
        {"line x2", [](const TImage&, float v) { DrawLine(0, 0, v, 1); }},
        {"line y2", [](const TImage&, float v) { DrawLine(0, 0, 1, v); }},
        {"rect x", [](const TImage&, float v) { DrawRect(v, 0, 1, 1); }},
        {"rect h", [](const TImage&, float v) { DrawRect(0, 0, 1, v); }},
        {"text y", [](const TImage&, float v) { DrawText("a", 0, v); }},
        {"image x", [](const TImage& i, float v) { DrawImageFrame(i, v, 0); }},
        {"area w", [](const TImage& i, float v) { DrawImageArea(i, 0, 0, v, 1, 0, 0, 1, 1); }},
        {"area sx", [](const TImage& i, float v) { DrawImageArea(i, 0, 0, 1, 1, v, 0, 1, 1); }},
        {"image under scale",
         [](const TImage& i, float v) {
             // The scale, and below it the rotation, are put back within the case so the finite
             // retry and the next cases draw under the defaults.
             SetDrawScale(v, 1.0f);
             DrawImageFrame(i, 0, 0);
             SetDrawScale(1.0f, 1.0f);
         }},
        {"text under rotation",
         [](const TImage&, float v) {
             SetDrawRotation(v);
             DrawText("a", 0, 0);
             SetDrawRotation(0.0f);
         }},
    };
    for (const Case& c : cases) {
        for (float bad : {nan, inf, -inf}) {
            SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(bad));
            // Cleared before each value so the emptiness check sees only this attempt.
            recorder.calls.clear();
            c.draw(*image, bad);
            EXPECT_TRUE(recorder.calls.empty());
            // The finite retry shows the shape itself is drawable, so the drop can only come from
            // the bad value.
            c.draw(*image, 0.5f); // the same shape with a finite value is drawn
            EXPECT_EQ(recorder.calls.size(), 1u);
        }
    }
}

// The image has frames 0 and 1. Indices below zero or at or past the count are dropped by both
// image routines.
TEST_F(DrawFrontEnd, ImageFramesThatDoNotExistAreDropped) {
    auto image = NewImage(2, 2, 2);
    for (int frame : {-1, 2, 100}) {
        SCOPED_TRACE(frame);
        recorder.calls.clear();
        DrawImageFrame(*image, 0, 0, frame);
        DrawImageArea(*image, 0, 0, 1, 1, 0, 0, 1, 1, frame);
        EXPECT_TRUE(recorder.calls.empty());
    }
}

// With no back end the line is lost rather than held back, yet setters still take effect. The
// recorder, once attached, sees only the rect, carrying colour 7.
TEST_F(DrawFrontEnd, WithoutBackEndTheStateIsStillKept) {
    SetDrawBackend(nullptr);
    DrawLine(0, 0, 1, 1);
    SetDrawColour(7, 8, 9);
    SetDrawBackend(&recorder);
    DrawRect(0, 0, 1, 1);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].state.r, 7);
}

} // namespace
