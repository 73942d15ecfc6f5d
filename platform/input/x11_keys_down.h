// The keys the X server holds down, asked on the display of SDL's window.
#pragma once

#include <SDL.h>

#include "platform/input/key_holds.h"

// The keys down now, as SDL key codes: the character keys (SDL names them by their character),
// Return, Escape, Backspace, Tab, Delete, keypad Enter, the arrows, Page Up, Page Down, Home and
// End. None when the window is not on an X display (SDL's video driver is not x11, or there is
// no window).
KeysDown X11KeysDown(SDL_Window* window);
