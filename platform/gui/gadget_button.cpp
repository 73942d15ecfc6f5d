// The push button and the check box: press on the gadget, release on it to act.
#include <algorithm>
#include <climits>

#include "platform/gui/gui_frame.h"

namespace {
int AtLeast(int value, long long minimum) {
    return static_cast<int>(
        std::clamp<long long>(std::max<long long>(value, minimum), INT_MIN, INT_MAX));
}
} // namespace

std::shared_ptr<GUI_Button> GUI_Button::Create(int x, int y, int w, int h, std::string_view name,
                                               std::string_view label) {
    auto button = std::make_shared<GUI_Button>();
    button->skin = GuiTheme().button;
    const GUI_Image& s = button->skin.normal;
    button->x = x;
    button->y = y;
    button->w = AtLeast(w, static_cast<long long>(s.W(3)) + s.W(5) + 2);
    button->h = AtLeast(h, static_cast<long long>(s.H(1)) + s.H(7) + 2);
    button->Name = name;
    button->label = label;
    return button;
}

// state     input                      next      event
// idle      press over the button      pressed   -
// pressed   release over the button    idle      CLICK
// pressed   release elsewhere          idle      -
void GUI_Button::Update(GuiFrame& frame) {
    if (frame.pressed && frame.Hovered(*this)) {
        pressed = true;
    }
    if (frame.released && pressed) {
        pressed = false;
        if (frame.Hovered(*this)) {
            frame.Queue(*this, GUI_EVENT_CLICK, 0);
        }
    }
}

void GUI_Button::Draw(GuiFrame& frame) {
    const bool over = frame.Hovered(*this);
    const GUI_Image& image = pressed && over ? skin.down : over ? skin.over : skin.normal;
    const int sx = ScreenX();
    const int sy = ScreenY();
    DrawNineSlice(image, sx, sy, w, h, true);
    GuiText(label, static_cast<float>(sx + GuiCentre(static_cast<float>(w), TextWidth(label))),
            static_cast<float>(sy + GuiCentre(static_cast<float>(h), TextHeight(label))));
}

namespace {
// The check square: middle row and middle column of the "checkbox" line with their borders.
long long SquareWidth(const GUI_Image& s) {
    return static_cast<long long>(s.W(3)) + s.W(4) + s.W(5);
}
long long SquareHeight(const GUI_Image& s) {
    return static_cast<long long>(s.H(1)) + s.H(4) + s.H(7);
}
} // namespace

std::shared_ptr<GUI_CheckBox> GUI_CheckBox::Create(int x, int y, int w, int h,
                                                   std::string_view name, std::string_view label) {
    auto box = std::make_shared<GUI_CheckBox>();
    box->skinOff = GuiTheme().checkOff;
    box->skinOn = GuiTheme().checkOn;
    box->x = x;
    box->y = y;
    box->w = AtLeast(w, SquareWidth(box->skinOff));
    box->h = AtLeast(h, SquareHeight(box->skinOff));
    box->Name = name;
    box->label = label;
    return box;
}

// state     input                   next      event
// idle      press over the box      pressed   -
// pressed   release over the box    idle      state toggled, CHANGE with 1 or 0
// pressed   release elsewhere       idle      -
void GUI_CheckBox::Update(GuiFrame& frame) {
    if (frame.pressed && frame.Hovered(*this)) {
        pressed = true;
    }
    if (frame.released && pressed) {
        pressed = false;
        if (frame.Hovered(*this)) {
            checked_ = 1 - checked_;
            frame.Queue(*this, GUI_EVENT_CHANGE, checked_);
        }
    }
}

void GUI_CheckBox::Draw(GuiFrame&) {
    const int sx = ScreenX();
    const int sy = ScreenY();
    const GUI_Image& image = checked_ != 0 ? skinOn : skinOff;
    const int sqW = static_cast<int>(std::clamp<long long>(SquareWidth(image), INT_MIN, INT_MAX));
    const int sqH = static_cast<int>(std::clamp<long long>(SquareHeight(image), INT_MIN, INT_MAX));
    DrawNineSlice(image, sx, sy + GuiCentre(static_cast<float>(h), static_cast<float>(sqH)), sqW,
                  sqH, true);
    GuiText(label, static_cast<float>(sx) + static_cast<float>(sqW) + 2.0f,
            static_cast<float>(sy + GuiCentre(static_cast<float>(h), TextHeight(label))));
}
