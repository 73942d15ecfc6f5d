// The X server's own events of SDL's window, as SDL's window-manager events carry them.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input/server_keys.h"

// Turns on SDL's window-manager events (SDL_SYSWMEVENT) where the window is on an X display whose
// server can send a held key's repeats without releases between them (as SDL asks it to), so
// that the key events can be read from the server's side. Without an X display, or on a server
// that cannot, they stay off.
void WatchX11Events(SDL_Window* window);

// One window-manager event, read in the order SDL queued it: SDL queues it for each event it
// reads from the X server before the events of its own that it makes from it (for a key press:
// SDL_KEYDOWN, then any text). For a key press, whether it is a fresh one; nothing for any other.
std::optional<bool> ReadX11Event(const SDL_SysWMmsg& message, ServerKeys& keys);
