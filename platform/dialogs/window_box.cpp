// A message box drawn in the window: a picture of the screen to draw over, the box's loop on the
// window's input, and the caller's frame put back afterwards.
#include "platform/dialogs/window_box.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dialogs/box_draw.h"
#include "platform/dialogs/box_layout.h"
#include "platform/dialogs/box_loop.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/sdl_window.h"
#include "platform/input/input.h"

namespace {

// Unfiltered, so a picture drawn over the whole canvas gives back its pixels unchanged.
std::shared_ptr<TImage> Picture(std::vector<std::uint32_t> argb, int width, int height) {
    TPixmap pixmap;
    pixmap.width = width;
    pixmap.height = height;
    pixmap.pixels = std::move(argb);
    return ImageFromPixmap(std::move(pixmap), 0);
}

std::shared_ptr<TImage> ReadPicture(bool (*read)(std::vector<std::uint32_t>&, int&, int&)) {
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
    if (!read(argb, width, height) || width <= 0 || height <= 0)
        return nullptr;
    return Picture(std::move(argb), width, height);
}

} // namespace

bool RunBoxInWindow(DialogKind kind, std::string_view text) {
    const DrawState saved = CurrentDrawState();
    // The back buffer holds the frame the caller is drawing, to be put back afterwards; the
    // box is drawn over what the window shows (the back buffer is cleared after every flip).
    const auto frame = ReadPicture(ReadBackBuffer);
    const auto shown = ReadPicture(ReadShownFrame);
    const BoxLayout layout = LayOutBox(kind, WindowTitle, text, LogicalWidth(), LogicalHeight());
    const bool answer = RunBoxLoop(kind, layout, shown.get(),
                                   [](ModalInput& input) { return WaitModalInput(input); });
    // The caller's shapes so far, drawn back into the back buffer the box's flips used up.
    DrawPicture(frame.get(), layout.canvas);
    SetDrawState(saved);
    return answer;
}
