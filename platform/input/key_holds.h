// Which key events are fresh presses: never the repeats or the release of a held key, nor the
// events of a key held from before SDL forgot the held keys, told by the keyboard's own answer.
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

// The keys the keyboard holds down now, as SDL key codes; none when nobody can tell.
using KeysDown = std::optional<std::unordered_set<int>>;

// SDL (2.26) forgets the keys it holds down in SDL_ShowMessageBox, whether it then shows its box
// or finds none to show, and when its window loses the focus; it releases them with key-up events
// of its own (at the focus loss, before the window's event). Until SDL sees a key forgotten while
// held go down again, it drops that key's release, and it reports the key's next repeat as a
// press. So where SDL forgets, the keyboard is asked which keys are down, and asked again while
// a key whose release SDL would drop is held; a key's states:
//   state   event                               next    a fresh press
//   up      press                               down    yes
//   up      repeat                              down    no: held from before it was seen
//   up      release                             up      no
//   down    press, repeat                       down    no
//   down    release                             up      no
//   any     SDL forgets, the keyboard: down     blind   no
//   any     SDL forgets, the keyboard: up       up      no
//   blind   press, repeat                       down    no: the hold from before goes on
//   blind   release                             blind   no: SDL's own
//   blind   asked again, the keyboard: up       up      no: let go, the release dropped
// A key the keyboard reports down that the table did not know is blind as well: pressed while
// another window had the focus, it is held from before. When nobody can tell which keys are down,
// the keys the table holds become blind and stay so until SDL reports them again: a held key then
// still answers nothing, but a press after a release SDL dropped is taken for the old hold.
class KeyHolds {
  public:
    // SDL forgets the keys it holds; `down` is the keyboard's answer at that moment.
    void Forget(const KeysDown& down);
    // The keyboard's answer asked while keys are blind.
    void Recheck(const KeysDown& down);
    // True while a blind key's release can only be learned by asking the keyboard again.
    bool Rechecking() const { return askable_ && blind_ > 0; }
    // True when the event is a fresh press of the key.
    bool Press(int key, bool repeat);
    void Release(int key);

  private:
    enum class Hold { Down, Blind };
    std::unordered_map<int, Hold> held_; // keys not held are absent
    int blind_ = 0;                      // how many of held_ are blind
    bool askable_ = false;               // the last Forget had an answer of the keyboard
};
