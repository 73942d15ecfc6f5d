// The layer's window as the other platform layers need it: the SDL window (parent of the message
// boxes) and the back buffer's pixels for tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Null while no window is open.
SDL_Window* GraphicsWindow();
// The drawn back buffer, 32-bit ARGB, top row first; false while no window is open.
bool ReadBackBuffer(std::vector<std::uint32_t>& argb, int& width, int& height);
