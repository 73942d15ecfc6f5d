// The layer's window as the other platform layers need it: the SDL window (parent of the message
// boxes), the back buffer's pixels and what the window shows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Null while no window is open.
SDL_Window* GraphicsWindow();
// The drawn back buffer, 32-bit ARGB, top row first; false while no window is open.
bool ReadBackBuffer(std::vector<std::uint32_t>& argb, int& width, int& height);
// What the window shows now (the last flipped frame; black before the first flip), 32-bit ARGB,
// top row first, in drawable pixels; false while no window is open. One read costs about a
// frame's time: for a box that opens over the frame, not for every frame.
bool ReadShownFrame(std::vector<std::uint32_t>& argb, int& width, int& height);
