// The fresh presses among SDL's key events, as the table in key_holds.h says.
#include "platform/input/key_holds.h"

void KeyHolds::Forget() {
    for (auto& [key, hold] : held_)
        hold = Hold::Blind;
}

bool KeyHolds::Press(int key, bool repeat) {
    const auto [found, added] = held_.try_emplace(key, Hold::Down);
    found->second = Hold::Down;
    return added && !repeat;
}

void KeyHolds::Release(int key) {
    const auto found = held_.find(key);
    if (found != held_.end() && found->second == Hold::Down)
        held_.erase(found);
}
