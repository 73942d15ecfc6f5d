// The hand-drawn slider's hit test, smoothing and drawing.
#include "app/slider.h"

#include <utility>

#include "app/globals.h"
#include "base/text.h"
#include "platform/gfx/graphics.h"

tSlider::tSlider(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::string name)
    : x(x), y(y), w(w), h(h), name(std::move(name)) {}

// Puts the slider back at its middle value with equal smoothing weights and the smoothing state at
// 0. So the first Update moves fz halfway from 0 towards the pointer's fraction.
void SetUpSlider(tSlider& slider, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 std::string name) {
    slider.x = x;
    slider.y = y;
    slider.w = w;
    slider.h = h;
    slider.val = 0.5f;
    slider.name = std::move(name);
    slider.fa = 0.5f;
    slider.fb = 0.5f;
    slider.fz = 0.0f;
}

// Returns 1 when the point lies inside the box, all four edges included, otherwise 0. A NaN
// coordinate fails every comparison and gives 0.
std::int32_t tSlider::MouseOver(float mx, float my) {
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    if (left > mx) {
        return 0;
    }
    if (mx > left + static_cast<float>(w)) {
        return 0;
    }
    if (top > my) {
        return 0;
    }
    return top + static_cast<float>(h) >= my ? 1 : 0;
}

void tSlider::Update(float mx, float my) {
    if (MouseOver(mx, my) == 0) {
        return;
    }
    if (MouseDown1 == 0) {
        return;
    }
    // The width is taken in double, so x + w cannot overflow the int arithmetic.
    const double span = static_cast<double>(x + w) - static_cast<double>(x);
    float r = static_cast<float>((static_cast<double>(mx) - static_cast<double>(x)) / span);
    // Written as comparisons that fail for NaN, so that the 0 / 0 of a slider without width
    // comes out as 1.
    r = r < 1.0f ? r : 1.0f;
    r = r > 0.0f ? r : 0.0f;
    // One-pole smoothing towards the pointer's fraction r. With fa = fb = 0.5, fz = 0.5 and r =
    // 0.75, fz becomes 0.625 and then 0.6875, closing half the gap each frame.
    fz = r * fb + fz * fa;
    val = fz;
    // The readout is drawn only while dragging, 20 pixels above the top edge.
    DrawText(FloatToString(val), static_cast<float>(x), static_cast<float>(y - 20));
}

void tSlider::Draw() {
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float right = left + static_cast<float>(w);
    const float bottom = top + static_cast<float>(h);

    SetDrawColour(0, 0, 0);
    DrawRect(left, top, static_cast<float>(w), static_cast<float>(h));

    SetDrawColour(255, 255, 255);
    DrawLine(left, top, right, top, true);
    DrawLine(left, top, left, bottom, true);
    DrawLine(right, top, right, bottom, true);
    DrawLine(left, bottom, right, bottom, true);

    SetDrawColour(0, 255, 0);
    const double first = static_cast<double>(x + 1);
    const double last = static_cast<double>(x + w - 1);
    // The marker runs from x + 1 to x + w - 1. For example, x = 100, w = 202 and val = 0.5 put it
    // at 201.
    const float marker = static_cast<float>(first + (last - first) * static_cast<double>(val));
    DrawRect(marker, top, 2.0f, static_cast<float>(h));
    // The caption's offset is the width, not the height.
    DrawText(name, left, static_cast<float>(y + w + 4));
}
