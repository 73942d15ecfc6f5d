// The behaviour of a message box drawn in the window, as the table in box_behaviour.h says.
#include "platform/dialogs/box_behaviour.h"

#include <algorithm>

namespace {

// One wheel step scrolls three lines. Positive steps move toward the top, so steps = 2 gives
// Scroll(-6).
constexpr int WheelLines = 3;
constexpr int LeftButton = 1;

} // namespace

BoxBehaviour::BoxBehaviour(DialogKind kind, const BoxLayout& layout)
    : kind_(kind), layout_(layout) {}

int BoxBehaviour::ButtonAt(float x, float y) const {
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i)
        if (layout_.buttons[i].rect.Contains(x, y))
            return static_cast<int>(i);
    return -1;
}

void BoxBehaviour::Scroll(int lines) {
    // The upper bound is raised to at least 0, so text that fits, with a negative LastFirstLine,
    // keeps firstLine_ at 0. Home and End pass the line count, which always reaches an end.
    firstLine_ = std::clamp(firstLine_ + lines, 0, std::max(layout_.LastFirstLine(), 0));
}

void BoxBehaviour::Finish(bool ok) {
    answered_ = true;
    answer_ = ok;
    // Releasing the held button here means no button is drawn pressed after the answer.
    pressed_ = -1;
}

BoxBehaviour::Look BoxBehaviour::LookNow() const {
    const int hovered = HoveredButton();
    // A held button shows pressed only while hovered. For example, pressed 1 and hovered 0 gives
    // -1.
    return {answered_, firstLine_, hovered, pressed_ == hovered ? pressed_ : -1};
}

bool BoxBehaviour::Feed(const ModalInput& input) {
    const Look before = LookNow();
    Apply(input);
    // Redraw always asks for a picture; any other input asks only if the look changed.
    return input.kind == ModalInput::Kind::Redraw || LookNow() != before;
}

void BoxBehaviour::Apply(const ModalInput& input) {
    // Once answered, the box ignores all further input, including mouse positions.
    if (answered_)
        return;
    using Kind = ModalInput::Kind;
    // A page is one line less than the visible lines, with at least 1. So 10 visible lines scroll
    // 9, keeping one line in view.
    const int page = std::max(layout_.visibleLines - 1, 1);
    switch (input.kind) {
    case Kind::CloseRequest:
        // Closing counts as OK only for a notification, which has nothing to cancel.
        Finish(kind_ == DialogKind::Notify);
        return;
    case Kind::Redraw:
        return;
    case Kind::KeyPress:
        switch (input.key) {
        case KeyReturn:
        case KeyKeypadEnter:
            Finish(true);
            return;
        case KeyEscape:
            Finish(kind_ == DialogKind::Notify);
            return;
        case KeyUp:
            Scroll(-1);
            return;
        case KeyDown:
            Scroll(1);
            return;
        case KeyPageUp:
            Scroll(-page);
            return;
        case KeyPageDown:
            Scroll(page);
            return;
        case KeyHome:
            Scroll(-static_cast<int>(layout_.lines.size()));
            return;
        case KeyEnd:
            Scroll(static_cast<int>(layout_.lines.size()));
            return;
        default:
            return;
        }
    case Kind::Wheel:
        Scroll(-input.steps * WheelLines);
        return;
    case Kind::MouseMove:
        mouseX_ = input.x;
        mouseY_ = input.y;
        return;
    case Kind::ButtonPress:
        mouseX_ = input.x;
        mouseY_ = input.y;
        // A second press while a button is held is ignored, apart from the mouse position.
        if (input.button != LeftButton || pressed_ >= 0)
            return;
        pressed_ = ButtonAt(input.x, input.y);
        // A press on the scroll track away from any button pages toward the click. A press on the
        // thumb itself does nothing.
        if (pressed_ < 0 && layout_.Scrolls() && layout_.scrollTrack.Contains(input.x, input.y)) {
            const BoxRect thumb = layout_.Thumb(firstLine_);
            if (input.y < thumb.y)
                Scroll(-page);
            else if (input.y >= thumb.y + thumb.h)
                Scroll(page);
        }
        return;
    case Kind::ButtonRelease:
        mouseX_ = input.x;
        mouseY_ = input.y;
        if (input.button != LeftButton || pressed_ < 0)
            return;
        // The answer is given only if the release lands on the same button that was pressed;
        // otherwise the box just returns to idle.
        if (ButtonAt(input.x, input.y) == pressed_)
            Finish(layout_.buttons[static_cast<std::size_t>(pressed_)].ok);
        pressed_ = -1;
        return;
    }
}
