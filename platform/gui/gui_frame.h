// What the gadgets share while the kit runs a refresh: the frame's input and its edges, the
// gadget under the mouse, the opened list, the clip stack and the event queue.
#pragma once

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/skin.h"

// Colours of the kit's own drawing (text and tool tips); the skin gives everything else.
struct GuiColour {
    int r, g, b;
};
constexpr GuiColour kTextColour{226, 228, 232};
constexpr GuiColour kSelectedTextColour{24, 26, 30};
constexpr GuiColour kTipBack{34, 37, 43};
constexpr GuiColour kTipBorder{112, 118, 128};

// A 64-bit geometry result limited to the int range; the width and height of an image that may
// be missing.
inline int ToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
inline int ImageWidth(const std::shared_ptr<TImage>& image) {
    return image ? image->width : 0;
}
inline int ImageHeight(const std::shared_ptr<TImage>& image) {
    return image ? image->height : 0;
}

struct GuiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
};

struct GuiFrame {
    GuiInput input;
    bool pressed = false;  // the left button went down since the previous frame
    bool released = false; // the left button went up since the previous frame
    GUI_Base* hover = nullptr;
    GUI_Combobox* openList = nullptr; // the drop-down list shown opened, if any

    bool Hovered(const GUI_Base& gadget) const { return hover == &gadget; }
    void Queue(GUI_Base& gadget, std::int32_t id, std::int32_t data);

    // Cuts drawing at the rectangle within the current clip area until the matching PopClip.
    void PushClip(const GuiRect& rect);
    void PopClip();
    std::vector<GuiRect> clips;
};

// The loaded theme, or an empty one (no images, zero sizes) before any load.
const GUI_Theme& GuiTheme();
// Queues an event for the gadget outside a refresh (program-side value changes).
void GuiQueueEvent(GUI_Base& gadget, std::int32_t id, std::int32_t data);

// Draws text in the kit's font and colour.
void GuiText(std::string_view text, float x, float y, GuiColour colour = kTextColour);
// Draws a single image at its own size, or stretched onto (x, y, w, h).
void GuiImage(const std::shared_ptr<TImage>& image, float x, float y);
void GuiImage(const std::shared_ptr<TImage>& image, float x, float y, float w, float h);
// Offset that centres an extent in a span, halves truncated toward zero.
int GuiCentre(float span, float extent);

// Row height of an opened list in the current font.
int GuiRowHeight();

// Where the parts of an opened drop-down list lie on the screen.
struct DropLayout {
    GuiRect frame; // "combobox drop", with border
    GuiRect rows;  // the list's rows ("listbox" centre behind them)
    int rowHeight = 0;
    int visibleRows = 0;
    bool hasScrollBar = false;
    GuiRect scrollUp, scrollDown, scrollTrack, scrollThumb;
    int maxScroll = 0;
};
DropLayout LayoutDrop(const GUI_Combobox& box);
