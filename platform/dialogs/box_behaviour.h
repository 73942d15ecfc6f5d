// What a message box drawn in the window does with the input it gets: which key, click or close
// request answers it, the button under the mouse and the scrolled text. No drawing, no SDL.
#pragma once

#include "platform/dialogs/box_layout.h"
#include "platform/input/input.h"

// The transitions (B: a button, "answer" ends the box):
//   state        input                                            next
//   any          key Return or keypad Enter                       answer OK
//   any          key Escape, close request                        answer Cancel (information: OK)
//   idle         left press on B                                  pressing B
//   idle         left press on the scroll bar above/below thumb   scroll a page up/down
//   pressing B   left release on B                                answer B
//   pressing B   left release elsewhere                           idle
//   any          wheel, Up, Down, Page Up, Page Down, Home, End   scroll, kept within the text
//   any          mouse move                                       the hovered button follows
//   any          redraw (expose, window event)                    nothing but a new picture
// Other buttons and keys change nothing.
class BoxBehaviour {
  public:
    // The layout must outlive the behaviour: a temporary one cannot be given, const or not.
    BoxBehaviour(DialogKind kind, const BoxLayout& layout);
    BoxBehaviour(DialogKind kind, const BoxLayout&& layout) = delete;

    // True when the box must be drawn again: the input changed what it shows (the hovered or
    // pressed button, the scrolled text), answered it, or asked for a redraw.
    bool Feed(const ModalInput& input);

    bool Answered() const { return answered_; }
    // True for OK; meaningful once answered.
    bool Answer() const { return answer_; }
    // The line at the top of the text area.
    int FirstLine() const { return firstLine_; }
    // Indices into the layout's buttons; -1 for none.
    int HoveredButton() const { return ButtonAt(mouseX_, mouseY_); }
    int PressedButton() const { return pressed_; }

  private:
    // What a picture of the box shows: a held button is drawn pressed only while hovered.
    struct Look {
        bool answered;
        int firstLine, hovered, shownPressed;
        bool operator==(const Look&) const = default;
    };
    Look LookNow() const;
    void Apply(const ModalInput& input);
    int ButtonAt(float x, float y) const;
    void Scroll(int lines);
    void Finish(bool ok);

    DialogKind kind_;
    const BoxLayout& layout_;
    bool answered_ = false;
    bool answer_ = false;
    int firstLine_ = 0;
    int pressed_ = -1;
    // Outside every button until the mouse is first seen.
    float mouseX_ = -1.0f, mouseY_ = -1.0f;
};
