// Which key presses are fresh, told by the X server's own key events in the order it sent them:
// each key by its keycode, whatever symbol the keyboard's group and level give it.
#pragma once

#include <bitset>
#include <span>

// The server tells every change of a key while the window has the focus (a press, each repeat
// as a press again, since repeats are asked to come without releases, and the release); where
// the focus comes back, or the pointer enters the window, it sends the whole keyboard's state at
// that moment (the key vector of KeymapNotify: keycode k is bit k % 8 of byte k / 8). So:
//   key     event                              next    a fresh press
//   up      press                              down    yes
//   down    press (a repeat)                   down    no
//   any     release                            up      no
//   any     key vector: down                   down    no: held from before
//   any     key vector: up                     up      no
// SDL's own view plays no part: the releases it drops and the repeats it takes for presses after
// it forgot the held keys are the server's plain releases and repeats here.
class ServerKeys {
  public:
    static constexpr int KeyVectorBytes = 32;
    // True when the press is a fresh one.
    bool Press(unsigned keycode);
    void Release(unsigned keycode);
    void KeyVector(std::span<const unsigned char, KeyVectorBytes> keys);

  private:
    std::bitset<KeyVectorBytes * 8> down_;
};
