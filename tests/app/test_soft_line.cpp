// Soft lines against the recording back end: the cached line image, the handle, the scale and
// rotation each line is drawn with and what is left in force afterwards; the rectangle outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/soft_line.h"
#include "platform/gfx/placement.h"
#include "platform/gfx/recording_backend.h"

namespace {

// Soft-line tests start from the default draw state on a 1024 by 800 canvas, with every back-end
// call captured in recorder and the back end detached afterwards.
class SoftLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDrawState(DrawState{});
        SetLogicalResolution(1024.0f, 800.0f);
        SetDrawBackend(&recorder);
    }
    void TearDown() override { SetDrawBackend(nullptr); }

    // Keeps only the Image calls, in recording order, since those carry each line's placement.
    std::vector<RecordingBackend::Call> Images() const {
        std::vector<RecordingBackend::Call> images;
        for (const auto& call : recorder.calls) {
            if (call.kind == RecordingBackend::Kind::Image) {
                images.push_back(call);
            }
        }
        return images;
    }

    RecordingBackend recorder;
};

TEST_F(SoftLineTest, LineImageIsOneWhiteColumnWithFaintEdgesMadeOnce) {
    DrawThickLine(10.0f, 20.0f, 30.0f, 20.0f);
    // The first line draw makes the shared image, which LineImage then returns.
    const std::shared_ptr<TImage> image = LineImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 3);
    ASSERT_EQ(image->frames.size(), 1u);
    EXPECT_EQ(image->flags, IMAGE_DEFAULT);
    // IMAGE_DEFAULT itself carries the filtered bit.
    EXPECT_NE(image->flags & IMAGE_FILTERED, 0);
    // The top and bottom pixels hold the faint edge value and the middle one holds full white.
    EXPECT_EQ(image->frames[0].ReadPixel(0, 0), 0x10FFFFFFu);
    EXPECT_EQ(image->frames[0].ReadPixel(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image->frames[0].ReadPixel(0, 2), 0x10FFFFFFu);

    DrawWideLine(0.0f, 0.0f, 5.0f, 5.0f, 3.0f);
    DrawThickLine(1.0f, 2.0f, 3.0f, 4.0f);
    // Later thick and wide lines reuse this same image rather than making another, and all three
    // draws use its frame 0.
    EXPECT_EQ(LineImage(), image);
    const auto images = Images();
    ASSERT_EQ(images.size(), 3u);
    for (const auto& call : images) {
        EXPECT_EQ(call.image, image.get());
        EXPECT_EQ(call.frame, 0);
    }
}

TEST_F(SoftLineTest, DebugLogShowsNothing) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Writing a debug-log message prints nothing to either stream.
    WriteDebugLog("Making line image");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// One thick-line case: the end points, the expected length as scaleX, and the expected rotation in
// degrees.
struct LineCase {
    const char* name;
    float x1, y1, x2, y2;
    float length;
    float rotation;
};

TEST_F(SoftLineTest, ThickLineScaleAndRotation) {
    // Rotation is atan2(dy, dx) in degrees with y growing downward. Going from 790 to 600 gives
    // -90, and from 790 to 800 gives 90. A leftward run gives 180, and a zero-length line has
    // scale 0 and angle 0.
    const LineCase cases[] = {
        {"rightwards", 10.0f, 20.0f, 30.0f, 20.0f, 20.0f, 0.0f},
        {"zero length", 7.0f, 7.0f, 7.0f, 7.0f, 0.0f, 0.0f},
        {"upwards vertical", 3.0f, 790.0f, 3.0f, 600.0f, 190.0f, -90.0f},
        {"downwards vertical", 3.0f, 790.0f, 3.0f, 800.0f, 10.0f, 90.0f},
        {"leftwards", 50.0f, 5.0f, 45.0f, 5.0f, 5.0f, 180.0f},
        {"3-4-5 down to the right", 0.0f, 0.0f, 3.0f, 4.0f, 5.0f,
         static_cast<float>(std::atan2(4.0, 3.0) * 57.29577951308232)},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        DrawThickLine(c.x1, c.y1, c.x2, c.y2);
        const auto images = Images();
        ASSERT_EQ(images.size(), 1u);
        const auto& call = images[0];
        // The image is placed at the start point. scaleX equals the length because the image is
        // one pixel wide, and scaleY 1.5 stretches its 3 pixels to 4.5 across the line.
        EXPECT_EQ(call.x1, c.x1);
        EXPECT_EQ(call.y1, c.y1);
        EXPECT_EQ(call.state.scaleX, c.length);
        EXPECT_EQ(call.state.scaleY, 1.5f);
        EXPECT_EQ(call.state.rotation, c.rotation);
        // A quarter of the image's height, in image pixels: the band spans -1.125..+3.375.
        EXPECT_EQ(LineImage()->handleX, 0.0f);
        EXPECT_EQ(LineImage()->handleY, 0.75f);
    }
}

// With handle 0.75 and scale 1.5, the band reaches 0.75 * 1.5 = 1.125 on one side of the line and
// (3 - 0.75) * 1.5 = 3.375 on the other; rotated to -90, that side-to-side extent lies along x.
TEST_F(SoftLineTest, UpwardsVerticalBandSpansFromMinus1125ToPlus3375Across) {
    DrawThickLine(100.0f, 790.0f, 100.0f, 600.0f);
    const auto images = Images();
    ASSERT_EQ(images.size(), 1u);
    const auto& call = images[0];
    const TImage& image = *LineImage();
    // The corners come from the placement helpers, fed the recorded position, scale and rotation
    // together with the image's size and handle.
    const auto corners =
        PlaceImageCorners(MakeImagePlacement(call.x1, call.y1, call.state.scaleX, call.state.scaleY,
                                             call.state.rotation),
                          static_cast<float>(image.width), static_cast<float>(image.height),
                          image.handleX, image.handleY);
    float left = corners[0].x;
    float right = corners[0].x;
    float top = corners[0].y;
    float bottom = corners[0].y;
    for (const CanvasPoint& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_NEAR(left, 100.0f - 1.125f, 1e-4);
    EXPECT_NEAR(right, 100.0f + 3.375f, 1e-4);
    EXPECT_NEAR(top, 600.0f, 1e-4);
    EXPECT_NEAR(bottom, 790.0f, 1e-4);
}

TEST_F(SoftLineTest, LengthIsTheRootOfA32BitSum) {
    // With the squares summed in 64 bits the length would come out 3.26874113.
    DrawThickLine(0.0f, 0.0f, 3.13424158f, 0.92800808f);
    const auto images = Images();
    ASSERT_EQ(images.size(), 1u);
    // The exact comparison holds only for a square root taken of dx * dx + dy * dy summed in
    // single precision.
    EXPECT_EQ(images[0].state.scaleX, 3.26874137f);
}

TEST_F(SoftLineTest, ScaleRotationColourAndAlphaInForceAreKept) {
    // Settings put in force before either line is drawn.
    SetDrawScale(2.0f, 3.0f);
    SetDrawRotation(45.0f);
    SetDrawColour(0, 255, 0);
    SetDrawAlpha(0.999f);
    DrawThickLine(3.0f, 790.0f, 3.0f, 700.0f);
    DrawWideLine(3.0f, 790.0f, 3.0f, 700.0f, 4.0f);

    const auto images = Images();
    ASSERT_EQ(images.size(), 2u);
    for (const auto& call : images) {
        // Drawn with its own scale and angle alone, not combined with the ones in force.
        EXPECT_EQ(call.state.scaleX, 90.0f);
        EXPECT_EQ(call.state.rotation, -90.0f);
        EXPECT_EQ(call.state.r, 0);
        EXPECT_EQ(call.state.g, 255);
        EXPECT_EQ(call.state.b, 0);
        EXPECT_EQ(call.state.alpha, 0.999f);
    }
    // Afterwards the scale, rotation, colour and alpha in force all read back as set, so the line
    // draws apply their own scale and rotation only to their own image.
    float sx = 0.0f;
    float sy = 0.0f;
    GetDrawScale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 3.0f);
    EXPECT_EQ(GetDrawRotation(), 45.0f);
    int r = 0;
    int g = 0;
    int b = 0;
    GetDrawColour(r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(GetDrawAlpha(), 0.999f);
}

// handleY is half the width, so 3 gives 1.5 and 1.5 gives 0.75, while scaleY equals the width. The
// handle lives on the shared image, so LineImage reports the last draw's value.
TEST_F(SoftLineTest, WideLineHandleAndScaleFollowTheWidth) {
    DrawWideLine(10.0f, 10.0f, 10.0f, 40.0f, 3.0f);
    EXPECT_EQ(LineImage()->handleY, 1.5f);
    DrawWideLine(10.0f, 10.0f, 10.0f, 40.0f, 1.5f);
    EXPECT_EQ(LineImage()->handleY, 0.75f);
    DrawThickLine(10.0f, 10.0f, 10.0f, 40.0f);

    const auto images = Images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].state.scaleX, 30.0f);
    EXPECT_EQ(images[0].state.scaleY, 3.0f);
    // Width 1.5 draws exactly what the thick line draws.
    EXPECT_EQ(images[1].state.scaleX, images[2].state.scaleX);
    EXPECT_EQ(images[1].state.scaleY, images[2].state.scaleY);
    EXPECT_EQ(images[1].state.rotation, images[2].state.rotation);
    EXPECT_EQ(images[1].x1, images[2].x1);
    EXPECT_EQ(images[1].y1, images[2].y1);
}

// The outline uses the line width, colour and alpha in force, draws top, left, right and bottom in
// that order, and includes each line's last pixel.
TEST_F(SoftLineTest, RectOutlineIsFourLinesTopLeftRightBottom) {
    SetLineWidth(3.0f);
    SetDrawColour(10, 20, 30);
    SetDrawAlpha(0.5f);
    // x + w is a 32-bit sum of the float position and the converted size.
    const float x = 0.1f;
    const float y = 5.25f;
    DrawRectOutline(x, y, 7, 9);
    // Computed the same float way, so the endpoint comparisons can be exact.
    const float right = x + 7.0f;
    const float bottom = y + 9.0f;
    const float expected[4][4] = {
        {x, y, right, y}, {x, y, x, bottom}, {right, y, right, bottom}, {x, bottom, right, bottom}};
    ASSERT_EQ(recorder.calls.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const auto& call = recorder.calls[i];
        EXPECT_EQ(call.kind, RecordingBackend::Kind::Line);
        EXPECT_EQ(call.x1, expected[i][0]);
        EXPECT_EQ(call.y1, expected[i][1]);
        EXPECT_EQ(call.x2, expected[i][2]);
        EXPECT_EQ(call.y2, expected[i][3]);
        EXPECT_TRUE(call.drawLastPixel);
        EXPECT_EQ(call.state.lineWidth, 3.0f);
        EXPECT_EQ(call.state.r, 10);
        EXPECT_EQ(call.state.alpha, 0.5f);
    }
}

} // namespace
