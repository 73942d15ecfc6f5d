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

// Opens the 1024 x 800 window drawn at that resolution in the default drawing state.
inline bool OpenDrawingWindow() {
    if (!OpenTestWindow(1024, 800))
        return false;
    SetLogicalResolution(1024.0f, 800.0f);
    SetDrawState(DrawState{});
    return true;
}

// Closes the window, leaving the default drawing state to the tests after.
inline void CloseDrawingWindow() {
    SetDrawState(DrawState{});
    CloseGraphics();
}
