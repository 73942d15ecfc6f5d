// Which key events are fresh presses: never the repeats or the release of a held key, also of a
// key that SDL forgot while it was held.
#pragma once

#include <unordered_map>

// SDL_ShowMessageBox (SDL 2.26) first releases every key SDL holds down, with key-up events of
// its own, and forgets those keys, whether it then shows its box or finds none to show. For a key
// still held, SDL drops the real release that comes later and marks its next repeat as a fresh
// press. So the next press of a key forgotten while held is in doubt: a repeat if more repeats
// follow, a tap after an unseen release if its release follows. A key's states:
//   state       event                   next        a fresh press
//   up          press                   down        yes
//   up          repeat                  down        no
//   up          release                 up          no
//   down        press or repeat         down        no
//   down        release                 up          no
//   forgotten   press                   in doubt    not yet
//   forgotten   repeat                  down        no
//   forgotten   release (SDL's own)     forgotten   no
//   in doubt    press or repeat         down        no: it was held all along
//   in doubt    release                 up          yes, now: it was tapped again
class KeyHolds {
  public:
    // SDL forgets the keys held now.
    void Forget();
    // True when the event is a fresh press of the key.
    bool Press(int key, bool repeat);
    bool Release(int key);

  private:
    enum class Hold { Down, Forgotten, InDoubt };
    std::unordered_map<int, Hold> held_; // keys not held are absent
};
