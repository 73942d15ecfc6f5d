// Which of SDL's key events are fresh presses where the X server's own key events cannot tell
// (server_keys.h): never the repeats or the release of a held key, nor the events of a key held
// from before SDL forgot the held keys.
#pragma once

#include <unordered_map>

// SDL (2.26) forgets the keys it holds down in SDL_ShowMessageBox, whether it then shows its box
// or finds none to show, and when its window loses the focus; it releases them with key-up events
// of its own (at the focus loss, before the window's event). Until SDL sees a key forgotten while
// held go down again, it drops that key's release, and it reports the key's next repeat as a
// press. Nobody tells which of the keys were let go meanwhile, so the keys held become blind:
//   state   event                               next    a fresh press
//   up      press                               down    yes
//   up      repeat                              down    no: held from before it was seen
//   up      release                             up      no
//   down    press, repeat                       down    no
//   down    release                             up      no
//   up      SDL forgets                         up      no
//   down    SDL forgets                         blind   no
//   blind   press, repeat                       down    no: the hold from before goes on
//   blind   release                             blind   no: SDL's own
// A held key then answers nothing, but a press after a release SDL dropped is taken for the old
// hold.
class KeyHolds {
  public:
    // SDL forgets the keys it holds.
    void Forget();
    // True when the event is a fresh press of the key.
    bool Press(int key, bool repeat);
    void Release(int key);

  private:
    enum class Hold { Down, Blind };
    std::unordered_map<int, Hold> held_; // keys not held are absent
};
