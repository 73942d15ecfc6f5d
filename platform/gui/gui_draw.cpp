// Small drawing helpers the gadgets share: text in the kit's colour, single images, centring.
#include "platform/gui/gui_frame.h"

void GuiText(std::string_view text, float x, float y, GuiColour colour) {
    SetDrawColour(colour.r, colour.g, colour.b);
    DrawText(text, x, y);
    // Drawing goes back to white after the text, the colour Refresh sets before gadgets draw, so
    // whatever is drawn next starts from it.
    SetDrawColour(255, 255, 255);
}

void GuiImage(const std::shared_ptr<TImage>& image, float x, float y) {
    if (image) {
        GuiImage(image, x, y, static_cast<float>(image->width), static_cast<float>(image->height));
    }
}

void GuiImage(const std::shared_ptr<TImage>& image, float x, float y, float w, float h) {
    // An image with no pixels is skipped; otherwise the whole image is the source rectangle,
    // stretched onto w by h.
    if (image && image->width > 0 && image->height > 0) {
        DrawImageArea(*image, x, y, w, h, 0.0f, 0.0f, static_cast<float>(image->width),
                      static_cast<float>(image->height));
    }
}

int GuiCentre(float span, float extent) {
    // Span 10 and extent 3 give 3.5, so 3; an extent larger than the span gives a negative offset,
    // such as span 3 and extent 10 giving -3.
    return static_cast<int>((span - extent) / 2.0f);
}
