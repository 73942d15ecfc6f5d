// The slider: a track from the skin, a thumb image, optional tick marks; values on the steps of
// its interval, changed by the program or dragged by the user.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gui/gui_frame.h"

namespace {

// The slider's geometry along its axis (x for a horizontal slider) and across it.
struct SliderAxes {
    long long start, length; // the gadget along its axis
    long long cross;         // the gadget's start across
    long long thumbAlong, thumbAcross;
    long long trackStart, trackLength; // the track along the axis
    long long trackCross, trackThickness;
};

SliderAxes Axes(const GUI_Slider& s) {
    SliderAxes a;
    const GUI_Image& t = s.skinTrack;
    a.start = s.vertical ? s.ScreenY() : s.ScreenX();
    a.length = s.vertical ? s.h : s.w;
    a.cross = s.vertical ? s.ScreenX() : s.ScreenY();
    a.thumbAlong = s.vertical ? ImageHeight(s.thumb) : ImageWidth(s.thumb);
    a.thumbAcross = s.vertical ? ImageWidth(s.thumb) : ImageHeight(s.thumb);
    a.trackThickness = s.vertical ? static_cast<long long>(t.W(0)) + t.W(1) + t.W(2)
                                  : static_cast<long long>(t.H(0)) + t.H(3) + t.H(6);
    a.trackStart = a.start + a.thumbAlong / 2;
    a.trackLength = a.length - 2 * (a.thumbAlong / 2);
    a.trackCross = a.cross + (a.thumbAcross + 2 - a.trackThickness) / 2;
    return a;
}

// Where along the track a value lies.
double ValuePosition(const GUI_Slider& s, const SliderAxes& a, long long value) {
    const long long span = static_cast<long long>(s.maximum) - s.minimum;
    const double fraction =
        span > 0 ? static_cast<double>(value - s.minimum) / static_cast<double>(span) : 0.0;
    return static_cast<double>(a.trackStart) + fraction * static_cast<double>(a.trackLength);
}

long long Interval(const GUI_Slider& s) {
    return s.interval > 0 ? s.interval : 1;
}
} // namespace

std::shared_ptr<GUI_Slider> GUI_Slider::Create(int x, int y, int length, std::string_view name,
                                               int vertical) {
    auto slider = std::make_shared<GUI_Slider>();
    const GUI_Theme& theme = GuiTheme();
    const int turn = vertical != 0 ? 1 : 0;
    slider->vertical = vertical != 0;
    slider->skinTrack = theme.sliderTrack;
    slider->thumb = theme.thumb[turn];
    slider->thumbOver = theme.thumbOver[turn];
    slider->thumbDown = theme.thumbDown[turn];
    // Ticks point at the track: unturned above it, turned twice below; a vertical slider's
    // ticks are turned a quarter further.
    slider->tickBefore = theme.tick[vertical != 0 ? 3 : 0];
    slider->tickAfter = theme.tick[vertical != 0 ? 1 : 2];
    slider->x = x;
    slider->y = y;
    const SliderAxes a = Axes(*slider);
    const int across = ToInt(a.thumbAcross + 2);
    const int along = std::max(length, ToInt(a.thumbAlong));
    slider->w = slider->vertical ? across : along;
    slider->h = slider->vertical ? along : across;
    slider->Name = name;
    return slider;
}

void GUI_Slider::SetMinMax(int newMinimum, int newMaximum) {
    minimum = newMinimum;
    maximum = std::max(newMinimum, newMaximum);
    Value = std::clamp(Value, minimum, maximum);
}

void GUI_Slider::SetValue(int value) {
    const int limited = std::clamp(value, minimum, maximum);
    if (limited == Value || (static_cast<long long>(limited) - minimum) % Interval(*this) != 0) {
        return;
    }
    Value = limited;
    GuiQueueEvent(*this, GUI_EVENT_CHANGE, Value);
}

int GUI_Slider::ValueAt(float mouseAlong) const {
    const SliderAxes a = Axes(*this);
    const long long span = static_cast<long long>(maximum) - minimum;
    if (a.trackLength <= 0 || span <= 0) {
        return minimum;
    }
    const double fraction =
        std::clamp((static_cast<double>(mouseAlong) - static_cast<double>(a.trackStart)) /
                       static_cast<double>(a.trackLength),
                   0.0, 1.0);
    const long long steps = span / Interval(*this);
    const long long step = std::llround(fraction * static_cast<double>(steps));
    return static_cast<int>(minimum + step * Interval(*this));
}

// state      input                      next       event
// idle       press over the slider      dragging   value at the mouse; CHANGE if it moved
// dragging   mouse moves, button held   dragging   value at the mouse; CHANGE if it moved
// dragging   release                    idle       -
void GUI_Slider::Update(GuiFrame& frame) {
    if (frame.pressed && frame.Hovered(*this)) {
        dragging = true;
    }
    if (dragging) {
        const int value = ValueAt(vertical ? frame.input.mouseY : frame.input.mouseX);
        if (value != Value) {
            Value = value;
            frame.Queue(*this, GUI_EVENT_CHANGE, Value);
        }
    }
    if (frame.released) {
        dragging = false;
    }
}

void GUI_Slider::Draw(GuiFrame& frame) {
    const SliderAxes a = Axes(*this);
    const int trackAlong = ToInt(a.trackStart);
    const int trackCross = ToInt(a.trackCross);
    const int trackLength = ToInt(a.trackLength);
    const int thickness = ToInt(a.trackThickness);
    if (vertical) {
        DrawNineSlice(skinTrack, trackCross, trackAlong, thickness, trackLength, true);
    } else {
        DrawNineSlice(skinTrack, trackAlong, trackCross, trackLength, thickness, true);
    }
    if (showTicks) {
        // Ticks on every step, thinned out where they would crowd closer than 4 pixels.
        const long long steps = (static_cast<long long>(maximum) - minimum) / Interval(*this);
        const long long stride = std::max<long long>(
            1, steps > 0 ? (4 * steps + trackLength - 1) / std::max<long long>(1, trackLength) : 1);
        const int before = vertical ? ImageWidth(tickBefore) : ImageHeight(tickBefore);
        const int tickAlong = vertical ? ImageHeight(tickBefore) : ImageWidth(tickBefore);
        for (long long k = 0; k <= steps; k += stride) {
            const float at = static_cast<float>(std::floor(
                                 ValuePosition(*this, a, minimum + k * Interval(*this)))) -
                             static_cast<float>(tickAlong / 2);
            const float up = static_cast<float>(trackCross - before);
            const float down = static_cast<float>(trackCross + thickness);
            if (vertical) {
                GuiImage(tickBefore, up, at);
                GuiImage(tickAfter, down, at);
            } else {
                GuiImage(tickBefore, at, up);
                GuiImage(tickAfter, at, down);
            }
        }
    }
    const std::shared_ptr<TImage>& image = dragging               ? thumbDown
                                           : frame.Hovered(*this) ? thumbOver
                                                                  : thumb;
    const float along = static_cast<float>(std::floor(ValuePosition(*this, a, Value))) -
                        static_cast<float>(a.thumbAlong / 2);
    const float across = static_cast<float>(a.cross + 1);
    if (vertical) {
        GuiImage(image, across, along);
    } else {
        GuiImage(image, along, across);
    }
}
