// The fresh presses among the key events, as the table in key_holds.h says.
#include "platform/input/key_holds.h"

void KeyHolds::Forget() {
    for (auto& [key, hold] : held_)
        hold = Hold::Forgotten;
}

bool KeyHolds::Press(int key, bool repeat) {
    const auto [found, added] = held_.try_emplace(key, Hold::Down);
    if (added)
        return !repeat;
    found->second = found->second == Hold::Forgotten && !repeat ? Hold::InDoubt : Hold::Down;
    return false;
}

bool KeyHolds::Release(int key) {
    const auto found = held_.find(key);
    if (found == held_.end() || found->second == Hold::Forgotten)
        return false;
    const bool tappedAgain = found->second == Hold::InDoubt;
    held_.erase(found);
    return tappedAgain;
}
