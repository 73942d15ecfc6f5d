// Drawing a message box in the window with the drawing layer: the picture it opened over, dimmed,
// then the box as its layout and behaviour say.
#pragma once

#include "platform/dialogs/box_behaviour.h"
#include "platform/dialogs/box_layout.h"
#include "platform/gfx/graphics.h"

// The colours, so that tests can find the parts in a picture of the screen.
struct BoxColour {
    int r, g, b;
};
inline constexpr BoxColour BoxBorderColour{48, 48, 48};
inline constexpr BoxColour BoxTitleBarColour{40, 72, 120};
inline constexpr BoxColour BoxTitleTextColour{255, 255, 255};
inline constexpr BoxColour BoxBodyColour{236, 236, 232};
inline constexpr BoxColour BoxTextColour{20, 20, 20};
inline constexpr BoxColour BoxTrackColour{208, 208, 204};
inline constexpr BoxColour BoxThumbColour{128, 128, 124};
inline constexpr BoxColour BoxButtonEdgeColour{70, 70, 70};
inline constexpr BoxColour BoxHoverEdgeColour{250, 180, 40};
// OK, the button Return presses, stands out from Cancel.
inline constexpr BoxColour BoxOkFaceColour{46, 104, 178};
inline constexpr BoxColour BoxOkPressedColour{30, 72, 130};
inline constexpr BoxColour BoxOkLabelColour{255, 255, 255};
inline constexpr BoxColour BoxCancelFaceColour{206, 210, 218};
inline constexpr BoxColour BoxCancelPressedColour{170, 174, 182};
inline constexpr BoxColour BoxCancelLabelColour{20, 20, 20};
// The alpha of the black drawn over the picture behind the box.
inline constexpr float BoxDimming = 0.4f;

// The picture stretched over the canvas, replacing what is there, in a fresh drawing state that
// draws solid; a null picture draws nothing. Does not restore the state.
void DrawPicture(const TImage* picture, const BoxRect& canvas);
// Sets the drawing state it needs and does not restore it. A null backdrop leaves the canvas as
// it is under the dimming. The text is drawn with the built-in font read as UTF-8.
void DrawBox(const BoxLayout& layout, const BoxBehaviour& behaviour, const TImage* backdrop);
