// Drawing a message box in the window: backdrop, dimming, frame, title, text, scroll bar, buttons;
// the text as UTF-8 in the built-in font.
#include "platform/dialogs/box_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/builtin_font.h"

namespace {

constexpr float TitleLeft = 8.0f;
constexpr float TitleTop = 4.0f;

void Colour(BoxColour c) {
    SetDrawColour(c.r, c.g, c.b);
}

// Draws the rectangle shrunk by the inset on every side. For example, inset 1 on a 100 x 24
// rectangle draws 98 x 22, starting 1 in. Filling the edge colour first and then the body at inset
// 1 leaves a frame one unit wide.
void Fill(const BoxRect& r, BoxColour c, float inset = 0.0f) {
    Colour(c);
    DrawRect(r.x + inset, r.y + inset, r.w - 2.0f * inset, r.h - 2.0f * inset);
}

void DrawButton(const BoxButton& button, bool hovered, bool pressed) {
    const BoxRect& r = button.rect;
    Fill(r, hovered ? BoxHoverEdgeColour : BoxButtonEdgeColour);
    const BoxColour face = button.ok ? (pressed ? BoxOkPressedColour : BoxOkFaceColour)
                                     : (pressed ? BoxCancelPressedColour : BoxCancelFaceColour);
    // The face covers the edge except for a rim: 2 units when hovered, 1 otherwise. So hover shows
    // a thicker edge in its own colour.
    Fill(r, face, hovered ? 2.0f : 1.0f);
    Colour(button.ok ? BoxOkLabelColour : BoxCancelLabelColour);
    const float labelWidth = TextWidth(button.label);
    // The label is centred and rounded down. For example, "OK" is 16 wide on an 80 x 24 button, so
    // it is drawn at x + 32 and y + 4.
    DrawText(button.label, r.x + std::floor((r.w - labelWidth) / 2.0f),
             r.y + std::floor((r.h - BoxLineHeight) / 2.0f));
}

} // namespace

void DrawPicture(const TImage* picture, const BoxRect& canvas) {
    // The whole state is replaced, not only the blend, so that a colour, alpha or clip left by the
    // caller does not tint or cut the picture.
    DrawState state; // white, opaque, unscaled, unrotated, unclipped
    state.blend = BlendSolid;
    SetDrawState(state);
    if (picture)
        DrawImageArea(*picture, canvas.x, canvas.y, canvas.w, canvas.h, 0.0f, 0.0f,
                      static_cast<float>(picture->width), static_cast<float>(picture->height));
}

void DrawBox(const BoxLayout& layout, const BoxBehaviour& behaviour, const TImage* backdrop) {
    const BoxRect& canvas = layout.canvas;
    DrawPicture(backdrop, canvas);
    SetImageFont(BuiltinUtf8Font());
    // The dimming is drawn even without a backdrop. Alpha goes back to 1 right after it so that
    // every later fill is opaque.
    SetBlendMode(BlendAlpha);
    SetDrawColour(0, 0, 0);
    SetDrawAlpha(BoxDimming);
    DrawRect(canvas.x, canvas.y, canvas.w, canvas.h);
    SetDrawAlpha(1.0f);

    Fill(layout.box, BoxBorderColour);
    Fill(layout.box, BoxBodyColour, 1.0f);
    const BoxRect& bar = layout.titleBar;
    // The bar is inset 1 on the left, top and right but not at the bottom, so the border stays
    // visible around it and the bar meets the body directly.
    Fill({bar.x + 1.0f, bar.y + 1.0f, bar.w - 2.0f, bar.h - 1.0f}, BoxTitleBarColour);
    Colour(BoxTitleTextColour);
    DrawText(layout.title, bar.x + TitleLeft, bar.y + TitleTop);

    Colour(BoxTextColour);
    const int first = behaviour.FirstLine();
    // When fewer lines remain after the first shown than the area holds, only those are drawn. For
    // example, 10 lines, 4 visible and first 8 give 2.
    const int shown = std::min(layout.visibleLines, static_cast<int>(layout.lines.size()) - first);
    for (int i = 0; i < shown; ++i)
        DrawText(layout.lines[static_cast<std::size_t>(first + i)], layout.textArea.x,
                 layout.textArea.y + static_cast<float>(i) * BoxLineHeight);
    // The track and thumb appear only when there are more lines than the area shows.
    if (layout.Scrolls()) {
        Fill(layout.scrollTrack, BoxTrackColour);
        Fill(layout.Thumb(first), BoxThumbColour);
    }

    const int hovered = behaviour.HoveredButton();
    const int pressed = behaviour.PressedButton();
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        // The pressed face shows only while the pointer is still over the pressed button. Moving
        // off it shows the button as merely unpressed.
        DrawButton(layout.buttons[i], index == hovered, index == pressed && index == hovered);
    }
}
