// The hand-drawn slider: hit test edges, the smoothing of held updates, what Draw draws and the
// set-up that CreateSlider gives a derived class.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "app/slider.h"
#include "platform/gfx/recording_backend.h"

namespace {

using Kind = RecordingBackend::Kind;

// Each slider test starts from the default draw state on a 1024 by 800 logical canvas, with
// drawing captured in recorder. MouseDown1 is the button flag that Update reads, and it is cleared
// both before and after each test.
class SliderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDrawState(DrawState{});
        SetLogicalResolution(1024.0f, 800.0f);
        SetDrawBackend(&recorder);
        MouseDown1 = 0;
    }
    void TearDown() override {
        // Detached before recorder is destroyed along with the fixture.
        SetDrawBackend(nullptr);
        MouseDown1 = 0;
    }

    RecordingBackend recorder;
};

TEST_F(SliderTest, MouseOverIncludesTheEdges) {
    tSlider slider(10, 100, 200, 20, "cut");
    struct Case {
        float mx, my;
        std::int32_t expected;
    };
    // The slider spans x 10..210 and y 100..120 with both edges inside; half a pixel beyond any
    // edge is outside.
    const Case cases[] = {
        {10.0f, 100.0f, 1}, {210.0f, 120.0f, 1}, {210.5f, 100.0f, 0}, {9.5f, 110.0f, 0},
        {100.0f, 99.5f, 0}, {100.0f, 120.5f, 0}, {100.0f, 110.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at (" + std::to_string(c.mx) + ", " + std::to_string(c.my) + ")");
        EXPECT_EQ(slider.MouseOver(c.mx, c.my), c.expected);
    }
}

TEST_F(SliderTest, HeldUpdatesAtTheRightEndSmoothFromZero) {
    tSlider slider(10, 100, 200, 20, "cut");
    EXPECT_EQ(slider.val, 0.5f);
    EXPECT_EQ(slider.fz, 0.0f);
    MouseDown1 = 1;
    // At x 210 the target is (210 - 10) / 200 = 1, and the expected values halve the gap to it
    // starting from fz 0: 0.5, then 0.75, then 0.875, with val equal to fz after each update.
    const float expected[] = {0.5f, 0.75f, 0.875f};
    const char* texts[] = {"0.500000000", "0.750000000", "0.875000000"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("update " + std::to_string(i + 1));
        recorder.calls.clear();
        // Each held update draws exactly one text: the value with nine decimals, at x and at y
        // minus 20, here (10, 80).
        slider.Update(210.0f, 110.0f);
        EXPECT_EQ(slider.val, expected[i]);
        EXPECT_EQ(slider.fz, expected[i]);
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].kind, Kind::Text);
        EXPECT_EQ(recorder.calls[0].text, texts[i]);
        EXPECT_EQ(recorder.calls[0].x1, 10.0f);
        EXPECT_EQ(recorder.calls[0].y1, 80.0f);
    }
}

TEST_F(SliderTest, PositionIsLimitedToTheEnds) {
    // A derived test that is always over lets the mouse lie beyond both ends.
    struct AlwaysOver : tSlider {
        std::int32_t MouseOver(float, float) override { return 1; }
    };
    AlwaysOver slider;
    // SetUpSlider fills an already constructed slider: x 100, y 0, w 100, h 10 and no name.
    SetUpSlider(slider, 100, 0, 100, 10, "");
    MouseDown1 = 1;
    // Targets are clamped to 0..1. At 500 the target is 1, giving (0 + 1) / 2 = 0.5; at -500 it is
    // 0, giving (0.5 + 0) / 2 = 0.25. At 125 it is (125 - 100) / 100 = 0.25, which leaves 0.25 in
    // place.
    slider.Update(500.0f, 5.0f);
    EXPECT_EQ(slider.val, 0.5f);
    slider.Update(-500.0f, 5.0f);
    EXPECT_EQ(slider.val, 0.25f);
    slider.Update(125.0f, 5.0f);
    EXPECT_EQ(slider.val, 0.25f);
}

// Both conditions are needed: button up over the slider, then button down at x 300, past the right
// edge at 210; neither changes val or fz or draws anything.
TEST_F(SliderTest, UpdateWithButtonUpOrMouseOutsideDoesNothing) {
    tSlider slider(10, 100, 200, 20, "cut");
    MouseDown1 = 0;
    slider.Update(100.0f, 110.0f);
    MouseDown1 = 1;
    slider.Update(300.0f, 110.0f);
    EXPECT_EQ(slider.val, 0.5f);
    EXPECT_EQ(slider.fz, 0.0f);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SliderTest, SliderWithoutExtentTakesTheNaNQuotientAsOne) {
    tSlider slider;
    // A default slider has zero size at the origin, so only (0, 0) counts as over it.
    EXPECT_EQ(slider.MouseOver(0.0f, 0.0f), 1);
    EXPECT_EQ(slider.MouseOver(0.5f, 0.0f), 0);
    EXPECT_EQ(slider.MouseOver(0.0f, 0.5f), 0);
    MouseDown1 = 1;
    // The position (0 - 0) / 0 is NaN, yet val becomes 0.5, which is what a target of 1 gives from
    // fz 0; the text sits at y 0 minus 20.
    slider.Update(0.0f, 0.0f);
    EXPECT_EQ(slider.val, 0.5f);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].text, "0.500000000");
    EXPECT_EQ(recorder.calls[0].y1, -20.0f);
}

TEST_F(SliderTest, DrawBoxOutlineMarkerAndCaption) {
    tSlider slider(10, 100, 100, 20, "Res");
    slider.Draw();
    // Draw issues seven calls: the black box, four white outline lines, the green marker, then the
    // caption.
    ASSERT_EQ(recorder.calls.size(), 7u);

    // Rect calls carry x and y, then the width and height in x2 and y2.
    const auto& box = recorder.calls[0];
    EXPECT_EQ(box.kind, Kind::Rect);
    EXPECT_EQ(box.state.r + box.state.g + box.state.b, 0);
    EXPECT_EQ(box.x1, 10.0f);
    EXPECT_EQ(box.y1, 100.0f);
    EXPECT_EQ(box.x2, 100.0f);
    EXPECT_EQ(box.y2, 20.0f);

    // Outline corners are (x, y) and (x + w, y + h) = (110, 120), and each line includes its last
    // pixel.
    const float lines[4][4] = {
        {10, 100, 110, 100}, {10, 100, 10, 120}, {110, 100, 110, 120}, {10, 120, 110, 120}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("outline line " + std::to_string(i));
        const auto& call = recorder.calls[1 + i];
        EXPECT_EQ(call.kind, Kind::Line);
        EXPECT_EQ(call.x1, lines[i][0]);
        EXPECT_EQ(call.y1, lines[i][1]);
        EXPECT_EQ(call.x2, lines[i][2]);
        EXPECT_EQ(call.y2, lines[i][3]);
        EXPECT_TRUE(call.drawLastPixel);
        EXPECT_EQ(call.state.r, 255);
        EXPECT_EQ(call.state.g, 255);
        EXPECT_EQ(call.state.b, 255);
    }

    // 11 + 98 * 0.5
    const auto& marker = recorder.calls[5];
    EXPECT_EQ(marker.kind, Kind::Rect);
    EXPECT_EQ(marker.x1, 60.0f);
    EXPECT_EQ(marker.y1, 100.0f);
    // The marker is 2 wide and as tall as the slider.
    EXPECT_EQ(marker.x2, 2.0f);
    EXPECT_EQ(marker.y2, 20.0f);
    EXPECT_EQ(marker.state.r, 0);
    EXPECT_EQ(marker.state.g, 255);
    EXPECT_EQ(marker.state.b, 0);

    const auto& caption = recorder.calls[6];
    EXPECT_EQ(caption.kind, Kind::Text);
    EXPECT_EQ(caption.text, "Res");
    EXPECT_EQ(caption.x1, 10.0f);
    // Caption y is y + w + 4 = 100 + 100 + 4, offset by the width rather than the height.
    EXPECT_EQ(caption.y1, 204.0f);
    EXPECT_EQ(caption.state.g, 255);
    EXPECT_EQ(caption.state.r, 0);

    int r = 0;
    int g = 0;
    int b = 0;
    // Draw leaves green, the colour of the marker and caption, in force.
    GetDrawColour(r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
}

TEST_F(SliderTest, MarkerRunsFromXPlusOneToXPlusWMinusOne) {
    tSlider slider(10, 100, 100, 20, "");
    for (const float val : {0.0f, 1.0f}) {
        SCOPED_TRACE("val " + std::to_string(val));
        recorder.calls.clear();
        slider.val = val;
        slider.Draw();
        ASSERT_EQ(recorder.calls.size(), 7u);
        // The marker's left edge is x + 1 + (w - 2) * val: 11 at val 0 and 11 + 98 = 109 at val 1.
        EXPECT_EQ(recorder.calls[5].x1, val == 0.0f ? 11.0f : 109.0f);
    }
}

TEST_F(SliderTest, CaptionOffsetIsTheWidth) {
    tSlider slider(0, 100, 200, 20, "Cutoff");
    slider.Draw();
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.back().text, "Cutoff");
    // 100 + 200 + 4 = 304.
    EXPECT_EQ(recorder.calls.back().y1, 304.0f);
}

TEST_F(SliderTest, CreateSliderSetsUpADerivedClassAndUpdateUsesItsTest) {
    struct AlwaysOver : tSlider {
        std::int32_t MouseOver(float, float) override { return 1; }
    };
    // CreateSlider builds the requested derived type, fills in geometry and name, and starts val,
    // fa and fb at 0.5 and fz at 0.
    const std::shared_ptr<AlwaysOver> slider = CreateSlider<AlwaysOver>(10, 20, 30, 40, "name");
    EXPECT_EQ(slider->x, 10);
    EXPECT_EQ(slider->y, 20);
    EXPECT_EQ(slider->w, 30);
    EXPECT_EQ(slider->h, 40);
    EXPECT_EQ(slider->name, "name");
    EXPECT_EQ(slider->val, 0.5f);
    EXPECT_EQ(slider->fa, 0.5f);
    EXPECT_EQ(slider->fb, 0.5f);
    EXPECT_EQ(slider->fz, 0.0f);

    // Far outside the geometry: only the derived test lets the update through.
    MouseDown1 = 1;
    tSlider& base = *slider;
    // Called through a base reference, Update still uses the override. (40, 500) lies far below
    // the 20..60 span, yet the update draws its text. The target (40 - 10) / 30 = 1 moves val from
    // fz 0 to 0.5.
    base.Update(40.0f, 500.0f);
    EXPECT_EQ(slider->val, 0.5f);
    EXPECT_EQ(recorder.calls.size(), 1u);

    // Without a template argument CreateSlider makes a plain tSlider, whose test covers x 1..4 and
    // y 2..6 with the edges included.
    const std::shared_ptr<tSlider> plain = CreateSlider(1, 2, 3, 4, "plain");
    EXPECT_EQ(plain->MouseOver(4.0f, 6.0f), 1);
    EXPECT_EQ(plain->MouseOver(4.5f, 6.0f), 0);
}

} // namespace
