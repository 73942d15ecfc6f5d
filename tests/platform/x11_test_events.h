// The X server's events as SDL queues them on an X display, for the input layer's tests: a
// window-manager event that carries the server's event. SDL queues its own events made from it
// (a key press's SDL_KEYDOWN, say) after it; a test pushes those itself.
#pragma once

#include <vector>

// X keycodes of the keys the tests press (those of a pc105 keyboard).
inline constexpr unsigned CodeEscape = 9, CodeReturn = 36, CodeA = 38, CodeQ = 24;

void PushServerKeyPress(unsigned keycode);
void PushServerKeyRelease(unsigned keycode);
// The key vector the server sends as the window gets the focus: the keys down at that moment.
void PushServerKeyVector(const std::vector<unsigned>& down);
// The focus changes of the server, which SDL follows with its own events.
void PushServerFocus(bool in);
