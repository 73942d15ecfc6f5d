// The loop of a message box drawn in the window: a picture of the screen to draw over, about 60
// passes a second of input, drawing and flip, and the caller's frame put back afterwards.
#include "platform/dialogs/window_box.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dialogs/box_behaviour.h"
#include "platform/dialogs/box_draw.h"
#include "platform/dialogs/box_layout.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/sdl_window.h"
#include "platform/input/input.h"

namespace {

constexpr Uint64 PassMs = 16;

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

// The caller's shapes so far, drawn back into the back buffer the box's flips used up.
void PutBack(const TImage* frame, const BoxRect& canvas) {
    if (!frame)
        return;
    DrawState state;
    state.blend = 0;
    SetDrawState(state);
    DrawImageArea(*frame, canvas.x, canvas.y, canvas.w, canvas.h, 0.0f, 0.0f,
                  static_cast<float>(frame->width), static_cast<float>(frame->height));
}

} // namespace

bool RunBoxInWindow(DialogKind kind, std::string_view text) {
    const DrawState saved = CurrentDrawState();
    // The back buffer holds the frame the caller is drawing, to be put back afterwards; the
    // box is drawn over what the window shows (the back buffer is cleared after every flip).
    const auto frame = ReadPicture(ReadBackBuffer);
    const auto shown = ReadPicture(ReadShownFrame);
    const BoxLayout layout = LayOutBox(kind, WindowTitle, text, LogicalWidth(), LogicalHeight());
    BoxBehaviour behaviour(kind, layout);
    while (!behaviour.Answered()) {
        const Uint64 passEnd = SDL_GetTicks64() + PassMs;
        DrawBox(layout, behaviour, shown.get());
        FlipBuffers(0);
        ModalInput input;
        while (!behaviour.Answered()) {
            const Uint64 now = SDL_GetTicks64();
            if (now >= passEnd || !WaitModalInput(input, static_cast<int>(passEnd - now)))
                break;
            behaviour.Feed(input);
        }
    }
    PutBack(frame.get(), layout.canvas);
    SetDrawState(saved);
    return behaviour.Answer();
}
