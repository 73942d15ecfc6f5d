// For tests that need a real window: SDL's offscreen video driver gives an OpenGL context
// (Mesa through EGL) without a display.
#pragma once

#include <SDL.h>

#include "platform/gfx/graphics.h"

// Opens a window of the size with the offscreen driver unless video is already up.
inline bool OpenTestWindow(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return OpenGraphics(width, height, 0, 60, 0, -1, -1);
}
